// The JPEG and GIF settings the web writers hand over with each picture.
#include <gtest/gtest.h>

#include "exportkit/image_settings.h"

namespace {

using lm::exportkit::ImageSettings;

TEST(ImageSettingsTest, QualityAndPaletteFollowTheChoices) {
  const struct {
    uint8_t quality, format;
    int32_t percent, high, palette;
  } cases[] = {
      {1, 1, 100, 1, 4}, {2, 1, 90, 1, 4}, {3, 2, 75, 0, 4}, {4, 1, 50, 0, 4}, {0, 3, 90, 1, 1}, {9, 3, 90, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.quality) << "/" << int(c.format));
    ImageSettings settings;
    settings.Apply(c.quality, c.format);
    EXPECT_EQ(settings.jpeg[ImageSettings::kJpegQuality], c.percent);
    EXPECT_EQ(settings.jpeg[ImageSettings::kJpegHighQuality], c.high);
    EXPECT_EQ(settings.gif[ImageSettings::kGifPalette], c.palette);
    EXPECT_EQ(settings.gif[ImageSettings::kGifColours], 256);
    EXPECT_EQ(settings.jpeg[1], 0x10262000);
  }
}

}  // namespace
