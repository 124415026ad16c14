#include "wrap_mask.h"

#include <cstring>
#include <new>
#include <vector>

namespace lm::flowwrap {
namespace {

// One stand-off pass: a counter per line visited, run along the line. Growing
// by s sets the s - 1 pixels after each run of covered source pixels;
// trimming by s clears the first s pixels of each run.
class StandoffCounter {
 public:
  explicit StandoffCounter(int32_t standoff)
      : shrink_((standoff & 0x8000) != 0), step_(uint8_t((shrink_ ? -standoff : standoff) & 0xFF)) {}
  bool shrink() const { return shrink_; }

  // The next pixel of a line: whether the destination pixel is to be
  // changed (set when growing, cleared when trimming).
  bool Visit(uint8_t& counter, bool covered) const {
    if (counter != 0 && counter != 255) {
      counter = shrink_ && counter == 1 ? 255 : uint8_t(counter - 1);
    }
    if (covered) {
      if (counter == 0 || !shrink_) counter = step_;
    } else if (shrink_) {
      counter = 0;
    }
    return counter != 0 && counter != 255;
  }

 private:
  bool shrink_;
  uint8_t step_;
};

}  // namespace

int32_t SpreadRows(const WrapBitmap& source, const WrapBitmap& destination, int32_t standoff, bool towardsTop) {
  const StandoffCounter pass(standoff);
  const int32_t width = source.width(), rows = source.rows();
  if (width <= 0 || rows <= 0) return 0;
  std::vector<uint8_t> counters;
  try {
    counters.assign(size_t(width), 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const bool upwards = towardsTop != pass.shrink();
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t y = upwards ? rows - 1 - i : i;
    for (int32_t x = 0; x < width; ++x) {
      if (pass.Visit(counters[size_t(x)], source.Pixel(y, x))) destination.SetPixel(y, x, !pass.shrink());
    }
  }
  return 0;
}

int32_t SpreadColumns(const WrapBitmap& source, const WrapBitmap& destination, int32_t standoff, bool towardsLeft) {
  const StandoffCounter pass(standoff);
  const int32_t width = source.width(), rows = source.rows();
  const bool leftwards = towardsLeft != pass.shrink();
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t counter = 0;
    for (int32_t i = 0; i < width; ++i) {
      const int32_t x = leftwards ? width - 1 - i : i;
      if (pass.Visit(counter, source.Pixel(y, x))) destination.SetPixel(y, x, !pass.shrink());
    }
  }
  return 0;
}

void InvertWrapMask(const WrapBitmap& mask) {
  for (int32_t y = 0; y < mask.rows(); ++y) {
    for (int32_t x = 0; x < mask.width(); ++x) mask.SetPixel(y, x, !mask.Pixel(y, x));
  }
}

void TurnWrapMask(const WrapBitmap& mask, const WrapBitmap& turned) {
  for (int32_t y = 0; y < turned.rows(); ++y) std::memset(turned.row(y), 0, size_t(turned.rowBytes));
  // A quarter turn to the left: the mask's right column becomes the first
  // row and its top row the first column, so the turned rows count
  // leftwards from the frame's right edge, as vertical text's columns do.
  const int32_t width = mask.width();
  for (int32_t y = 0; y < mask.rows() && y < turned.width(); ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (width - 1 - x < turned.rows() && mask.Pixel(y, x)) turned.SetPixel(width - 1 - x, y, true);
    }
  }
}

bool WrapMaskCovers(const WrapBitmap& mask) {
  const int32_t width = mask.width(), whole = width / 8;
  const uint8_t tail = uint8_t(0xFF00 >> (width % 8));
  for (int32_t y = 0; y < mask.rows(); ++y) {
    const uint8_t* row = mask.row(y);
    for (int32_t i = 0; i < whole; ++i) {
      if (row[i] != 0) return true;
    }
    if (tail != 0 && (row[whole] & tail) != 0) return true;
  }
  return false;
}

}  // namespace lm::flowwrap
