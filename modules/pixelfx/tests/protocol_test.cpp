// The filter entry protocol: selectors 28 and 30, Start with and without a
// dialog, the plane rules, bands, progress and cancellation.
#include <cstring>

#include "brightness_contrast.h"
#include "filter_protocol.h"
#include "filters.h"
#include "pixelfx_fixture.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

TEST(SplitRectIntoBands, CutsIntoCeilingStepsOrSingleRows) {
  Rect16 bands[16];
  const Rect16 r{10, 2, 20, 6};
  ASSERT_EQ(SplitRectIntoBands(1, 4, &r, bands), 4);
  EXPECT_EQ(bands[0], (Rect16{10, 2, 13, 6}));
  EXPECT_EQ(bands[3], (Rect16{19, 2, 20, 6}));
  ASSERT_EQ(SplitRectIntoBands(1, 16, &r, bands), 10);  // fewer rows than bands: a row each
  EXPECT_EQ(bands[9], (Rect16{19, 2, 20, 6}));
  const Rect16 wide{0, 0, 2, 9};
  ASSERT_EQ(SplitRectIntoBands(0, 4, &wide, bands), 4);  // across the columns, the last ones empty
  EXPECT_EQ(bands[2], (Rect16{0, 6, 2, 9}));
  EXPECT_EQ(bands[3], (Rect16{0, 9, 2, 9}));
}

TEST_F(PixelfxTest, FiltersWithoutSettingsAnswerSelector30) {
  uint32_t word = 7;
  EXPECT_TRUE(filters().QueryParameters({kModuleCode, 16000}, &word));
  EXPECT_EQ(word, 0u);
  EXPECT_TRUE(filters().QueryParameters({kModuleCode, 16300}, &word));
  EXPECT_FALSE(filters().QueryParameters({kModuleCode, 16005}, &word));  // Blur Edges does not
  EXPECT_FALSE(filters().QueryParameters({kModuleCode, 17020}, &word));  // nor a filter with settings
}

TEST_F(PixelfxTest, PlaneRulesCountTheTransparencyPlane) {
  struct Case {
    int32_t id;
    bool transparent;
    int32_t steps;  // PassContinue per work rectangle
  };
  // planes counts the transparency: Blur asks planes + 1 (the last comes back
  // empty), Sharpen planes, Brightness/Contrast planes - 1.
  const Case cases[] = {{16000, false, 3}, {16000, true, 5},  {16010, true, 5}, {16300, false, 3},
                        {16300, true, 4},  {17020, false, 3}, {17020, true, 3}};
  for (const Case& c : cases) {
    ImageDoc& image = NewImage(kModeRGB, 20, 20, c.transparent, [](int p, int r, int) { return uint8_t(p * 40 + r); });
    const host::FilterRunResult run = Run(c.id, image);
    ASSERT_EQ(run.result, 0) << c.id;
    EXPECT_EQ(Count(run, kFilterSelectorPassContinue), c.steps) << c.id << " transparent " << c.transparent;
    EXPECT_EQ(run.selectors.front(), kFilterSelectorPrepare);  // no dialog asked for: Start shows none
  }
}

// A record of our own for the edges the host never produces.
struct FakeHost {
  static inline int bandsRun = 0;
  static inline int abortAnswer = 0;
  static inline int32_t lastDone = -1;
  FilterHostExtension extension{};
  FilterRecord record{};
  FakeHost() {
    bandsRun = 0;
    lastDone = -1;
    extension.bandCount = 4;
    extension.RunBands = [](int16_t count, const Rect16*, FilterBandProc, void*) { bandsRun += count; };
    record.hostProc = &extension;
    record.advanceState = [] { return int16_t(0); };
    record.abortProc = [] { return uint8_t(abortAnswer); };
    record.progressProc = [](int32_t done, int32_t) { lastDone = done; };
    record.planes = 3;
  }
};

TEST(PassContinue, AnEmptyWorkRectangleStillAdvancesThePlane) {
  FakeHost fake;
  Progress progress{0, 100};
  const PassShape shape{1, PlaneRule::kAllPlanes, nullptr, nullptr, false};
  ASSERT_EQ(PassContinue(fake.record, shape, progress), 0);
  EXPECT_EQ(FakeHost::bandsRun, 0);
  EXPECT_EQ(progress.done, 0);
  EXPECT_EQ(fake.record.outLoPlane, 1);
}

TEST(PassContinue, AnAbortInTheLastPlaneEndsThePassWithCancel) {
  FakeHost fake;
  fake.extension.workRect = {0, 0, 10, 10};
  fake.record.outLoPlane = fake.record.outHiPlane = 2;
  fake.record.inData = fake.record.outData = &fake;  // not read: the bands are the fake's
  FakeHost::abortAnswer = 1;
  Progress progress{0, 300};
  const PassShape shape{1, PlaneRule::kAllPlanes, nullptr, nullptr, false};
  EXPECT_EQ(PassContinue(fake.record, shape, progress), kResultCancelled);
  FakeHost::abortAnswer = 0;
  EXPECT_EQ(FakeHost::bandsRun, 4);
  EXPECT_EQ(FakeHost::lastDone, 100);
  EXPECT_EQ(fake.record.outRect, Rect16{});
  EXPECT_EQ(fake.record.outLoPlane, 0);
  // More bands than the band array holds are refused before it is used.
  fake.extension.bandCount = 17;
  fake.record.outLoPlane = 0;
  EXPECT_EQ(PassContinue(fake.record, shape, progress), kFilterBadParameters);
}

TEST_F(PixelfxTest, SelectorTwentyEightTakesOnlyItsOwnSize) {
  ImageDoc& image = NewImage(kModeGray, 4, 4, false, [](int, int c, int) { return uint8_t(c * 50); });
  ASSERT_EQ(Run(17020, image).result, 0);  // makes the settings block
  const MemBlock block = filters().Parameters({kModuleCode, 17020});
  ASSERT_NE(block, nullptr);
  BrightnessContrastSettings before;
  std::memcpy(&before, block, sizeof before);
  const int16_t eight[4] = {50, 50, 50, 50};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, 17020}, eight, 8), 0);
  EXPECT_EQ(std::memcmp(&before, block, sizeof before), 0);
  // A null handle is ignored too.
  intptr_t none = 0;
  int16_t result = 99;
  FilterRecord record{};
  record.parameters = block;
  BrightnessContrastEntry(kFilterSelectorSetParameterBlock, &record, &none, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, 17020}, eight, 4), 0);
  EXPECT_EQ(static_cast<const BrightnessContrastSettings*>(block)->brightness, 50);
}

}  // namespace
}  // namespace lm::pixelfx
