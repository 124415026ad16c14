#include "sharing/share_preview_limits.h"

#include <cstdlib>
#include <string_view>

#include "sdk/byte_order.h"

namespace lm::macros {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::string_view(reinterpret_cast<const char*>(bytes.data()), magic.size()) == magic;
}

// The first frame header's size, walking the markers before it.
std::optional<PreviewSize> JpegSize(std::span<const uint8_t> bytes) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const uint16_t length = LoadBE16(bytes.data() + at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
      return PreviewSize{LoadBE16(bytes.data() + at + 7), LoadBE16(bytes.data() + at + 5)};
    }
    if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;  // no frame before the scan
    at += 2 + size_t(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PreviewSize> PreviewImageSize(std::span<const uint8_t> image) {
  if (StartsWith(image, "\xFF\xD8")) return JpegSize(image);
  if (StartsWith(image, "\x89PNG\r\n\x1A\n") && image.size() >= 24 && StartsWith(image.subspan(12), "IHDR"))
    return PreviewSize{LoadBE32(image.data() + 16), LoadBE32(image.data() + 20)};
  if ((StartsWith(image, "GIF87a") || StartsWith(image, "GIF89a")) && image.size() >= 10)
    return PreviewSize{LoadLE16(image.data() + 6), LoadLE16(image.data() + 8)};
  if (StartsWith(image, "BM") && image.size() >= 26) {
    const uint32_t header = LoadLE32(image.data() + 14);
    if (header == 12) return PreviewSize{LoadLE16(image.data() + 18), LoadLE16(image.data() + 20)};
    if (header < 40) return std::nullopt;
    const int32_t width = int32_t(LoadLE32(image.data() + 18)), height = int32_t(LoadLE32(image.data() + 22));
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    return PreviewSize{uint32_t(width), uint32_t(std::abs(height))};
  }
  return std::nullopt;
}

bool PreviewWithinLimits(std::span<const uint8_t> image) {
  if (image.size() > kMostPreviewBytes) return false;
  const std::optional<PreviewSize> size = PreviewImageSize(image);
  return size && size->width > 0 && size->height > 0 && uint64_t(size->width) * size->height <= kMostPreviewPixels;
}

}  // namespace lm::macros
