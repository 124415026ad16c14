#include "preview_block.h"

#include <cstring>

#include "platform/resources.h"
#include "sdk/procs/memory_types.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr uint32_t kClutId = 1;
constexpr uint32_t kClutSize = 256 * 3 * 2;

struct PixelForm {
  int32_t mode = 0;
  uint32_t rowBytes = 0;
  uint32_t pixelStep = 1;
  uint32_t planeStep = 0;
  uint32_t columnsHeld = 0;  // the pixels a row of the block holds
};

// The block's form for a source depth; mode 0 for another depth.
PixelForm FormFor(const PreviewSource& s) {
  switch (s.bits) {
    case 1: {
      const uint32_t bytes = PreviewRowBytes(s.columns, 8, 2);
      return {kPreviewModeGrey, bytes, 1, 0, s.rowBytes >= (uint64_t(s.columns) + 7) / 8 ? bytes : 0};
    }
    case 2:
    case 4:
    case 8: {
      const uint32_t bytes = s.rowBytes * uint32_t(8 / s.bits);
      return {kPreviewModeIndexed, bytes, 1, 1, bytes};
    }
    case 16: return {kPreviewModeRgb, s.rowBytes + s.rowBytes / 2, 3, 1, s.rowBytes / 2};
    case 24:
    case 32: {
      const uint32_t held = s.rowBytes / uint32_t(s.bits / 8);
      return {kPreviewModeRgb, s.columns * 3, 3, 1, held};
    }
    default: return {};
  }
}

// One source row into one block row.
void ConvertRow(const PreviewSource& s, const uint8_t* from, uint8_t* to, uint32_t rowBytes) {
  switch (s.bits) {
    case 1: ExpandBitsToBytes(1, s.columns, from, s.rowBytes, to, rowBytes); break;
    case 2:
    case 4:
      for (uint32_t i = 0; i < rowBytes; ++i) {
        const uint32_t perByte = 8 / uint32_t(s.bits), shift = 8 - uint32_t(s.bits) * (i % perByte + 1);
        to[i] = uint8_t((from[i / perByte] >> shift) & ((1u << s.bits) - 1));
      }
      break;
    case 8: std::memcpy(to, from, s.rowBytes); break;
    case 16:
      for (uint32_t x = 0; x < s.rowBytes / 2; ++x) {
        const uint32_t v = uint32_t(from[2 * x]) | uint32_t(from[2 * x + 1]) << 8;
        to[3 * x] = uint8_t(8 * ((v >> 10) & 31) + 7);
        to[3 * x + 1] = uint8_t(8 * ((v >> 5) & 31) + 7);
        to[3 * x + 2] = uint8_t(8 * (v & 31) + 7);
      }
      break;
    default: {  // 24 and 32: blue, green, red
      const uint32_t step = uint32_t(s.bits / 8);
      for (uint32_t x = 0; x < s.columns; ++x) {
        to[3 * x] = from[step * x + 2];
        to[3 * x + 1] = from[step * x + 1];
        to[3 * x + 2] = from[step * x];
      }
    }
  }
}

}  // namespace

int16_t MakePreviewBlock(MemBlock* out, uint32_t dataSize) {
  *out = nullptr;
  const uint32_t size = dataSize == 0 ? kNoPreviewBlockSize : dataSize + kPreviewOverhead;
  const int16_t status = Host().NewMemBlock(out, size);
  if (status != 0) return status;
  std::memset(*out, 0, size);
  PreviewHeader& header = HeaderOf(*out);
  header.format = kPreviewFormat;
  if (dataSize == 0) header.mode = kNoPreviewMode;
  return 0;
}

uint32_t PreviewRowBytes(uint32_t a, uint32_t b, uint32_t alignment) {
  const uint64_t bits = uint64_t(a) * b;
  return alignment == 4 ? uint32_t((bits + 31) / 32 * 4) : uint32_t((bits + 15) / 16 * 2);
}

void ExpandBitsToBytes(uint32_t rows, uint32_t columns, const uint8_t* source, uint32_t sourceRowBytes,
                       uint8_t* destination, uint32_t destinationRowBytes) {
  for (uint32_t y = 0; y < rows; ++y, source += sourceRowBytes, destination += destinationRowBytes)
    for (uint32_t x = 0; x < columns; ++x) destination[x] = (source[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
}

int16_t MakePreviewFromPixels(MemBlock* out, const PreviewSource& s) {
  *out = nullptr;
  const PixelForm form = FormFor(s);
  if (form.mode == 0 || s.pixels == nullptr || s.rows == 0 || s.columns == 0 || s.columns > form.columnsHeld) return 0;
  const uint64_t dataSize = uint64_t(s.rows) * form.rowBytes;
  if (uint64_t(s.rows) * s.rowBytes > s.size || dataSize == 0 || dataSize > kLargestPreviewData) return 0;
  MemBlock block = nullptr;
  if (const int16_t status = MakePreviewBlock(&block, uint32_t(dataSize)); status != 0) return status;
  PreviewHeader& header = HeaderOf(block);
  header.mode = form.mode;
  header.rows = s.rows;
  header.columns = s.columns;
  header.rowBytes = form.rowBytes;
  header.pixelStep = form.pixelStep;
  header.planeStep = form.planeStep;
  header.dataSize = uint32_t(dataSize);
  uint8_t* pixels = PreviewPixels(block);
  for (uint32_t y = 0; y < s.rows; ++y) {
    const uint32_t row = s.bottomUp ? s.rows - 1 - y : y;
    ConvertRow(s, s.pixels + uint64_t(row) * s.rowBytes, pixels + uint64_t(y) * form.rowBytes, form.rowBytes);
  }
  if (s.palette != nullptr) std::memcpy(pixels - 1 + dataSize, s.palette, kPaletteSize);
  *out = block;
  return 0;
}

PreviewHeader ReadPreviewHeader(const void* block) {
  PreviewHeader header;
  std::memcpy(&header, block, sizeof header);
  return header;
}

const uint8_t* PreviewPalette(const void* block) {
  const PreviewHeader header = ReadPreviewHeader(block);
  if (header.format != kPreviewFormat) return nullptr;
  return static_cast<const uint8_t*>(block) + sizeof(PreviewHeader) - 1 + header.dataSize;
}

uint64_t PreviewBlockSize(const PreviewHeader& header) {
  return header.dataSize == 0 ? kNoPreviewBlockSize : uint64_t(header.dataSize) + kPreviewOverhead;
}

bool IsDrawablePreview(const void* block, uint64_t size) {
  if (block == nullptr || size < sizeof(PreviewHeader)) return false;
  const PreviewHeader h = ReadPreviewHeader(block);
  if (h.format != kPreviewFormat && h.format != kPreviewFormatStandardPalette) return false;
  uint32_t channels = 0, pixelStep = 1;
  switch (h.mode) {
    case kPreviewModeGrey:
    case kPreviewModeIndexed: channels = 1; break;
    case kPreviewModeRgb:
      channels = 3;
      pixelStep = 3;
      break;
    default: return false;
  }
  if (h.rows == 0 || h.columns == 0 || h.pixelStep != pixelStep || (channels == 3 && h.planeStep != 1)) return false;
  if (uint64_t(h.columns) * pixelStep > h.rowBytes || uint64_t(h.rows) * h.rowBytes > h.dataSize) return false;
  const uint64_t end = h.format == kPreviewFormat ? uint64_t(h.dataSize) + kPreviewOverhead - 4
                                                  : sizeof(PreviewHeader) + uint64_t(h.dataSize);
  return end <= size;
}

void FreePreviewBlock(MemBlock block) {
  if (block != nullptr) Host().FreeMemBlock(block);
}

MemBlock StandardPalette() {
  const auto* clut = platform::FindResourceA(ModuleInstance, kClutId, "CLUT");
  if (clut == nullptr || platform::SizeofResource(ModuleInstance, clut) < kClutSize) return nullptr;
  const auto* entries =
      static_cast<const uint8_t*>(platform::LockResource(platform::LoadResource(ModuleInstance, clut)));
  MemBlock palette = Host().AllocMemBlock(kPaletteSize, kMemFlagPlain);
  if (palette == nullptr || entries == nullptr) return palette;
  auto* planes = static_cast<uint8_t*>(palette);
  // Each entry: red, green and blue as little-endian 16-bit values; a
  // palette byte is the high byte.
  for (uint32_t i = 0; i < 256; ++i)
    for (uint32_t c = 0; c < 3; ++c) planes[c * 256 + i] = entries[i * 6 + c * 2 + 1];
  return palette;
}

void QuadsToPalette(const uint8_t* quads, uint8_t* palette) {
  for (uint32_t i = 0; i < 256; ++i) {
    palette[i] = quads[i * 4 + 2];
    palette[256 + i] = quads[i * 4 + 1];
    palette[512 + i] = quads[i * 4];
  }
}

}  // namespace lm::postframe
