// The limits a preview image from the sharing server is held to before any
// decoder sees it: its bytes, and the pixels its header claims (a few bytes
// of a crafted header can claim an image that would fill the memory).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace lm::macros {

inline constexpr uint32_t kMostPreviewBytes = 2u << 20;
inline constexpr uint64_t kMostPreviewPixels = uint64_t(2048) * 2048;
// The preview kind of one refused for its bytes (no image kept).
inline constexpr uint32_t kPreviewTooLarge = 6001;

struct PreviewSize {
  uint32_t width;
  uint32_t height;
};

// The size a JPEG, PNG, GIF or BMP header claims; none for other bytes or a
// header cut short.
std::optional<PreviewSize> PreviewImageSize(std::span<const uint8_t> image);
// True when the image is of a known kind and within both limits.
bool PreviewWithinLimits(std::span<const uint8_t> image);

}  // namespace lm::macros
