// The margin table of a wrapped text: each row of the wrap mask cut down to
// its widest free run, the rows grouped into bands of 5 points, and each band
// given the left indent and line width its lines may use.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/text_layout_records.h"
#include "wrap_mask.h"

namespace lm::flowwrap {

inline constexpr int16_t kWrapBandHeight = 5;

// In place: every row keeps only its widest free run (the leftmost of equal
// ones); the rest of the row, padding included, becomes covered. The first
// and last rows become free.
void KeepWidestGap(const WrapBitmap& mask);

// The first of `rows` rows (each `step` bytes after the one before; a
// negative step walks upwards) whose first or last 16-bit word has a covered
// bit, or -1.
int16_t FindFirstMarkedRow(const uint8_t* firstRow, int32_t step, int32_t rows);

// Folds one row into a band: the indent grows to the row's covered left part,
// the width shrinks to its free length measured from that indent (2 points
// less when the row's last word has a covered bit).
void MeasureRowMargins(WrapBand* band, const uint8_t* row, int16_t rowBytes, Fixed maskWidth);

// The table's header fields and bands; false when no row constrains a line.
struct MarginTable {
  uint16_t maskWidth = 0;
  Fixed firstRow = 0;
  Fixed endRow = 0;
  std::vector<WrapBand> bands;
};
bool ComputeMarginTable(const WrapBitmap& mask, int16_t bandHeight, MarginTable* table);

// The wrap shape block (kind 1, room for the text's link after the bands) of
// a mask the widest-gap step ran on, in a block of the host's; null when no
// row constrains a line or without memory.
MemBlock BuildMarginTable(const WrapBitmap& mask, int16_t bandHeight);

}  // namespace lm::flowwrap
