// Threshold in every mode it takes and through its dialog, and the
// Histogram view's figures, pointer texts and its run that changes nothing.
#include <gmock/gmock.h>

#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

uint8_t Mixed(int p, int r, int c) { return uint8_t((p * 91 + r * 29 + c * 17 + r * c * 5) % 256); }

class ThresholdTest : public PixelfxTest {
 protected:
  host::UserScript& user() { return host().ui().script(); }
  static host::UserAction Pointer(int32_t item, int kind, double x, double y = 10) {
    host::UserAction action(host::UserAction::Kind::kItemPointer, item);
    action.value = kind;
    action.point[0] = x;
    action.point[1] = y;
    return action;
  }
  host::FilterRunResult RunDialog(int32_t id, ImageDoc& image) {
    host::FilterRunOptions options;
    options.showDialog = true;
    return Run(id, image, options);
  }
  std::string ClosedText(int16_t item) {
    for (const host::ItemSnapshot& s : host().ui().shownDialogs().back().closed)
      if (s.id == item) return s.text;
    return "(none)";
  }
  double ClosedValue(int16_t item) {
    for (const host::ItemSnapshot& s : host().ui().shownDialogs().back().closed)
      if (s.id == item) return s.value;
    return -1;
  }
};

TEST_F(ThresholdTest, EachModeGetsItsBlackAndWhite) {
  const int level = 128;  // the default
  ImageDoc& rgb = NewImage(kModeRGB, 9, 11, false, Mixed);
  ImageDoc& cmyk = NewImage(kModeCMYK, 9, 11, false, Mixed);
  ImageDoc& lab = NewImage(kModeLab, 9, 11, false, Mixed);
  std::vector<std::vector<uint8_t>> rgbIn, cmykIn;
  for (int p = 0; p < 3; ++p) rgbIn.push_back(Plane(rgb, p));
  for (int p = 0; p < 4; ++p) cmykIn.push_back(Plane(cmyk, p));
  const std::vector<uint8_t> l = Plane(lab, 0);
  ASSERT_EQ(Run(16910, rgb).result, 0);
  ASSERT_EQ(Run(16910, cmyk).result, 0);
  ASSERT_EQ(Run(16910, lab).result, 0);
  for (size_t i = 0; i < l.size(); ++i) {
    const int gray = (77 * rgbIn[0][i] + 150 * rgbIn[1][i] + 28 * rgbIn[2][i]) / 255;
    for (int p = 0; p < 3; ++p) ASSERT_EQ(Plane(rgb, p)[i], gray >= level ? 255 : 0) << i;
    const int k = cmykIn[3][i];
    const int cmykGray = k - (765 - (cmykIn[0][i] + cmykIn[1][i] + cmykIn[2][i])) * k / 765;
    for (int p = 0; p < 3; ++p) ASSERT_EQ(Plane(cmyk, p)[i], 255) << i;
    ASSERT_EQ(Plane(cmyk, 3)[i], cmykGray >= level ? 255 : 0) << i;
    ASSERT_EQ(Plane(lab, 0)[i], l[i] >= level ? 255 : 0) << i;
    ASSERT_EQ(Plane(lab, 1)[i], 128);
    ASSERT_EQ(Plane(lab, 2)[i], 128);
  }
  // HSL has no gray: the run says so and writes nothing.
  ImageDoc& hsl = NewImage(kModeHSL, 4, 4, false, Mixed);
  const std::vector<uint8_t> h = Plane(hsl, 0);
  EXPECT_EQ(Run(16910, hsl).result, kFilterBadMode);
  EXPECT_EQ(Plane(hsl, 0), h);
}

TEST_F(ThresholdTest, AutoHalvesThePixelsAndDragsStopShortOfTheEnds) {
  ImageDoc& halves = NewImage(kModeGray, 4, 4, false, [](int, int r, int) { return uint8_t(r < 2 ? 10 : 200); });
  user().PressItem(201).PressItem(1);
  ASSERT_EQ(RunDialog(16910, halves).result, 0);
  EXPECT_EQ(ClosedValue(101), 11);
  // The graph is 256 units wide: a press far left, a drag far right.
  ImageDoc& ramp = NewImage(kModeGray, 1, 256, false, [](int, int, int c) { return uint8_t(c); });
  user().Queue(Pointer(200, 0, -40)).Queue(Pointer(200, 2, -40)).PressItem(1);
  ASSERT_EQ(RunDialog(16910, ramp).result, 0);
  EXPECT_EQ(ClosedValue(101), 1);
  EXPECT_EQ(Plane(ramp, 0)[0], 0);
  EXPECT_EQ(Plane(ramp, 0)[1], 255);
  ImageDoc& ramp2 = NewImage(kModeGray, 1, 256, false, [](int, int, int c) { return uint8_t(c); });
  user().Queue(Pointer(200, 0, 100)).Queue(Pointer(200, 1, 300)).Queue(Pointer(200, 2, 400)).PressItem(1);
  ASSERT_EQ(RunDialog(16910, ramp2).result, 0);
  EXPECT_EQ(ClosedValue(101), 254);
  EXPECT_EQ(Plane(ramp2, 0)[253], 0);
  EXPECT_EQ(Plane(ramp2, 0)[254], 255);
}

TEST_F(ThresholdTest, HistogramViewShowsFiguresAndChangesNothing) {
  // 100 pixels: 50 at level 0 and 50 at 255.
  ImageDoc& image = NewImage(kModeGray, 10, 10, false, [](int, int r, int) { return uint8_t(r < 5 ? 0 : 255); });
  const std::vector<uint8_t> before = Plane(image, 0);
  // The graph's inner columns start 2 units in: level 0 there.
  user().Queue(Pointer(200, 1, 2)).PressItem(1);
  const host::FilterRunResult run = RunDialog(16800, image);
  EXPECT_EQ(run.result, kResultCancelled);
  EXPECT_EQ(Plane(image, 0), before);
  EXPECT_EQ(ClosedText(203), "127.50");
  EXPECT_EQ(ClosedText(205), "127.50");
  EXPECT_EQ(ClosedText(209), "100");
  EXPECT_EQ(ClosedText(211), "0");
  EXPECT_EQ(ClosedText(213), "50");
  EXPECT_EQ(ClosedText(215), "50.00 %");
  // A drag from level 1 to 254 ends on 254: no pixel there, half at or below it.
  user().Queue(Pointer(200, 0, 3)).Queue(Pointer(200, 1, 100)).Queue(Pointer(200, 2, 256)).PressItem(1);
  EXPECT_EQ(RunDialog(16800, image).result, kResultCancelled);
  EXPECT_EQ(ClosedText(211), "254");
  EXPECT_EQ(ClosedText(213), "0");

  // Lab has no composite entry; HSL shows an empty histogram whose figures read 0.
  ImageDoc& lab = NewImage(kModeLab, 4, 4, false, [](int p, int, int) { return uint8_t(p == 0 ? 40 : 200); });
  user().PressItem(1);
  RunDialog(16800, lab);
  EXPECT_EQ(ClosedText(203), "40.00");  // the first entry is L
  user().SetValue(201, 2).PressItem(1);
  RunDialog(16800, lab);
  EXPECT_EQ(ClosedText(203), "200.00");
  ImageDoc& hsl = NewImage(kModeHSL, 4, 4, false, Mixed);
  user().PressItem(1);
  RunDialog(16800, hsl);
  EXPECT_EQ(ClosedText(203), " 0.00");
  EXPECT_EQ(ClosedText(205), " 0.00");
}

}  // namespace
}  // namespace lm::pixelfx
