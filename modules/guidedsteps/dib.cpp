// Reading BMP files. The file is read whole (it is a page's picture, small
// by nature) after its length is known; every header size is then checked
// in 64-bit arithmetic against that length, so a truncated or lying file is
// refused before any block is made for it.
#include "dib.h"

#include <algorithm>
#include <cstring>

#include "lexiconkit/file_helpers.h"
#include "platform/files.h"
#include "sdk/byte_order.h"

namespace lm::guidedsteps {
namespace {

using namespace platform;

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreSize = 12;
constexpr int64_t kLargestSide = 32767;

bool Refuse(std::string& problem, const char* why) {
  problem = why;
  return false;
}

}  // namespace

uint32_t DibColorCount(uint16_t bits, uint32_t used) {
  if (used != 0) return used;
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

uint64_t DibRowBytes(int64_t width, uint16_t bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

bool Dib::Read(const std::vector<uint8_t>& file, std::string& problem) {
  block_.clear();
  const uint64_t fileSize = file.size();
  // Without "BM" the file starts with its info header.
  const bool hasFileHeader = fileSize >= 2 && file[0] == 'B' && file[1] == 'M';
  const uint64_t infoAt = hasFileHeader ? kFileHeaderSize : 0;
  if (infoAt + 4 > fileSize) return Refuse(problem, "the file ends inside its header");
  const uint8_t* info = file.data() + infoAt;
  const uint32_t headerSize = LoadLE32(info);
  const bool core = headerSize == kCoreSize;
  if (!core && headerSize < kInfoHeaderSize) return Refuse(problem, "the header is of no known form");
  if (infoAt + headerSize > fileSize) return Refuse(problem, "the file ends inside its header");
  BITMAPINFOHEADER header{};
  header.biSize = kInfoHeaderSize;
  if (core) {
    header.biWidth = LoadLE16(info + 4);
    header.biHeight = int16_t(LoadLE16(info + 6));
    header.biPlanes = LoadLE16(info + 8);
    header.biBitCount = LoadLE16(info + 10);
  } else {
    header.biWidth = int32_t(LoadLE32(info + 4));
    header.biHeight = int32_t(LoadLE32(info + 8));
    header.biPlanes = LoadLE16(info + 12);
    header.biBitCount = LoadLE16(info + 14);
    header.biCompression = LoadLE32(info + 16);
    header.biXPelsPerMeter = int32_t(LoadLE32(info + 24));
    header.biYPelsPerMeter = int32_t(LoadLE32(info + 28));
    header.biClrUsed = LoadLE32(info + 32);
    header.biClrImportant = LoadLE32(info + 36);
  }
  const int64_t width = header.biWidth;
  const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
  const uint16_t bits = header.biBitCount;
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
    return Refuse(problem, "its width or height is out of range");
  if (header.biPlanes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return Refuse(problem, "its bit count is not 1, 4, 8, 16, 24 or 32");
  if (header.biCompression != BI_RGB) return Refuse(problem, "its pixels are compressed");
  const uint64_t colors = DibColorCount(bits, header.biClrUsed);
  if (colors > 256) return Refuse(problem, "its palette has more than 256 colours");
  const uint64_t entrySize = core ? 3 : 4;
  const uint64_t paletteAt = infoAt + headerSize;
  if (paletteAt + colors * entrySize > fileSize) return Refuse(problem, "its palette runs past the end of the file");
  const uint64_t rowBytes = DibRowBytes(width, bits);
  const uint64_t imageSize = rowBytes * uint64_t(height);
  uint64_t pixelsAt = paletteAt + colors * entrySize;
  if (hasFileHeader) {
    const uint32_t offset = LoadLE32(file.data() + 10);
    if (offset != 0) pixelsAt = offset;
  }
  if (pixelsAt > fileSize || imageSize > fileSize - pixelsAt)
    return Refuse(problem, "its rows run past the end of the file");
  header.biSizeImage = uint32_t(imageSize);
  header.biClrUsed = uint32_t(colors);
  const size_t tableSize = size_t(colors) * sizeof(RGBQUAD);
  block_.assign(sizeof header + tableSize + size_t(imageSize), 0);
  std::memcpy(block_.data(), &header, sizeof header);
  // The older form's three-byte entries are widened to four.
  for (size_t i = 0; i < colors; ++i) {
    const uint8_t* from = file.data() + paletteAt + i * entrySize;
    uint8_t* to = block_.data() + sizeof header + i * sizeof(RGBQUAD);
    std::memcpy(to, from, 3);
  }
  pixelOffset_ = sizeof header + tableSize;
  colors_ = uint32_t(colors);
  std::memcpy(block_.data() + pixelOffset_, file.data() + pixelsAt, size_t(imageSize));
  return true;
}

bool ReadDibFile(const std::string& path, Dib& dib, std::string& problem) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) {
    problem = path + ": cannot be opened";
    return false;
  }
  int32_t length = 0;
  std::vector<uint8_t> bytes;
  bool read = lexiconkit::FileGetLength(file, &length) == 0 && length >= 0;
  if (read) {
    bytes.resize(size_t(length));
    int32_t count = length;
    read = length == 0 || lexiconkit::FileRead(file, &count, bytes.data()) == 0;
  }
  lexiconkit::FileClose(file);
  std::string why = "the file cannot be read";
  if (!read || !dib.Read(bytes, why)) {
    problem = path + ": " + why;
    return false;
  }
  return true;
}

std::vector<RGBQUAD> DibPalette(const Dib& dib) {
  std::vector<RGBQUAD> palette;
  if (dib.ColorCount() != 0) {
    palette.assign(dib.Colors(), dib.Colors() + dib.ColorCount());
    return palette;
  }
  palette.reserve(256);
  for (int blue = 0; blue < 4; ++blue) {
    for (int green = 0; green < 8; ++green) {
      for (int red = 0; red < 8; ++red)
        palette.push_back({uint8_t(blue * 64), uint8_t(green * 32), uint8_t(red * 32), 0});
    }
  }
  return palette;
}

void DrawDib(HDC dc, const Dib& dib, int x, int y, int width, int height) {
  if (dib.Empty()) return;
  const int shownWidth = std::min(width, dib.Width());
  const int shownHeight = std::min(height, dib.Height());
  if (shownWidth <= 0 || shownHeight <= 0) return;
  // Bottom-up rows: the top rows shown are the last of the block.
  const int fromBottom = dib.Header().biHeight > 0 ? dib.Height() - shownHeight : 0;
  SetDIBitsToDevice(dc, x, y, DWORD(shownWidth), DWORD(shownHeight), 0, fromBottom, 0, UINT(dib.Height()), dib.Pixels(),
                    dib.Info(), DIB_RGB_COLORS);
}

void StretchDib(HDC dc, const Dib* dib, const RECT& to, DWORD rop) {
  if (dib == nullptr || dib->Empty()) {
    PatBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, rop);
    return;
  }
  StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0, dib->Width(), dib->Height(),
                dib->Pixels(), dib->Info(), DIB_RGB_COLORS, rop);
}

std::vector<uint8_t> DibFileHeader(uint32_t blockSize, uint32_t pixelOffset) {
  std::vector<uint8_t> header(14, 0);
  header[0] = 'B';
  header[1] = 'M';
  StoreLE32(&header[2], blockSize + 14);
  StoreLE32(&header[10], pixelOffset + 14);
  return header;
}

}  // namespace lm::guidedsteps
