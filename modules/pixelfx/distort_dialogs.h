// The dialog templates of Spherize, Twirl, Ripple and De-Interlace.
#pragma once

#include <cstddef>
#include <span>

namespace lm {
struct DialogTemplate;
}

namespace lm::pixelfx {

inline constexpr size_t kDistortDialogCount = 4;
std::span<const DialogTemplate> DistortDialogs();

}  // namespace lm::pixelfx
