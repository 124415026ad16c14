// The options every kit export run reads, and the option block that carries
// the Illustrator options through recorded actions.
#pragma once

#include <cstdint>

namespace lm::exporter {

struct InsoExportOptions {
  uint16_t resolution = 1;  // 1..4: 72, 150, 300, 600 dots per inch
  int32_t ignoreTransparency = 0;
  int32_t basicStrokeOnly = 0;
  uint16_t version = 8;  // Illustrator version 5 ("5.5"), 6, 7, 8
  uint16_t preview = 0;  // 0 none, 2 TIFF
  int32_t selectionOnly = 0;
  uint32_t objectList = 0;  // the export's list of layers (a host block), 0 none
};

// The option block, 8 bytes: +0 u16 preview, +2 i8 Ignore Transparency,
// +3 i8 Basic Stroke Only, +4 u16 version, +6 u16 resolution in dpi.
inline constexpr int kOptionBlockSize = 8;
void OptionsFromBlock(const uint8_t* block, InsoExportOptions& options);
void BlockFromOptions(const InsoExportOptions& options, uint8_t* block);

}  // namespace lm::exporter
