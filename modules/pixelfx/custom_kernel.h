// Custom: a 5 x 5 integer kernel of the user's, divided by a scale and
// raised by an offset; its settings block, the kernel files (".ACF") and
// the dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_protocol.h"
#include "sdk/procs/files_types.h"

namespace lm::pixelfx {

inline constexpr int32_t kCustomPiplId = 16500;
inline constexpr int32_t kCustomCells = 25;
inline constexpr int32_t kCustomWeightLimit = 999;
inline constexpr int32_t kCustomScaleLimit = 9999;
inline constexpr int32_t kCustomOffsetLimit = 9999;

struct CustomSettings {
  int16_t scale;  // 0 copies the input (only a descriptor can give it)
  int16_t offset;
  int16_t kernel[kCustomCells];    // row by row from the top left
  uint8_t cellUsed[kCustomCells];  // 0: the cell is empty and weighs 0
  uint8_t showDialog;
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(CustomSettings) == 92);
static_assert(offsetof(CustomSettings, cellUsed) == 54);
static_assert(offsetof(CustomSettings, progress) == 80);

inline CustomSettings& CustomOf(FilterRecord& record) { return *static_cast<CustomSettings*>(record.parameters); }

// One output pixel from the 5 x 5 window centred on `centre` (rows
// `rowBytes` apart): the kernel applied as laid out, not mirrored, the sum
// divided toward zero by the scale, the offset added, clamped to 0..255.
uint8_t ConvolveCustomPixel(const CustomSettings& s, const uint8_t* centre, int32_t rowBytes);

// The kernel file: the 25 weights, the scale and the offset, big-endian
// 16-bit words, 54 bytes. Reading checks every value's range and changes
// nothing unless all were read; the host's error, or 0.
int16_t ReadCustomKernelFile(FileSpec file, CustomSettings& into);
int16_t WriteCustomKernelFile(FileSpec file, const CustomSettings& s);

int16_t RunCustomDialog(FilterRecord& record);
// A new run of the filter (the preview starts again), the progress cleared.
int16_t RerunCustom(FilterRecord& record);

}  // namespace lm::pixelfx
