// The show's geometry and the stored settings record.
#include <gtest/gtest.h>

#include "show_geometry.h"
#include "show_settings.h"

namespace lm::presenter {
namespace {

TEST(ShowGeometry, PagesAreScaledKeptOrStretched) {
  struct Case {
    double pageWidth, pageHeight;
    bool fit;
    ShowRect expected;
  };
  const Case cases[] = {
      // Larger in one direction: the smaller ratio, proportions kept.
      {2048, 1024, false, {1024, 512, 0.5, 0.5}},
      {1024, 1536, false, {512, 768, 0.5, 0.5}},
      // Smaller in either direction: 1:1.
      {720, 540, false, {720, 540, 1, 1}},
      {1024, 500, false, {1024, 500, 1, 1}},
      // The screen's own size fills it.
      {1024, 768, false, {1024, 768, 1, 1}},
      // Fit to screen: each direction on its own.
      {2048, 1024, true, {1024, 768, 0.5, 0.75}},
      {512, 768, true, {1024, 768, 2, 1}},
  };
  for (const Case& c : cases) {
    const ShowRect show = ComputeShowRect(1024, 768, c.pageWidth, c.pageHeight, c.fit);
    SCOPED_TRACE(testing::Message() << c.pageWidth << "x" << c.pageHeight << (c.fit ? " fit" : ""));
    EXPECT_EQ(show.width, c.expected.width);
    EXPECT_EQ(show.height, c.expected.height);
    EXPECT_DOUBLE_EQ(show.scaleX, c.expected.scaleX);
    EXPECT_DOUBLE_EQ(show.scaleY, c.expected.scaleY);
  }
}

TEST(ShowSettingsRecord, FieldsSitAtTheirOffsetsAndOutOfRangeValuesAreClamped) {
  ShowSettings settings;
  settings.panelOpen = 1;
  settings.pointerChoice = 7;
  settings.flags = kLoop | kAdvanceEvery;
  settings.advanceSeconds = 45;
  const ShowSettingsBytes bytes = EncodeShowSettings(settings);
  const ShowSettingsBytes expected = {0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,    0, 1,  0, 60, 0,
                                      60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0x24, 0, 45, 0, 0,  0};
  EXPECT_EQ(bytes, expected);
  const ShowSettings back = DecodeShowSettings(bytes);
  EXPECT_EQ(back.flags, settings.flags);
  EXPECT_EQ(back.advanceSeconds, 45);
  EXPECT_EQ(back.pointerChoice, 7);

  ShowSettingsBytes wild = bytes;
  wild[28] = 0xFF, wild[29] = 0x7F;  // pointer 32767
  wild[32] = 0xFF, wild[33] = 0xFF;  // seconds -1
  const ShowSettings clamped = DecodeShowSettings(wild);
  EXPECT_EQ(clamped.pointerChoice, 12);
  EXPECT_EQ(clamped.advanceSeconds, 0);
}

}  // namespace
}  // namespace lm::presenter
