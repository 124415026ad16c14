// The preview image an EPSF object carries: one block of a 36-byte header,
// the pixels (8-bit grey, 8-bit indexed or 24-bit RGB, top row first) and a
// 768-byte palette of 256 red, 256 green and 256 blue bytes. The palette
// begins one byte before the end of the pixels (its first byte takes the
// last pixel byte's place): stored records hold that layout.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm::postframe {

struct PreviewHeader {
  uint32_t format;  // 2 for every block made here; 1: no palette of its own
  int32_t mode;     // 1 grey, 2 indexed, 3 RGB, -1 no preview
  uint32_t rows;
  uint32_t columns;
  uint32_t rowBytes;
  uint32_t pixelStep;  // 1 for modes 1 and 2, 3 for mode 3
  uint32_t planeStep;  // 0 for mode 1, 1 for modes 2 and 3
  uint32_t dataSize;   // rows x row bytes
  uint32_t unused;
};
static_assert(sizeof(PreviewHeader) == 36);

inline constexpr uint32_t kPreviewFormat = 2;
inline constexpr uint32_t kPreviewFormatStandardPalette = 1;
inline constexpr int32_t kPreviewModeGrey = 1;
inline constexpr int32_t kPreviewModeIndexed = 2;
inline constexpr int32_t kPreviewModeRgb = 3;
inline constexpr int32_t kNoPreviewMode = -1;
inline constexpr uint32_t kPaletteSize = 768;
// The block beyond its pixels: the header, the palette and three bytes.
inline constexpr uint32_t kPreviewOverhead = 807;
inline constexpr uint32_t kNoPreviewBlockSize = 40;
// Previews whose pixels would take more than this are not made.
inline constexpr uint64_t kLargestPreviewData = 64u << 20;

// A new block for `dataSize` bytes of pixels (format 2, the rest of the
// header 0), or the 40-byte no-preview block for 0; NewMemBlock's status.
int16_t MakePreviewBlock(MemBlock* out, uint32_t dataSize);

// a x b bits in whole 16-bit words (alignment 2) or 32-bit words (4), in bytes.
uint32_t PreviewRowBytes(uint32_t a, uint32_t b, uint32_t alignment);

// Pixels handed to MakePreviewFromPixels: `rows` rows of `rowBytes` bytes,
// `size` bytes in all.
struct PreviewSource {
  PreviewSource() = default;
  PreviewSource(const uint8_t* pixels, uint64_t size, int32_t bits, uint32_t rowBytes, uint32_t rows, uint32_t columns,
                const uint8_t* palette = nullptr, bool bottomUp = false)
      : pixels(pixels),
        size(size),
        bits(bits),
        rowBytes(rowBytes),
        rows(rows),
        columns(columns),
        palette(palette),
        bottomUp(bottomUp) {}
  const uint8_t* pixels = nullptr;
  uint64_t size = 0;
  int32_t bits = 0;  // 1, 2, 4, 8, 16 (5-5-5), 24 (blue, green, red) or 32 (blue, green, red, unused)
  uint32_t rowBytes = 0;
  uint32_t rows = 0;
  uint32_t columns = 0;
  const uint8_t* palette = nullptr;  // 768 bytes, or null
  bool bottomUp = false;             // the source's first row is the picture's bottom row
};

// A block of the source's pixels; 0 and a block, 0 and none for a source
// of no pixels, another depth or rows and columns that do not fit its bytes,
// else NewMemBlock's status.
int16_t MakePreviewFromPixels(MemBlock* out, const PreviewSource& source);

// One byte a pixel from 1-bit rows, most significant bit first: a set bit
// gives 0 (black), a clear one 255 (white).
void ExpandBitsToBytes(uint32_t rows, uint32_t columns, const uint8_t* source, uint32_t sourceRowBytes,
                       uint8_t* destination, uint32_t destinationRowBytes);

// A block this module has just made (at an address fit for its header).
inline PreviewHeader& HeaderOf(void* block) { return *static_cast<PreviewHeader*>(block); }
// The header of a block at any address (one inside an object's record).
PreviewHeader ReadPreviewHeader(const void* block);
inline uint8_t* PreviewPixels(void* block) { return static_cast<uint8_t*>(block) + sizeof(PreviewHeader); }
// The block's own palette (format 2), else null.
const uint8_t* PreviewPalette(const void* block);
// The bytes a block with this header takes.
uint64_t PreviewBlockSize(const PreviewHeader& header);
// A block of format 1 or 2 with pixels, whose rows, columns and steps lie
// within its data and whose data lies within `size` bytes.
bool IsDrawablePreview(const void* block, uint64_t size);
void FreePreviewBlock(MemBlock block);

// The module's standard palette ("CLUT" 1) as a new 768-byte block, or null.
MemBlock StandardPalette();
// 256 quads (blue, green, red, unused) as a 768-byte palette.
void QuadsToPalette(const uint8_t* quads, uint8_t* palette);

}  // namespace lm::postframe
