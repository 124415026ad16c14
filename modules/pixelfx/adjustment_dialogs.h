// The dialog templates of the colour and point adjustments and the Analyzer.
#pragma once

#include <cstddef>
#include <span>

namespace lm {
struct DialogTemplate;
}

namespace lm::pixelfx {

inline constexpr size_t kAdjustmentDialogCount = 6;
std::span<const DialogTemplate> AdjustmentDialogs();

}  // namespace lm::pixelfx
