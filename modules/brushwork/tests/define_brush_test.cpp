// Define Brush in the image modes whose pixels are not read as RGB: a Lab
// image gives its lightness, a bitmap its set bits (trimmed to them), an
// RGB image with its red channel hidden its green one. Each case writes ink
// the other channels contradict, so reading the wrong channel shows.
#include <gtest/gtest.h>

#include "brush_list.h"
#include "brushes_palette.h"
#include "brushwork_fixture.h"
#include "define_brush.h"
#include "sdk/services/brush_suite.h"

namespace lm::brushwork {
namespace {

class DefineBrushTest : public BrushworkTest {
 protected:
  void SetUp() override { Start(); }
  void Select(ImageDoc* image, Rect16 rect) {
    ASSERT_EQ(host().painting().sessionSuite().SelectRect(image, nullptr, &rect), 0);
  }
  // The brush Define Brush added as the list's sixteenth, or null.
  Channel* DefinedMask() {
    if (Record().brushCount != 16) return nullptr;
    Brush* brush = LookUpBrush(toolId_, 16);
    BrushSuite* suite = nullptr;
    if (brush == nullptr || host().broker().Acquire(kBrushSuiteName, 1, reinterpret_cast<void**>(&suite)) != 0)
      return nullptr;
    Channel* mask = suite->GetBrushMask(brush);
    host().broker().Release(kBrushSuiteName, 1);
    return mask;
  }
};

TEST_F(DefineBrushTest, LabReadsItsLightnessOnly) {
  ImageDoc* image = EditImage(40, 50, 255, 50 << 16, 60 << 16, kModeLab);
  ASSERT_NE(image, nullptr);
  LookUpBrush(toolId_, 1);
  // Lightness 100 over (10..19, 20..29); a and b far from neutral everywhere.
  for (int32_t r = 0; r < 40; ++r) {
    for (int32_t c = 0; c < 50; ++c) {
      image->channels[0].channel->Set(r, c, r >= 10 && r < 20 && c >= 20 && c < 30 ? 100 : 255);
      image->channels[1].channel->Set(r, c, 20);
      image->channels[2].channel->Set(r, c, 230);
    }
  }
  Select(image, {5, 5, 35, 45});
  DefineBrush(nullptr, toolId_);
  Channel* mask = DefinedMask();
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->rows(), 10);
  ASSERT_EQ(mask->columns(), 10);
  EXPECT_EQ(mask->Get(0, 0), 155);
  EXPECT_EQ(mask->Get(9, 9), 155);
  EXPECT_TRUE(host().alerts().shown().empty());
}

TEST_F(DefineBrushTest, ABitmapIsTrimmedToItsSetBits) {
  ImageDoc* image = EditImage(30, 40, 0, 50 << 16, 60 << 16, kModeBitmap);
  ASSERT_NE(image, nullptr);
  LookUpBrush(toolId_, 1);
  Channel& bits = *image->channels[0].channel;
  for (int32_t r = 0; r < 30; ++r)
    for (int32_t c = 0; c < 40; ++c) bits.Set(r, c, 0);
  // Set bits at (8, 12) and (14, 21): the brush is 7 x 10 with ink at two corners.
  bits.Set(8, 12, 1);
  bits.Set(14, 21, 1);
  Select(image, {2, 2, 28, 38});
  DefineBrush(nullptr, toolId_);
  Channel* mask = DefinedMask();
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->rows(), 7);
  ASSERT_EQ(mask->columns(), 10);
  EXPECT_EQ(mask->Get(0, 0), 255);
  EXPECT_EQ(mask->Get(6, 9), 255);
  EXPECT_EQ(mask->Get(3, 4), 0);
}

TEST_F(DefineBrushTest, AHiddenRedChannelReadsTheGreenAsGray) {
  ImageDoc* image = EditImage(30, 30, 255);
  ASSERT_NE(image, nullptr);
  LookUpBrush(toolId_, 1);
  // Red is dark everywhere but hidden; green holds 55 in (4..9, 6..15).
  for (int32_t r = 0; r < 30; ++r) {
    for (int32_t c = 0; c < 30; ++c) {
      image->channels[0].channel->Set(r, c, 0);
      image->channels[1].channel->Set(r, c, r >= 4 && r < 10 && c >= 6 && c < 16 ? 55 : 255);
    }
  }
  ImageState(image).channels[0].shown = 0;
  Select(image, {0, 0, 30, 30});
  DefineBrush(nullptr, toolId_);
  Channel* mask = DefinedMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->rows(), 6);
  EXPECT_EQ(mask->columns(), 10);
  EXPECT_EQ(mask->Get(2, 3), 200);
}

}  // namespace
}  // namespace lm::brushwork
