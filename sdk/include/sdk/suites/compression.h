// The compression suite: "QZX LM Compression Suite", version 1, three
// entries. Each operation hands back the coded bytes in a new memory block
// that the caller owns and frees with FreeMemBlock; whenever the status is
// not 0 both outputs are 0.
#pragma once

#include <cstdint>

#include "sdk/draw_port.h"

namespace lm {

inline constexpr const char* kCompressionSuiteName = "QZX LM Compression Suite";
inline constexpr int32_t kCompressionSuiteVersion = 1;
inline constexpr uint32_t kCompressionSuiteOwner = 0x50734370;  // 'PsCp'

// An area of a pixel map in image coordinates; bottom and right exclusive.
struct ImageArea {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
};

struct CompressionSuite {
  // JPEG (baseline) of the area at `quality` (0 to 100); modes 1 and 8 as
  // grey, 3 and 9 as RGB, 4 as CMYK (complemented); -1 for another mode.
  int32_t (*CompressDct)(const PixelMapRecord* map, const ImageArea* area, void** out, uint32_t* outLength,
                         int32_t quality);
  // The area's interleaved samples run-length coded, CMYK complemented.
  int32_t (*CompressImageRunLength)(const PixelMapRecord* map, const ImageArea* area, void** out, uint32_t* outLength);
  // `length` bytes run-length coded; -1 without bytes.
  int32_t (*RunLengthEncode)(const uint8_t* bytes, uint32_t length, void** out, uint32_t* outLength);
};
static_assert(sizeof(CompressionSuite) == 3 * sizeof(void*));

}  // namespace lm
