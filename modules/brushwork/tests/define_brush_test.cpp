// Define Brush in the image modes whose pixels are not read as RGB: a Lab
// image gives its lightness, a bitmap its set bits (trimmed to them), an
// RGB image with its red channel hidden its green one, CMYK the ink of any
// plane, an indexed image the grey of its table. Each case writes ink the
// other channels contradict, so reading the wrong channel shows.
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
  // Define Brush over `rect` of the image: the new brush's mask, or null.
  Channel* DefineFrom(ImageDoc* image, Rect16 rect) {
    Select(image, rect);
    DefineBrush(nullptr, toolId_);
    return DefinedMask();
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
  Channel* mask = DefineFrom(image, {5, 5, 35, 45});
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
  Channel* mask = DefineFrom(image, {2, 2, 28, 38});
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
  Channel* mask = DefineFrom(image, {0, 0, 30, 30});
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->rows(), 6);
  EXPECT_EQ(mask->columns(), 10);
  EXPECT_EQ(mask->Get(2, 3), 200);
}

TEST_F(DefineBrushTest, CmykTrimsToTheInkOfEveryPlane) {
  // Black ink over (5..9, 8..17) and one pixel of cyan at (12, 30): the
  // brush spans both, 8 x 23, with paper between them clear.
  ImageDoc* image = EditImage(30, 40, 255, 50 << 16, 60 << 16, kModeCMYK);
  ASSERT_NE(image, nullptr);
  LookUpBrush(toolId_, 1);
  for (int32_t r = 5; r < 10; ++r)
    for (int32_t c = 8; c < 18; ++c) image->channels[3].channel->Set(r, c, 100);
  image->channels[0].channel->Set(12, 30, 100);
  Channel* mask = DefineFrom(image, {0, 0, 30, 40});
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(mask->rows(), 8);
  ASSERT_EQ(mask->columns(), 23);
  EXPECT_GT(mask->Get(0, 0), 0) << "black ink";
  EXPECT_GT(mask->Get(7, 22), 0) << "cyan ink";
  EXPECT_EQ(mask->Get(7, 0), 0) << "paper";
  EXPECT_EQ(mask->Get(0, 0), mask->Get(4, 9)) << "one ink, one coverage";
}

// Index 1 (grey 100) over (4..7, 6..11) on index 0; with white at index 0
// the paper is trimmed away, without white in the table nothing is.
class DefineBrushIndexedTest : public DefineBrushTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DefineBrushIndexedTest, ReadsTheGrayOfItsColourTable) {
  {
    const bool white = GetParam();
    ImageDoc* image = EditImage(20, 30, 0, 50 << 16, 60 << 16, kModeIndexed);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->colorTable, nullptr);
    LookUpBrush(toolId_, 1);
    for (int32_t p = 0; p < 3; ++p) {
      for (int32_t i = 0; i < 256; ++i) image->colorTable[p * 256 + i] = 30;
      image->colorTable[p * 256 + 0] = white ? 255 : 250;
      image->colorTable[p * 256 + 1] = 100;
    }
    for (int32_t r = 0; r < 20; ++r)
      for (int32_t c = 0; c < 30; ++c)
        image->channels[0].channel->Set(r, c, r >= 4 && r < 8 && c >= 6 && c < 12 ? 1 : 0);
    Channel* mask = DefineFrom(image, {2, 3, 12, 20});
    ASSERT_NE(mask, nullptr) << white;
    EXPECT_EQ(mask->rows(), white ? 4 : 10) << white;
    EXPECT_EQ(mask->columns(), white ? 6 : 17) << white;
    const int32_t top = white ? 0 : 2, left = white ? 0 : 3;
    EXPECT_EQ(mask->Get(top, left), 155) << white;
    if (!white) {
      EXPECT_EQ(mask->Get(0, 0), 5) << "paper of 250 is a little ink";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWhite, DefineBrushIndexedTest, ::testing::Bool());

}  // namespace
}  // namespace lm::brushwork
