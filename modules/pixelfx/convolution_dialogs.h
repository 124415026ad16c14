// The dialog templates of the Gaussian, sharpening and neighbourhood filters and of Custom and Fill.
#pragma once

#include <cstddef>
#include <span>

namespace lm {
struct DialogTemplate;
}

namespace lm::pixelfx {

inline constexpr size_t kConvolutionDialogCount = 11;
std::span<const DialogTemplate> ConvolutionDialogs();

}  // namespace lm::pixelfx
