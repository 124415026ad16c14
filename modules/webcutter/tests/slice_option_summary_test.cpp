// The summary lines of a slice's optimized image options and the repair of
// stored words.
#include "slice_option_summary.h"
#include "slice_image_options.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

using SummaryTest = SlicerTest;

WebImageOptions Jpeg(uint32_t quality, uint32_t smoothing, bool optimized, bool progressive, bool downsampled) {
  WebImageOptions o = OptimizerStartRecord(false);
  o.words[kWebWordQuality] = quality;
  o.words[kWebWordSmoothing] = smoothing;
  o.words[kWebWordJpegOptimized] = optimized;
  o.words[kWebWordProgressive] = progressive;
  o.words[kWebWordDownsampling] = downsampled;
  return o;
}

WebImageOptions Gif(uint32_t colours, uint32_t palette, bool optimized, bool interlaced, uint32_t dither) {
  WebImageOptions o = OptimizerStartRecord(true);
  o.words[kWebWordMaxColours] = colours;
  o.words[kWebWordPalette] = palette;
  o.words[kWebWordGifOptimized] = optimized;
  o.words[kWebWordInterlaced] = interlaced;
  o.words[kWebWordDither] = dither != 0;
  o.words[kWebWordDitherAmount] = dither;
  return o;
}

TEST_F(SummaryTest, TheTwoLinesSayWhatTheOptionsAre) {
  struct Case {
    WebImageOptions options;
    const char *label, *line1, *line2;
  };
  const Case cases[] = {
      {OptimizerStartRecord(true), "GIF: ", "128 colors, adaptive", "optimized, interlaced"},
      {OptimizerStartRecord(false), "JPEG: ", "90% quality, optimized", ""},
      {Jpeg(90, 3, true, false, false), "JPEG: ", "90% quality, optimized", "smooth = 3"},
      {Jpeg(40, 2, false, true, false), "JPEG: ", "40% quality, smooth = 2", "progressive"},
      {Jpeg(75, 5, true, true, true), "JPEG: ", "75% quality, optimized, smooth = 5", "progressive, downsampled"},
      {Gif(16, 2, true, true, 40), "GIF: ", "16 colors, web216, optimized", "interlaced, dither = 40%"},
      {Gif(256, 4, false, false, 0), "GIF: ", "256 colors, exact", ""},
      {Gif(2, 3, true, false, 10), "GIF: ", "2 colors, uniform", "optimized, dither = 10%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    const OptionSummary s = SummarizeImageOptions(PackImageOptions(c.options), false);
    EXPECT_EQ(s.label, c.label);
    EXPECT_EQ(s.line1, c.line1);
    EXPECT_EQ(s.line2, c.line2);
  }
  // No options chosen yet: the label follows the format pop-up.
  const OptionSummary none = SummarizeImageOptions(0, true);
  EXPECT_EQ(none.label, "GIF: ");
  EXPECT_EQ(none.line1, "default options");
  EXPECT_EQ(none.line2, "");
  EXPECT_EQ(SummarizeImageOptions(0, false).label, "JPEG: ");
}

TEST_F(SummaryTest, StoredWordsAreBroughtIntoRange) {
  WebImageOptions o{};
  const auto read = [&](uint32_t word) {
    UnpackImageOptions(NormalizeImageOptionsWord(word), o);
    return o;
  };
  EXPECT_EQ(read(1 | 0u << 2).words[kWebWordQuality], 1u);      // quality 0
  EXPECT_EQ(read(1 | 120u << 2).words[kWebWordQuality], 100u);  // quality 120
  EXPECT_EQ(read(1 | 50u << 2 | 9u << 12).words[kWebWordSmoothing], 6u);
  EXPECT_EQ(NormalizeImageOptionsWord(1 | 50u << 2 | 1u << 20), 1 | 50u << 2) << "bits past the fields go";
  EXPECT_EQ(read(2 | 6u << 12).words[kWebWordPalette], 1u);  // palette 6: adaptive
  EXPECT_EQ(SummarizeImageOptions(NormalizeImageOptionsWord(2 | 6u << 12), false).line1, "2 colors, adaptive");
  EXPECT_EQ(read(2 | 127u << 15).words[kWebWordDitherAmount], 100u);
  EXPECT_EQ(NormalizeImageOptionsWord(3), 0u);
  EXPECT_EQ(NormalizeImageOptionsWord(0), 0u);
}

}  // namespace
}  // namespace lm::webcutter::testing
