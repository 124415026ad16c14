#include "wrap_margins.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "flowwrap_ids.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

constexpr Fixed kRightGap = 2 << 16;
// The room a block keeps after its bands for the text's link.
constexpr uint32_t kShapeBlockSpare = 60 - 24;

int32_t TrailingZeros(uint8_t byte) { return byte == 0 ? 8 : std::countr_zero(byte); }
int32_t LeadingZeros(uint8_t byte) { return std::countl_zero(byte); }
int32_t LeadingOnes(uint8_t byte) { return std::countl_one(byte); }
int32_t TrailingOnes(uint8_t byte) { return std::countr_one(byte); }

// The row's 16-bit word `i` as the layout reads it: its low byte the left
// eight pixels.
uint16_t RowWord(const uint8_t* row, int32_t i) { return uint16_t(row[2 * i] | (row[2 * i + 1] << 8)); }

struct Run {
  int32_t start = 0;
  int32_t length = 0;
};

// The widest free run of a row of `bytes` bytes as the scan sees it: runs
// wholly inside one byte, touching neither of its ends, are passed over.
Run WidestRun(const uint8_t* row, int32_t bytes) {
  Run best, run;
  bool inRun = false;
  auto startAt = [&](int32_t index, uint8_t byte) {
    inRun = (byte & 1) == 0;
    if (inRun) run = {8 * (index + 1) - TrailingZeros(byte), TrailingZeros(byte)};
  };
  for (int32_t i = 0; i <= bytes; ++i) {
    const uint8_t byte = i < bytes ? row[i] : 0xFF;
    if (!inRun) {
      startAt(i, byte);
    } else if (byte == 0) {
      run.length += 8;
    } else {
      if (run.length + 8 > best.length) {
        run.length += LeadingZeros(byte);
        if (run.length > best.length) best = run;
      }
      startAt(i, byte);
    }
  }
  return best;
}

// Sets the bits [from, to) of a row, whole bytes at once.
void CoverBits(uint8_t* row, int32_t from, int32_t to) {
  while (from < to && (from & 7) != 0) {
    row[from >> 3] |= uint8_t(0x80 >> (from & 7));
    ++from;
  }
  if (to - from >= 8) {
    std::memset(row + (from >> 3), 0xFF, size_t((to - from) >> 3));
    from += (to - from) & ~7;
  }
  for (; from < to; ++from) row[from >> 3] |= uint8_t(0x80 >> (from & 7));
}

}  // namespace

void KeepWidestGap(const WrapBitmap& mask) {
  const int32_t rows = mask.rows(), bytes = mask.rowBytes;
  if (rows <= 0 || bytes <= 0) return;
  const int32_t padding = std::max(bytes * 8 - mask.width(), 0);
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = mask.row(y);
    std::memset(row + bytes - padding / 8, 0xFF, size_t(padding / 8));
    if (padding % 8 != 0) row[bytes - padding / 8 - 1] |= uint8_t((1 << (padding % 8)) - 1);
  }
  // The edges never count as covered.
  std::memset(mask.row(rows - 1), 0, size_t(bytes));
  std::memset(mask.row(0), 0, size_t(bytes));
  for (int32_t y = 1; y < rows; ++y) {
    uint8_t* row = mask.row(y);
    const Run best = WidestRun(row, bytes);
    CoverBits(row, 0, best.start);
    CoverBits(row, best.start + best.length, bytes * 8);
  }
}

int16_t FindFirstMarkedRow(const uint8_t* firstRow, int32_t step, int32_t rows) {
  const int32_t words = (step < 0 ? -step : step) / 2;
  if (words == 0) return -1;
  for (int32_t i = 0; i < rows; ++i) {
    const uint8_t* row = firstRow + intptr_t(i) * step;
    if (RowWord(row, 0) != 0 || RowWord(row, words - 1) != 0) return int16_t(i);
  }
  return -1;
}

void MeasureRowMargins(WrapBand* band, const uint8_t* row, int16_t rowBytes, Fixed maskWidth) {
  const int32_t words = rowBytes / 2;
  int32_t n = 0;
  while (n < words && RowWord(row, n) == 0xFFFF) ++n;
  int32_t left = 16 * n;
  if (n < words) {
    const uint16_t w = RowWord(row, n);
    const uint8_t low = uint8_t(w & 0xFF), high = uint8_t(w >> 8);
    left += low == 0xFF ? 8 + LeadingOnes(high) : LeadingOnes(low);
  }
  band->leftIndent = std::max(band->leftIndent, Fixed(left << 16));

  Fixed avail;
  if (words == 0 || RowWord(row, words - 1) == 0) {
    avail = maskWidth - band->leftIndent;
  } else {
    const int32_t widthPoints = maskWidth >> 16;
    int32_t pad = (widthPoints + 15) / 16 != words ? 16 : 0;
    if (widthPoints % 16 != 0) pad += 16 - widthPoints % 16;
    int32_t m = 0;
    while (m < words && RowWord(row, words - 1 - m) == 0xFFFF) ++m;
    int32_t right = 16 * m;
    if (m < words) {
      const uint16_t w = RowWord(row, words - 1 - m);
      const uint8_t low = uint8_t(w & 0xFF), high = uint8_t(w >> 8);
      right += high == 0xFF ? 8 + TrailingOnes(low) : TrailingOnes(high);
    }
    right -= pad;
    avail = maskWidth - (Fixed(right << 16) + band->leftIndent) - kRightGap;
  }
  band->lineWidth = std::min(band->lineWidth, std::max(avail, Fixed(0)));
}

bool ComputeMarginTable(const WrapBitmap& mask, int16_t bandHeight, MarginTable* table) {
  const int32_t rows = mask.rows();
  if (rows <= 0 || mask.rowBytes <= 0 || bandHeight <= 0) return false;
  const Fixed width = Fixed(mask.width() << 16);
  const int16_t first = FindFirstMarkedRow(mask.base, mask.rowBytes, rows);
  if (first < 0) return false;
  const int16_t fromBottom = FindFirstMarkedRow(mask.row(rows - 1), -mask.rowBytes, rows);
  const int32_t end = rows - fromBottom;
  const int32_t span = end - first;
  table->maskWidth = uint16_t(mask.width());
  table->firstRow = Fixed(first) << 16;
  table->endRow = Fixed(end) << 16;
  table->bands.assign(size_t(span / bandHeight + (span % bandHeight != 0 ? 1 : 0)), WrapBand{0, width});
  for (int32_t r = first; r < end; ++r) {
    MeasureRowMargins(&table->bands[size_t((r - first) / bandHeight)], mask.row(r), mask.rowBytes, width);
  }
  return true;
}

MemBlock BuildMarginTable(const WrapBitmap& mask, int16_t bandHeight) {
  MarginTable table;
  if (!ComputeMarginTable(mask, bandHeight, &table) || table.bands.size() > 32767) return nullptr;
  const uint32_t bandBytes = uint32_t(table.bands.size() * sizeof(WrapBand));
  MemBlock block = Host().AllocMemBlock(uint32_t(sizeof(TextShapeHeader)) + bandBytes + kShapeBlockSpare, 2);
  if (block == nullptr) return nullptr;
  TextShapeHeader header{};
  header.kind = kShapeWrap;
  header.maskWidth = table.maskWidth;
  header.owner = kTextUtilitiesCode;
  header.bandHeight = bandHeight;
  header.firstRow = table.firstRow;
  header.endRow = table.endRow;
  header.bandCount = int16_t(table.bands.size());
  std::memcpy(block, &header, sizeof header);
  std::memcpy(static_cast<uint8_t*>(block) + sizeof header, table.bands.data(), bandBytes);
  return block;
}

}  // namespace lm::flowwrap
