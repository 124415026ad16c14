// Text on a raster that fits glyphs to its device: each glyph is the face's
// own grey bitmap (rendered here straight from FreeType through the face)
// with its pen floored to a quarter pixel across and a whole pixel down, at
// every sub-pixel place of the run, and the same in bands of the picture;
// without the switch the same run is its filled outlines, which land
// elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/draw_raster.h"
#include "host/draw_text.h"
#include "host/drawing.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "platform/fonts.h"
#include "sdk/fixed.h"

namespace {

using lm::DoubleToFixed;
using lm::FixedToDouble;

class FittedGlyphsTest : public ::testing::Test {
 protected:
  lm::host::DrawingObject TextObject(double left, double top) {
    lm::TextStyle style = lm::host::text::DefaultStyle();
    style.font = lm::host::kFontDejaVuSans;
    style.size = 10;
    lm::host::DrawingObject object;
    object.header.kind = lm::kObjectText;
    object.header.frame = {DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(top + 40), DoubleToFixed(left + 120)};
    object.editExtras().text = lm::host::text::Plain("Hamburg", style);
    return object;
  }

  // The picture's grey levels (red samples) of the object drawn at 72 dpi;
  // with `band`, drawn in two bands split across the word's letters.
  std::vector<int> Draw(const lm::host::DrawingObject& object, bool fitting, bool band = false) {
    const lm::FixedRect area{0, 0, DoubleToFixed(kHeight), DoubleToFixed(kWidth)};
    std::vector<int> grey;
    const int split = band ? 10 : kHeight;
    for (int first = 0; first < kHeight; first = first == 0 ? split : kHeight) {
      const int rows = (first == 0 ? split : kHeight) - first;
      lm::host::RasterTarget raster(area, 72, first, rows);
      raster.SetDeviceFitting(fitting);
      host.drawing().SetRaster(&raster);
      EXPECT_EQ(host.drawing().DrawLooseText(object), 0);
      host.drawing().SetRaster(nullptr);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kWidth; ++x) grey.push_back(raster.Rgb(x, y).r);
    }
    return grey;
  }

  // The run's glyph bitmaps laid over white, black ink, where the pens snap.
  std::vector<int> Expected(const lm::host::TextRun& run) {
    const std::shared_ptr<platform::FontFace> face = host.fonts().FaceOf(run.font, int16_t(run.style));
    EXPECT_NE(face, nullptr);
    std::vector<double> cover(size_t(kWidth) * kHeight, 0.0);
    const double size = FixedToDouble(run.size);
    for (const lm::host::ShapedGlyph& g : host.fonts().Shape(run.font, int16_t(run.style), size, run.text)) {
      const double x = std::floor((FixedToDouble(run.pen.h) + g.x) * 4) / 4;
      const double whole = std::floor(x);
      const int y = int(std::floor(FixedToDouble(run.pen.v)));
      const platform::FontFace::Coverage c = face->Render(g.glyph, size, x - whole);
      for (int r = 0; r < c.height; ++r)
        for (int k = 0; k < c.width; ++k) {
          const int px = int(whole) + c.left + k, py = y + c.top + r;
          if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
          double& v = cover[size_t(py) * kWidth + size_t(px)];
          const double a = c.alpha[size_t(r) * size_t(c.width) + size_t(k)] / 255.0;
          v = v + a - v * a;
        }
    }
    std::vector<int> grey;
    for (double a : cover) grey.push_back(int(std::lround(255 * (1 - a))));
    return grey;
  }

  static int Worst(const std::vector<int>& a, const std::vector<int>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
  }

  static constexpr int kWidth = 160, kHeight = 60;
  lm::host::Host host;
};

TEST_F(FittedGlyphsTest, GlyphsAreTheFacesBitmapsAtPixelSnappedPens) {
  // Frames whose pens fall at every quarter across and on and off the
  // pixel grid down.
  const struct {
    double left, top;
  } places[] = {{10, 5}, {10.1, 5.3}, {10.3, 5.5}, {10.55, 5.9}, {10.8, 6.0}, {11.99, 5.01}};
  int outlinesDiffer = 0;
  for (const auto& place : places) {
    SCOPED_TRACE(testing::Message() << "frame at " << place.left << ", " << place.top);
    const lm::host::DrawingObject object = TextObject(place.left, place.top);
    const std::vector<lm::host::TextRun> runs = lm::host::LayOutTextObject(host.fonts(), object);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<int> expected = Expected(runs[0]);
    ASSERT_LT(*std::min_element(expected.begin(), expected.end()), 64);  // the word is there
    // cairo composes in 8 bits: a level apart at most.
    const std::vector<int> fitted = Draw(object, true);
    EXPECT_LE(Worst(fitted, expected), 1);
    EXPECT_EQ(Worst(Draw(object, true, true), fitted), 0);  // bands hold the whole picture's pixels
    if (Worst(Draw(object, false), expected) > 32) ++outlinesDiffer;
  }
  EXPECT_GE(outlinesDiffer, 4);
}

}  // namespace
