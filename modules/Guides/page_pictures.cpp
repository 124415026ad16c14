#include "page_pictures.h"

#include <cstring>

#include "platform/gdi.h"

namespace lm::guides {

std::vector<uint8_t> PagePicture(int32_t width, int32_t height) {
  const int32_t stride = (width * 3 + 3) / 4 * 4;
  platform::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = platform::BI_RGB;
  header.biSizeImage = platform::DWORD(stride * height);
  std::vector<uint8_t> bytes(sizeof header + size_t(stride) * size_t(height), 0);
  std::memcpy(bytes.data(), &header, sizeof header);
  constexpr uint8_t kFrame = 128, kPaper = 255;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bytes.data() + sizeof header + size_t(stride) * size_t(y);
    for (int32_t x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      std::memset(row + 3 * x, edge ? kFrame : kPaper, 3);
    }
  }
  return bytes;
}

}  // namespace lm::guides
