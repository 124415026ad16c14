// The filter host: entries registered by (owner, id), the two ways a filter
// runs (the classic Continue loop and the pass with bands), the dialog with
// its live preview on the injectable clock, scripting descriptors, and the
// requests the host refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "filter_probe_messages.h"
#include "host/filters.h"
#include "host/image_channel.h"
#include "host/image_png.h"
#include "host/images.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/services/image_doc_service.h"

namespace {

using lm::host::FilterKey;
using lm::host::FilterRunOptions;
using lm::host::FilterRunResult;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr FilterKey kClassic{filterprobe::kCode, filterprobe::kClassicId};
constexpr FilterKey kPass{filterprobe::kCode, filterprobe::kPassId};

class FiltersTest : public ::testing::Test {
 protected:
  FiltersTest() {
    fixture_.Start({"filterprobe"});
    probe_ = fixture_.tools().Find(filterprobe::kCode);
  }
  ~FiltersTest() override {
    for (lm::ImageDoc* image : images_) host().images().DisposeImage(image);
  }
  lm::host::Host& host() { return fixture_.host(); }
  lm::host::Filters& filters() { return host().filters(); }
  lm::host::UserScript& script() { return host().ui().script(); }

  // An RGB image of random pixels.
  lm::ImageDoc& NewImage(int32_t rows, int32_t columns, bool transparent = false) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDocEx(lm::kModeRGB, rows, columns, transparent, &image), 0);
    images_.push_back(image);
    std::mt19937 random(uint32_t(rows * 31 + columns));
    std::vector<uint8_t> row(static_cast<size_t>(columns));
    for (int16_t c = 0; c < image->channelCount; ++c) {
      for (int32_t r = 0; r < rows; ++r) {
        for (uint8_t& v : row) v = uint8_t(random());
        image->channels[c].channel->WriteSegment(r, 0, columns, row.data(), 1);
      }
    }
    return *image;
  }
  static std::vector<uint8_t> Plane(const lm::ImageDoc& image, int p) {
    std::vector<uint8_t> out(size_t(image.width) * size_t(image.height));
    for (int32_t r = 0; r < image.height; ++r) {
      image.channels[p].channel->ReadSegment(r, 0, image.width, out.data() + size_t(r) * size_t(image.width), 1);
    }
    return out;
  }
  // The probe's blur of a plane, edges replicated: what the classic entry must give.
  std::vector<uint8_t> Blurred(const std::vector<uint8_t>& plane, int32_t rows, int32_t columns) {
    const int32_t w = columns + 2;
    std::vector<uint8_t> padded(size_t(w) * size_t(rows + 2));
    for (int32_t r = -1; r <= rows; ++r) {
      for (int32_t c = -1; c <= columns; ++c) {
        padded[size_t(r + 1) * size_t(w) + size_t(c + 1)] =
            plane[size_t(std::clamp(r, 0, rows - 1)) * size_t(columns) + size_t(std::clamp(c, 0, columns - 1))];
      }
    }
    std::vector<uint8_t> out(plane.size());
    host().services().pixelOps->Blur(rows, columns, padded.data() + w + 1, out.data(), w, columns);
    return out;
  }
  filterprobe::Log TakeLog() {
    filterprobe::Log log;
    fixture_.Send(probe_, filterprobe::kTakeLog, &log);
    return log;
  }
  int32_t Amount() { return static_cast<filterprobe::Settings*>(filters().Parameters(kPass))->amount; }

  lm::testing::ModuleHost fixture_;
  int16_t probe_ = -1;
  std::vector<lm::ImageDoc*> images_;
};

TEST_F(FiltersTest, EntriesAreTheRegisteredIdsWithAList) {
  const auto entries = filters().Entries();
  ASSERT_EQ(entries.size(), 2u);  // the unlisted id has no PiPL: no entry
  EXPECT_EQ(entries[0].key, kClassic);
  EXPECT_EQ(entries[0].pipl->name, "Probe Blur");
  EXPECT_TRUE(entries[0].pipl->countOneShort);
  EXPECT_EQ(entries[1].key, kPass);
  EXPECT_EQ(entries[1].companionId, filterprobe::kPassCompanion);
  EXPECT_FALSE(filters().Find({filterprobe::kCode, filterprobe::kUnlistedId}));
  EXPECT_FALSE(filters().Find({lm::FourCC("filt"), filterprobe::kClassicId}));  // another owner, same id

  const auto group = filters().MenuGroup(filterprobe::kPassMenuGroup);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].text, "Probe Brighten...");
  EXPECT_EQ(group[0].help, "Brighten the image by an amount");
  const auto categories = filters().Categories();
  ASSERT_EQ(categories.count("Probe"), 1u);
  EXPECT_EQ(categories.at("Probe")[0].key, kClassic);
}

TEST_F(FiltersTest, ClassicFilterGetsEveryRectAndPlaneWithReplicatedEdges) {
  lm::ImageDoc& image = NewImage(100, 70);
  const std::vector<std::vector<uint8_t>> before = {Plane(image, 0), Plane(image, 1), Plane(image, 2)};
  FilterRunOptions options;
  options.showDialog = true;  // Parameters first; the probe has no dialog to show
  const FilterRunResult run = filters().Run(kClassic, image, options);
  ASSERT_EQ(run.result, 0);
  EXPECT_TRUE(run.problems.empty());
  // 3 x 2 rectangles of 48 x 48 (cut to the image), three planes each.
  std::vector<int16_t> expected = {lm::kFilterSelectorParameters, lm::kFilterSelectorPrepare, lm::kFilterSelectorStart};
  expected.insert(expected.end(), 18, lm::kFilterSelectorContinue);
  expected.push_back(lm::kFilterSelectorFinish);
  EXPECT_EQ(run.selectors, expected);
  ASSERT_EQ(run.deliveries.size(), 18u);
  // The input reaches one pixel past the image at its corner: padded, not cut.
  EXPECT_EQ(run.deliveries[0].in, (lm::Rect16{-1, -1, 49, 49}));
  EXPECT_EQ(run.deliveries[0].out, (lm::Rect16{0, 0, 48, 48}));
  EXPECT_EQ(run.deliveries[17].in, (lm::Rect16{95, 47, 101, 71}));
  EXPECT_EQ(run.deliveries[17].out, (lm::Rect16{96, 48, 100, 70}));
  EXPECT_EQ(run.deliveries[17].outLo, 2);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(image, p), Blurred(before[size_t(p)], 100, 70)) << "plane " << p;
  EXPECT_EQ(TakeLog().finishes, 1);
}

TEST_F(FiltersTest, ScriptedCancelEndsTheRunWithTheImageUnchanged) {
  lm::ImageDoc& image = NewImage(100, 70);
  const std::vector<uint8_t> before = Plane(image, 1);
  script().CancelProgressAt(5);
  const FilterRunResult run = filters().Run(kClassic, image);
  EXPECT_EQ(run.result, lm::kResultCancelled);
  // The fifth Continue saw the stop; Finish still came.
  EXPECT_EQ(std::count(run.selectors.begin(), run.selectors.end(), lm::kFilterSelectorContinue), 5);
  EXPECT_EQ(run.selectors.back(), lm::kFilterSelectorFinish);
  const filterprobe::Log log = TakeLog();
  EXPECT_EQ(log.cancels, 1);
  EXPECT_EQ(log.finishes, 1);
  EXPECT_EQ(Plane(image, 1), before);
  EXPECT_FALSE(host().ui().status().cancelled());
}

TEST_F(FiltersTest, PassFilterRunsEveryWorkRectInBands) {
  lm::ImageDoc& image = NewImage(200, 300);
  const std::vector<uint8_t> before = Plane(image, 2);
  FilterRunOptions options;
  options.bandCount = 3;
  const FilterRunResult run = filters().Run(kPass, image, options);
  ASSERT_EQ(run.result, 0);
  // 3 x 2 work rectangles of at most 128 x 128, three planes each.
  EXPECT_EQ(std::count(run.selectors.begin(), run.selectors.end(), lm::kFilterSelectorPassStart), 6);
  EXPECT_EQ(std::count(run.selectors.begin(), run.selectors.end(), lm::kFilterSelectorPassContinue), 18);
  EXPECT_THAT(run.bandCounts, Each(3));
  EXPECT_EQ(run.bandCounts.size(), 18u);
  for (const auto& delivery : run.deliveries) {
    EXPECT_LE(delivery.out.bottom - delivery.out.top, lm::kFilterMaxWorkSide);
    EXPECT_LE(delivery.out.right - delivery.out.left, lm::kFilterMaxWorkSide);
  }
  const std::vector<uint8_t> after = Plane(image, 2);
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i], std::min(255, before[i] + filterprobe::kDefaultAmount)) << i;
  }
  // The filter wrote its amount into the descriptor it leaves.
  ASSERT_TRUE(run.descriptor);
  ASSERT_EQ(run.descriptor->items.size(), 1u);
  EXPECT_EQ(run.descriptor->items[0].key, filterprobe::kAmountKey);
}

// The run's copy of the image holds only the tiles the filter reaches: whole
// tiles written without a copy, cut tiles copied first, and the rest the
// image's own. Every pixel outside the area must come through unchanged.
TEST_F(FiltersTest, PassFilterOverPartOfTheImageChangesOnlyThatPart) {
  constexpr int32_t kSide = 300;
  lm::ImageDoc& image = NewImage(kSide, kSide);
  const std::vector<std::vector<uint8_t>> before = {Plane(image, 0), Plane(image, 1), Plane(image, 2)};
  FilterRunOptions options;
  options.area = {0, 0, 256, 200};  // two whole tiles, two cut at column 200
  for (int16_t bands : {1, 3}) {
    options.bandCount = bands;
    ASSERT_EQ(filters().Run(kPass, image, options).result, 0);
  }
  for (int p = 0; p < 3; ++p) {
    const std::vector<uint8_t> after = Plane(image, p);
    for (int32_t r = 0; r < kSide; ++r) {
      for (int32_t c = 0; c < kSide; ++c) {
        const size_t i = size_t(r) * kSide + size_t(c);
        const bool inside = r < 256 && c < 200;
        const int expected =
            inside ? std::min(255, before[size_t(p)][i] + 2 * filterprobe::kDefaultAmount) : before[size_t(p)][i];
        ASSERT_EQ(after[i], expected) << "plane " << p << " row " << r << " column " << c;
      }
    }
  }
}

TEST_F(FiltersTest, DialogTakesTheScriptedValueAndThePreviewRunsOnIdle) {
  lm::ImageDoc& image = NewImage(200, 300);
  const std::vector<uint8_t> before = Plane(image, 0);
  script().UseScriptedClock();
  script().AdvanceClock(100).TypeText(filterprobe::kAmountItem, "-20").AdvanceClock(100).PressItem(1);
  FilterRunOptions options;
  options.showDialog = true;
  const FilterRunResult run = filters().Run(kPass, image, options);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(Amount(), -20);
  const filterprobe::Log log = TakeLog();
  EXPECT_EQ(log.idles, 2);
  // Each idle rendered the whole preview (18 steps, a millisecond each);
  // the change between them started it again, and OK had nothing left.
  EXPECT_EQ(run.previewSteps, 36);
  EXPECT_EQ(script().now(), 200u + 2 * 250u);
  const auto start = std::find(run.selectors.begin(), run.selectors.end(), lm::kFilterSelectorStart);
  EXPECT_EQ(std::count(start, run.selectors.end(), lm::kFilterSelectorPassContinue), 36);
  const std::vector<uint8_t> after = Plane(image, 0);
  for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], std::max(0, before[i] - 20)) << i;
}

TEST_F(FiltersTest, PreviewOffRendersNothingUntilOk) {
  lm::ImageDoc& image = NewImage(60, 60);
  script().UseScriptedClock();
  script().PressItem(filterprobe::kPreviewItem).AdvanceClock(100).PressItem(1);
  FilterRunOptions options;
  options.showDialog = true;
  const FilterRunResult run = filters().Run(kPass, image, options);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.previewSteps, 0);
  EXPECT_EQ(std::count(run.selectors.begin(), run.selectors.end(), lm::kFilterSelectorPassContinue), 3);
}

TEST_F(FiltersTest, CancelInTheDialogLeavesTheImage) {
  lm::ImageDoc& image = NewImage(60, 60);
  const std::vector<uint8_t> before = Plane(image, 0);
  script().UseScriptedClock();
  script().AdvanceClock(10).PressItem(2);
  FilterRunOptions options;
  options.showDialog = true;
  const FilterRunResult run = filters().Run(kPass, image, options);
  EXPECT_EQ(run.result, lm::kResultCancelled);
  EXPECT_GT(run.previewSteps, 0);
  EXPECT_EQ(Plane(image, 0), before);                                    // the preview is thrown away
  EXPECT_THAT(run.selectors, Not(Contains(lm::kFilterSelectorFinish)));  // no Finish after a failed Start
}

TEST_F(FiltersTest, DescriptorPlaysBackWithoutTheDialog) {
  lm::ImageDoc& image = NewImage(20, 20);
  const std::vector<uint8_t> before = Plane(image, 0);
  lm::ActionDescriptor descriptor;
  descriptor.items.push_back({filterprobe::kAmountKey, lm::kTypeInteger, {5, 0, 0, 0}});
  FilterRunOptions options;
  options.descriptor = &descriptor;
  ASSERT_EQ(filters().Run(kPass, image, options).result, 0);
  EXPECT_EQ(Amount(), 5);
  EXPECT_EQ(Plane(image, 0)[0], std::min(255, before[0] + 5));
}

TEST_F(FiltersTest, BadDescriptorsAreReportedAndNotApplied) {
  struct Case {
    const char* what;
    std::vector<lm::DescriptorItem> items;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"a repeated key",
       {{filterprobe::kAmountKey, lm::kTypeInteger, {5, 0, 0, 0}},
        {filterprobe::kAmountKey, lm::kTypeInteger, {7, 0, 0, 0}}},
       "names key 'amnt' twice"},
      {"a wrong type", {{filterprobe::kAmountKey, lm::kTypeDouble, {0, 0, 0, 0, 0, 0, 0x14, 0x40}}}, "as 'doub'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm::ImageDoc& image = NewImage(20, 20);
    const std::vector<uint8_t> before = Plane(image, 0);
    lm::ActionDescriptor descriptor;
    descriptor.items = c.items;
    FilterRunOptions options;
    options.descriptor = &descriptor;
    const FilterRunResult run = filters().Run(kPass, image, options);
    EXPECT_EQ(run.result, lm::kFilterDescriptorFailed);
    EXPECT_THAT(run.problems, Contains(HasSubstr(c.problem)));
    EXPECT_EQ(Amount(), filterprobe::kDefaultAmount);
    EXPECT_EQ(Plane(image, 0), before);
  }
}

TEST_F(FiltersTest, SelectorsOutsideARun) {
  uint32_t word = 7;
  EXPECT_TRUE(filters().QueryParameters(kClassic, &word));
  EXPECT_EQ(word, 0u);
  EXPECT_FALSE(filters().QueryParameters(kPass, &word));  // a filter with settings does not answer

  lm::ImageDoc& image = NewImage(10, 10);
  ASSERT_EQ(filters().Run(kPass, image).result, 0);  // makes the settings block
  const int32_t amount = 33;
  EXPECT_EQ(filters().SetParameterBlock(kPass, &amount, 4), 0);
  EXPECT_EQ(Amount(), 33);
  EXPECT_EQ(filters().SetParameterBlock(kPass, &amount, 2), 0);  // another size: ignored
  EXPECT_EQ(Amount(), 33);

  lm::ActionDescriptor in;
  in.items.push_back({filterprobe::kAmountKey, lm::kTypeInteger, {9, 0, 0, 0}});
  std::unique_ptr<lm::ActionDescriptor> out;
  EXPECT_EQ(filters().ConvertDescriptor(kPass, in, &out), 0);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->items[0].key, filterprobe::kConvertedKey);
  in.items[0].key = 1234;
  EXPECT_EQ(filters().ConvertDescriptor(kPass, in, &out), -1);
  EXPECT_FALSE(out);
}

TEST_F(FiltersTest, RunsTheHostRefuses) {
  lm::ImageDoc* cmyk = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeCMYK, 8, 8, &cmyk), 0);
  images_.push_back(cmyk);
  const FilterRunResult wrongMode = filters().Run(kPass, *cmyk);
  EXPECT_EQ(wrongMode.result, lm::kFilterBadMode);
  EXPECT_THAT(wrongMode.problems, ElementsAre(HasSubstr("does not work on CMYK images; it takes ")));
  const FilterRunResult unknown = filters().Run({filterprobe::kCode, filterprobe::kUnlistedId}, *cmyk);
  EXPECT_EQ(unknown.result, lm::kFilterBadParameters);
  EXPECT_TRUE(unknown.selectors.empty());
}

TEST_F(FiltersTest, MoreThanSixteenBandsEndTheRun) {
  lm::ImageDoc& image = NewImage(40, 40);
  const std::vector<uint8_t> before = Plane(image, 0);
  ASSERT_EQ(filters().Run(kPass, image).result, 0);
  ASSERT_EQ(Plane(image, 0)[0], std::min(255, before[0] + filterprobe::kDefaultAmount));
  for (int32_t bands : {16, 17}) {
    SCOPED_TRACE(bands);
    const int32_t block[2] = {1, bands};
    ASSERT_EQ(filters().SetParameterBlock(kPass, block, sizeof block), 0);
    const std::vector<uint8_t> now = Plane(image, 0);
    const FilterRunResult run = filters().Run(kPass, image);
    EXPECT_EQ(run.bandCounts[0], bands);
    if (bands == 16) {
      EXPECT_EQ(run.result, 0);
      EXPECT_EQ(Plane(image, 0)[5], std::min(255, now[5] + 1));
    } else {
      EXPECT_EQ(run.result, lm::kFilterBadParameters);
      EXPECT_THAT(run.problems, ElementsAre("the filter asked for 17 bands, more than 16"));
      EXPECT_EQ(Plane(image, 0), now);
    }
  }
}

TEST_F(FiltersTest, InputIsPaddedUpToTheLimitOrCutToTheImage) {
  lm::ImageDoc& image = NewImage(40, 40);
  ASSERT_EQ(filters().Run(kPass, image).result, 0);
  struct Case {
    int32_t grow;
    int16_t result;
    lm::Rect16 in;
  };
  for (const Case& c :
       {Case{lm::kFilterMaxPadding,
             0,
             {-lm::kFilterMaxPadding, -lm::kFilterMaxPadding, 40 + lm::kFilterMaxPadding, 40 + lm::kFilterMaxPadding}},
        Case{-5, 0, {0, 0, 40, 40}}, Case{lm::kFilterMaxPadding + 1, lm::kFilterBadParameters, {}}}) {
    SCOPED_TRACE(c.grow);
    const int32_t block[3] = {1, 0, c.grow};
    ASSERT_EQ(filters().SetParameterBlock(kPass, block, sizeof block), 0);
    const std::vector<uint8_t> now = Plane(image, 0);
    const FilterRunResult run = filters().Run(kPass, image);
    EXPECT_EQ(run.result, c.result);
    if (c.result == 0) {
      ASSERT_FALSE(run.deliveries.empty());
      EXPECT_EQ(run.deliveries[0].in, c.in);
      EXPECT_EQ(Plane(image, 0)[41], std::min(255, now[41] + 1));
    } else {
      EXPECT_THAT(run.problems, ElementsAre(HasSubstr("more than " + std::to_string(lm::kFilterMaxPadding) +
                                                      " pixels past the image")));
      EXPECT_EQ(Plane(image, 0), now);
    }
  }
}

TEST_F(FiltersTest, TransparencyIsTheLastPlane) {
  lm::ImageDoc& image = NewImage(40, 40, true);
  const std::vector<uint8_t> alpha = Plane(image, 3);
  const FilterRunResult run = filters().Run(kClassic, image);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.deliveries.size(), 4u);  // one rectangle, four planes
  EXPECT_EQ(Plane(image, 3), Blurred(alpha, 40, 40));
}

// The PNG road: a picture made by ImageMagick, filtered by (owner, id) and
// written back, equals what ImageMagick's -fx makes of it.
TEST_F(FiltersTest, PngThroughTheFilterEqualsTheExpectedPng) {
  const std::filesystem::path data = std::filesystem::path(LUMARO_TEST_DIR) / "data" / "filters";
  struct Case {
    const char* expected;
    bool dialog;
  };
  for (const Case& c : {Case{"plasma_plus10.png", false}, Case{"plasma_minus20.png", true}}) {
    SCOPED_TRACE(c.expected);
    std::string problem;
    lm::ImageDoc* image = lm::host::LoadImageDocPng(data / "plasma.png", &problem);
    ASSERT_NE(image, nullptr) << problem;
    images_.push_back(image);
    lm::ImageDoc* expected = lm::host::LoadImageDocPng(data / c.expected, &problem);
    ASSERT_NE(expected, nullptr) << problem;
    images_.push_back(expected);
    FilterRunOptions options;
    options.showDialog = c.dialog;
    if (c.dialog) script().TypeText(filterprobe::kAmountItem, "-20").PressItem(1);
    ASSERT_EQ(filters().Run(kPass, *image, options).result, 0);

    lm::testing::TempFolder folder;
    ASSERT_TRUE(lm::host::SaveImageDocPng(*image, folder / "out.png", &problem)) << problem;
    lm::ImageDoc* written = lm::host::LoadImageDocPng(folder / "out.png", &problem);
    ASSERT_NE(written, nullptr) << problem;
    images_.push_back(written);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(*written, p), Plane(*expected, p)) << "plane " << p;
  }
}

TEST_F(FiltersTest, PngTransparencyIsMattedOverWhiteAndBack) {
  lm::testing::TempFolder folder;
  int status = -1;
  lm::testing::RunCommand("/usr/bin/convert -size 8x4 gradient:'rgba(200,100,0,1)-rgba(10,20,30,0.2)' PNG32:" +
                              (folder / "in.png").string(),
                          &status);
  ASSERT_EQ(status, 0);
  std::string problem;
  lm::ImageDoc* image = lm::host::LoadImageDocPng(folder / "in.png", &problem);
  ASSERT_NE(image, nullptr) << problem;
  images_.push_back(image);
  EXPECT_EQ(image->channelCount, 4);
  EXPECT_TRUE(image->imageFlags & lm::kImageHasTransparency);
  // The first row is opaque: the colour as it is; the last is matted.
  EXPECT_EQ(Plane(*image, 0)[0], 200);
  ASSERT_TRUE(lm::host::SaveImageDocPng(*image, folder / "out.png", &problem)) << problem;
  // Matting truncates: at the lowest transparency (0.2) a colour may come back
  // up to 255 / 51 = 5 levels darker, which is within 3 %.
  const std::string compared =
      lm::testing::RunCommand("/usr/bin/compare -metric AE -fuzz 3% " + (folder / "in.png").string() + " " +
                                  (folder / "out.png").string() + " null:",
                              &status);
  EXPECT_EQ(compared, "0") << "pixels that differ by more than the matting loses";
}

}  // namespace
