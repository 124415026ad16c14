// The most bytes one picture may take in this module: the imaging layer's
// own limit of what it decodes and makes.
#pragma once

#include <cstdint>

namespace lm::rasterport {

inline constexpr uint64_t kMostImageBytes = uint64_t(512) << 20;

}  // namespace lm::rasterport
