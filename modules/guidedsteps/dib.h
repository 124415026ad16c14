// Device-independent bitmaps as one block: the 40-byte info header, the
// colour table and the pixels. Read from BMP files in the Windows and the
// older OS/2 form; every size in the file is checked against the file's
// length before anything is allocated or read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace lm::guidedsteps {

class Dib {
 public:
  const platform::BITMAPINFO* Info() const { return reinterpret_cast<const platform::BITMAPINFO*>(block_.data()); }
  const platform::BITMAPINFOHEADER& Header() const { return Info()->bmiHeader; }
  const uint8_t* Pixels() const { return block_.data() + pixelOffset_; }
  uint32_t ColorCount() const { return colors_; }
  const platform::RGBQUAD* Colors() const {
    return reinterpret_cast<const platform::RGBQUAD*>(block_.data() + sizeof(platform::BITMAPINFOHEADER));
  }
  int32_t Width() const { return Header().biWidth; }
  int32_t Height() const { return Header().biHeight < 0 ? -Header().biHeight : Header().biHeight; }
  bool Empty() const { return block_.empty(); }

  // The block from the bytes of a BMP file; false with `problem` when the
  // file is not a picture this reads, or claims more than it holds.
  bool Read(const std::vector<uint8_t>& file, std::string& problem);

 private:
  std::vector<uint8_t> block_;
  size_t pixelOffset_ = 0;
  uint32_t colors_ = 0;
};

// Reads a BMP file; the problem names the file.
bool ReadDibFile(const std::string& path, Dib& dib, std::string& problem);

// 2, 16 or 256 for 1, 4 and 8 bits a pixel unless the header counts its
// colours; 0 for deeper pixels.
uint32_t DibColorCount(uint16_t bits, uint32_t used);
// Bytes of one row: rows are padded to four bytes.
uint64_t DibRowBytes(int64_t width, uint16_t bits);

// The palette of a block: its colour table, or for an image without one 256
// colours of 8 red, 8 green and 4 blue levels, red fastest.
std::vector<platform::RGBQUAD> DibPalette(const Dib& dib);

// Draws the block at (x, y) unscaled, clipped to `width` x `height`.
void DrawDib(platform::HDC dc, const Dib& dib, int x, int y, int width, int height);
// Draws it scaled into the rectangle; without a block the rectangle is
// filled by the raster operation alone.
void StretchDib(platform::HDC dc, const Dib* dib, const platform::RECT& to, platform::DWORD rop);

// The 14 bytes of a BMP file header for a block of `blockSize` bytes whose
// pixels begin `pixelOffset` bytes in, written as 2 + 12 bytes.
std::vector<uint8_t> DibFileHeader(uint32_t blockSize, uint32_t pixelOffset);

}  // namespace lm::guidedsteps
