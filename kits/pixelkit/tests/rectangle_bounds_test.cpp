// Every routine touches only its rectangle: planes with guard bytes around
// them and strides wider than the rows, empty rectangles, bit offsets 0
// and 7. The sanitizer build catches reads outside; the patterns catch
// writes to padding, guards and mask bits beside the rectangle.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "pixelkit/colour_conversions.h"
#include "pixelkit/histogram.h"
#include "pixelkit/hsl_blends.h"
#include "pixelkit/mask_bits.h"
#include "pixelkit/mask_selectors.h"
#include "pixelkit/pixel_rows.h"

namespace lm::pixelkit {
namespace {

constexpr int32_t kGuard = 16;

// A plane of `rows` rows `stride` bytes apart inside guard bytes, filled
// with a pattern; `Data()` is its first byte.
class GuardedPlane {
 public:
  GuardedPlane(int32_t rows, int32_t stride, uint8_t seed)
      : rows_(rows), stride_(stride), bytes_(size_t(2 * kGuard + std::max(rows, 1) * stride)) {
    for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = uint8_t(seed + i * 73 + (i >> 3) * 29);
    before_ = bytes_;
  }
  uint8_t* Data() { return bytes_.data() + kGuard; }
  int32_t Stride() const { return stride_; }
  // Bytes that changed outside rows x [0, width) bytes from Data(), or, for
  // a mask, outside the bits [offset, offset + bitCount) of each row.
  std::string StrayChanges(int32_t width, int32_t offset = -1, int32_t bitCount = 0) const {
    std::string stray;
    for (size_t i = 0; i < bytes_.size(); ++i) {
      const uint8_t changed = bytes_[i] ^ before_[i];
      if (changed == 0) continue;
      const int64_t at = int64_t(i) - kGuard;
      const int64_t row = at >= 0 ? at / stride_ : -1, column = at >= 0 ? at % stride_ : -1;
      uint8_t allowed = 0;
      if (row >= 0 && row < rows_) {
        if (offset < 0) {
          allowed = column < width ? 0xFF : 0;
        } else {
          for (int32_t b = 0; b < 8; ++b) {
            const int64_t bit = column * 8 + b;
            if (bit >= offset && bit < offset + bitCount) allowed = uint8_t(allowed | (0x80 >> b));
          }
        }
      }
      if ((changed & ~allowed) != 0) stray += " byte " + std::to_string(at);
    }
    return stray;
  }

 private:
  int32_t rows_, stride_;
  std::vector<uint8_t> bytes_, before_;
};

struct Size {
  int32_t rows, cols, offset;
};

TEST(RectangleBounds, ByteRoutinesWriteOnlyTheirRows) {
  const Size sizes[] = {{3, 5, 0}, {0, 5, 0}, {3, 0, 0}, {2, 1, 0}, {4, 9, 0}};
  uint8_t table[768];
  std::iota(table, table + 256, uint8_t(0));
  std::iota(table + 256, table + 768, uint8_t(3));
  const uint8_t colour[3] = {10, 200, 90};
  struct Routine {
    const char* name;
    int32_t pixelBytes;
    std::function<void(int32_t, int32_t, GuardedPlane&, GuardedPlane&, GuardedPlane&)> run;
  };
  const Routine routines[] = {
      {"CopyPixelRows", 1,
       [](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane&, GuardedPlane& d) {
         CopyPixelRows(r, c, s.Data(), s.Stride(), 1, d.Data(), d.Stride(), 1);
       }},
      {"CopyPixelRect", 3,
       [](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane&, GuardedPlane& d) {
         CopyPixelRect(r, c, s.Data(), s.Stride(), 1, d.Data(), d.Stride(), 1, 3);
       }},
      {"MapBytesThroughTable", 1,
       [&](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane&, GuardedPlane& d) {
         MapBytesThroughTable(r, c, s.Data(), s.Stride(), d.Data(), d.Stride(), table);
       }},
      {"RgbToGray", 1,
       [](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane&, GuardedPlane& d) {
         RgbToGray(r, c, s.Data(), s.Stride(), 3, 1, d.Data(), d.Stride());
       }},
      {"DesaturateRgb", 3,
       [](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane&, GuardedPlane& d) {
         DesaturateRgb(r, c, s.Data(), s.Stride(), d.Data(), d.Stride());
       }},
      {"DesaturateCmyk", 4,
       [](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane&, GuardedPlane& d) {
         DesaturateCmyk(r, c, s.Data(), s.Stride(), d.Data(), d.Stride());
       }},
      {"BlendColorRgbMasked", 3,
       [&](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane& m, GuardedPlane& d) {
         BlendColorRgbMasked(r, c, s.Data(), s.Stride(), m.Data(), m.Stride(), d.Data(), d.Stride(), colour);
       }},
      {"BlendHueRgbOpacity gray", 3,
       [&](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane&, GuardedPlane& d) {
         const uint8_t gray[3] = {7, 7, 7};
         BlendHueRgbOpacity(r, c, s.Data(), s.Stride(), d.Data(), d.Stride(), gray, 200);
       }},
      {"BlendLuminosityRgbGradient", 3,
       [&](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane& m, GuardedPlane& d) {
         BlendLuminosityRgbGradient(r, c, s.Data(), s.Stride(), m.Data(), m.Stride(), d.Data(), d.Stride(), table, 99);
       }},
      {"BlendHueLabMasked", 2,
       [&](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane& m, GuardedPlane& d) {
         BlendHueLabMasked(r, c, s.Data(), s.Stride(), m.Data(), m.Stride(), d.Data(), d.Stride(), colour);
       }},
      {"BlendSaturationLabGradient", 2,
       [&](int32_t r, int32_t c, GuardedPlane& s, GuardedPlane& m, GuardedPlane& d) {
         BlendSaturationLabGradient(r, c, s.Data(), s.Stride(), m.Data(), m.Stride(), d.Data(), d.Stride(), table,
                                    table + 256, 180);
       }},
  };
  for (const Routine& routine : routines) {
    for (const Size& size : sizes) {
      const int32_t width = size.cols * routine.pixelBytes;
      GuardedPlane src(size.rows, width * 4 / 3 + 4, 1), mask(size.rows, size.cols + 3, 2),
          dst(size.rows, width + 5, 3);
      routine.run(size.rows, size.cols, src, mask, dst);
      const int32_t written = routine.name == std::string("RgbToGray") ? size.cols : width;
      EXPECT_EQ(src.StrayChanges(0), "") << routine.name;
      EXPECT_EQ(mask.StrayChanges(0), "") << routine.name;
      EXPECT_EQ(dst.StrayChanges(written), "") << routine.name << " " << size.rows << " x " << size.cols;
    }
  }
}

TEST(RectangleBounds, MaskRoutinesWriteOnlyTheirBits) {
  const Size sizes[] = {{3, 5, 0}, {3, 5, 7}, {0, 5, 7}, {3, 0, 7}, {2, 17, 7}, {4, 9, 0}};
  std::vector<uint8_t> tile(kNoiseTileSide * kNoiseTileSide);
  std::iota(tile.begin(), tile.end(), uint8_t(11));
  const uint32_t rowIndex[4] = {0, 1, 1, 0}, colIndex[17] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 1, 2, 3, 4, 0, 0, 1};
  struct Routine {
    const char* name;
    bool wholeBytes;  // writes whole bytes from bit 7
    std::function<void(const Size&, GuardedPlane& bits, GuardedPlane& bytes, GuardedPlane& dst)> run;
  };
  const Routine routines[] = {
      {"PackBytesToMaskBits", true,
       [](const Size& z, GuardedPlane&, GuardedPlane& y, GuardedPlane& d) {
         PackBytesToMaskBits(z.rows, z.cols, y.Data(), y.Stride(), d.Data(), d.Stride());
       }},
      {"ExtractMaskOutline", true,
       [](const Size& z, GuardedPlane& b, GuardedPlane&, GuardedPlane& d) {
         ExtractMaskOutline(z.rows, z.cols, b.Data(), d.Data(), b.Stride(), d.Stride());
       }},
      {"MergeBytesIntoMaskBits", false,
       [](const Size& z, GuardedPlane&, GuardedPlane& y, GuardedPlane& d) {
         MergeBytesIntoMaskBits(z.rows, z.cols, y.Data(), y.Stride(), d.Data(), d.Stride(), z.offset, 0);
       }},
      {"MergeInvertedBytesIntoMaskBits", false,
       [](const Size& z, GuardedPlane&, GuardedPlane& y, GuardedPlane& d) {
         MergeInvertedBytesIntoMaskBits(z.rows, z.cols, y.Data(), y.Stride(), d.Data(), d.Stride(), z.offset, -1);
       }},
      {"ClearMaskBits", false,
       [](const Size& z, GuardedPlane&, GuardedPlane&, GuardedPlane& d) {
         ClearMaskBits(z.rows, z.cols, d.Data(), d.Stride(), z.offset);
       }},
      {"SetMaskBits", false,
       [](const Size& z, GuardedPlane&, GuardedPlane&, GuardedPlane& d) {
         SetMaskBits(z.rows, z.cols, d.Data(), d.Stride(), z.offset);
       }},
      {"InvertMaskBits", false,
       [](const Size& z, GuardedPlane&, GuardedPlane&, GuardedPlane& d) {
         InvertMaskBits(z.rows, z.cols, d.Data(), d.Stride(), z.offset);
       }},
      {"SetMaskBitsAboveThreshold", false,
       [](const Size& z, GuardedPlane&, GuardedPlane& y, GuardedPlane& d) {
         SetMaskBitsAboveThreshold(z.rows, z.cols, y.Data(), y.Stride(), d.Data(), d.Stride(), z.offset, 100);
       }},
      {"ScaleBytesToMaskBits", false,
       [&](const Size& z, GuardedPlane&, GuardedPlane& y, GuardedPlane& d) {
         ScaleBytesToMaskBits(z.rows, z.cols, y.Data(), y.Stride(), d.Data(), d.Stride(), rowIndex, colIndex, 0, 0,
                              z.offset);
       }},
      {"CopyMaskBits", false,
       [](const Size& z, GuardedPlane& b, GuardedPlane&, GuardedPlane& d) {
         CopyMaskBits(z.rows, z.cols, b.Data(), b.Stride(), 7 - z.offset, d.Data(), d.Stride(), z.offset);
       }},
      {"CopyMaskBitsWithStep", false,
       [](const Size& z, GuardedPlane& b, GuardedPlane&, GuardedPlane& d) {
         CopyMaskBitsWithStep(z.rows, z.cols, b.Data(), b.Stride(), 0, d.Data(), d.Stride(), z.offset, 1);
       }},
      {"CopyMaskBitsBelowSelector", false,
       [](const Size& z, GuardedPlane& b, GuardedPlane& y, GuardedPlane& d) {
         CopyMaskBitsBelowSelector(z.rows, z.cols, b.Data(), b.Stride(), 3, y.Data(), y.Stride(), d.Data(), d.Stride(),
                                   z.offset, 0x80);
       }},
      {"MergeMaskBitsBySelector", false,
       [](const Size& z, GuardedPlane& b, GuardedPlane& y, GuardedPlane& d) {
         MergeMaskBitsBySelector(z.rows, z.cols, b.Data(), b.Stride(), 1, y.Data(), y.Stride(), b.Data(), b.Stride(), 6,
                                 d.Data(), d.Stride(), z.offset);
       }},
      {"DissolveMergeMaskBits", false,
       [&](const Size& z, GuardedPlane& b, GuardedPlane& y, GuardedPlane& d) {
         DissolveMergeMaskBits(z.rows, z.cols, b.Data(), b.Stride(), 2, y.Data(), y.Stride(), b.Data(), b.Stride(), 5,
                               d.Data(), d.Stride(), z.offset, -300, 7, 9, tile.data());
       }},
      {"DissolveCopyMaskBitsOpacity", false,
       [&](const Size& z, GuardedPlane& b, GuardedPlane&, GuardedPlane& d) {
         DissolveCopyMaskBitsOpacity(z.rows, z.cols, b.Data(), b.Stride(), 4, d.Data(), d.Stride(), z.offset, 0, 128, 5,
                                     1, 2, tile.data());
       }},
  };
  for (const Routine& routine : routines) {
    for (const Size& size : sizes) {
      const int32_t maskStride = (size.cols + 7 + 8) / 8 + 2;
      GuardedPlane bits(size.rows, maskStride, 4), bytes(size.rows, size.cols + 5, 5), dst(size.rows, maskStride, 6);
      routine.run(size, bits, bytes, dst);
      EXPECT_EQ(bits.StrayChanges(0), "") << routine.name;
      EXPECT_EQ(bytes.StrayChanges(0), "") << routine.name;
      const int32_t offset = routine.wholeBytes ? 0 : size.offset;
      int32_t count = routine.wholeBytes ? (size.cols + 7) / 8 * 8 : size.cols;
      if (routine.name == std::string("ExtractMaskOutline") && (size.rows < 3 || size.cols < 3)) count = 0;
      EXPECT_EQ(dst.StrayChanges(0, offset, count), "")
          << routine.name << " " << size.rows << " x " << size.cols << " at " << size.offset;
    }
  }
  // Bytes from bits: only the rectangle's bytes, stepped.
  for (const Size& size : sizes) {
    const int32_t maskStride = (size.cols + 7 + 8) / 8 + 2;
    GuardedPlane bits(size.rows, maskStride, 7), bytes(size.rows, size.cols + 5, 8),
        stepped(size.rows, 3 * size.cols + 2, 9);
    ExpandMaskBitsToBytes(size.rows, size.cols, bits.Data(), bits.Stride(), bytes.Data(), bytes.Stride(), size.offset);
    EXPECT_EQ(bytes.StrayChanges(size.cols), "");
    MarkBytesFromMaskBits(size.rows, size.cols, bits.Data(), bits.Stride(), size.offset, bytes.Data(), bytes.Stride(),
                          0x80);
    EXPECT_EQ(bytes.StrayChanges(size.cols), "");
    WriteValueUnderMaskBits(size.rows, size.cols, bits.Data(), bits.Stride(), size.offset, stepped.Data(),
                            stepped.Stride(), 3, 1);
    EXPECT_EQ(stepped.StrayChanges(3 * size.cols), "");
    EXPECT_EQ(bits.StrayChanges(0), "");
  }
}

TEST(RectangleBounds, HistogramReadsOnlyItsRectangle) {
  GuardedPlane plane(3, 11, 1);
  HistogramRecord h{};
  ResetHistogram(&h);
  AccumulateHistogram(3, 4, plane.Data(), plane.Stride(), 2, &h);
  FinishHistogram(&h);
  EXPECT_EQ(h.total, 12);
}

}  // namespace
}  // namespace lm::pixelkit
