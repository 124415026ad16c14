// Writing and reading the editor's BMP files.
#include "bmp_file.h"

#include <cstring>

#include "sdk/byte_order.h"

namespace lm::iconsmith {
namespace {

constexpr uint16_t kSignature = 0x4D42;  // "BM"
constexpr uint32_t kInfoSize = 40;

size_t PaddedRow(int width) { return (size_t(width) + 3) & ~size_t(3); }

}  // namespace

std::vector<uint8_t> EncodeBmp(const BmpData& grid) {
  const size_t stride = PaddedRow(grid.width());
  const size_t pixels = stride * size_t(grid.height());
  std::vector<uint8_t> out(kBmpPixelOffset + pixels, 0);
  uint8_t* p = out.data();
  StoreLE16(p + 0, kSignature);
  StoreLE32(p + 2, uint32_t(out.size()));
  StoreLE32(p + 10, kBmpPixelOffset);
  StoreLE32(p + 14, kInfoSize);
  StoreLE32(p + 18, uint32_t(grid.width()));
  StoreLE32(p + 22, uint32_t(grid.height()));
  StoreLE16(p + 26, 1);
  StoreLE16(p + 28, 8);
  StoreLE32(p + 34, uint32_t(pixels));
  StoreLE32(p + 46, CBmpColors::kCount);
  StoreLE32(p + 50, CBmpColors::kCount);
  for (int i = 0; i < CBmpColors::kCount; ++i) StoreLE32(p + 54 + 4 * i, CBmpColors::TableEntry(i));
  // The grid's first row is the picture's top; a BMP stores the bottom first.
  for (int y = 0; y < grid.height(); ++y) {
    const size_t row = size_t(grid.height() - 1 - y);
    std::memcpy(p + kBmpPixelOffset + row * stride, grid.bytes().data() + size_t(y) * size_t(grid.width()),
                size_t(grid.width()));
  }
  return out;
}

bool DecodeBmpInto(const std::vector<uint8_t>& file, BmpData& grid) {
  if (file.size() < 14 + kInfoSize) return false;
  const uint8_t* p = file.data();
  const uint64_t declaredSize = LoadLE32(p + 2);
  const uint64_t pixelOffset = LoadLE32(p + 10);
  const bool headerOk = LoadLE16(p) == kSignature && LoadLE32(p + 14) == kInfoSize &&
                        int64_t(int32_t(LoadLE32(p + 18))) == grid.width() &&
                        int64_t(int32_t(LoadLE32(p + 22))) == grid.height() && LoadLE16(p + 26) == 1 &&
                        LoadLE16(p + 28) == 8 && LoadLE32(p + 30) == 0;
  if (!headerOk || declaredSize > file.size() || pixelOffset < 14 + kInfoSize) return false;
  const size_t width = size_t(grid.width()), height = size_t(grid.height());
  const uint64_t unpadded = uint64_t(width) * height;
  // Files of the earlier form had rows of exactly the width; such a file is
  // known by its size.
  const size_t stride = width % 4 != 0 && file.size() == pixelOffset + unpadded ? width : PaddedRow(grid.width());
  const uint64_t end = pixelOffset + uint64_t(stride) * height;
  if (end > file.size() || end > declaredSize) return false;
  std::vector<uint8_t> indices(width * height);
  for (size_t y = 0; y < height; ++y) {
    std::memcpy(indices.data() + y * width, p + pixelOffset + (height - 1 - y) * stride, width);
  }
  grid.bytes() = std::move(indices);
  return true;
}

}  // namespace lm::iconsmith
