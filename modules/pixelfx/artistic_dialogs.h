// The dialog templates of the artistic cell filters.
#pragma once

#include <cstddef>
#include <span>

namespace lm {
struct DialogTemplate;
}

namespace lm::pixelfx {

inline constexpr size_t kArtisticDialogCount = 6;
std::span<const DialogTemplate> ArtisticDialogs();

}  // namespace lm::pixelfx
