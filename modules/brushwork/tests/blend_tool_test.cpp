// The Blend: the gradient's geometry and tables against their closed forms,
// and drags through the host's paint run: a release without moving
// changes nothing, a horizontal drag fills whole columns alike with the
// start colour before the start, a transparent gradient covers its start
// fully and its end not at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "blend_behavior.h"
#include "blend_gradient.h"
#include "blend_tool.h"
#include "brushwork_fixture.h"
#include "host/messages.h"
#include "paint_modes.h"
#include "sdk/paint_records.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/image_mode_service.h"
#include "stroke_canvas.h"

namespace lm::brushwork {
namespace {

using host::PointerSample;

TEST(BlendGradientTest, SkewTablesPutTheHalfWayAtTheSkew) {
  GradientTable table;
  BuildSkewTable(50, table);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);
  BuildSkewTable(25, table);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], int(std::trunc(255 * std::sqrt(i / 255.0) + 0.5))) << i;
  BuildSkewTable(87, table);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[255], 255);
  EXPECT_LT(table[222], 128 + 2);  // half way near 87 % of the way
  EXPECT_GT(table[222], 128 - 2);
}

// Each behaviour sets the three fields and reads back as itself from any
// earlier choice; an entry outside the popup changes nothing.
TEST(BlendBehaviorTest, EachEntrySetsTheThreeFieldsAndShowsAsItself) {
  const struct {
    int32_t entry;
    uint16_t colorModel;
    uint8_t foregroundFirst, toTransparent;
  } kEntries[] = {{1, 1, 1, 0}, {2, 1, 1, 1}, {3, 1, 0, 1}, {4, 2, 0, 0}, {5, 3, 1, 0}};
  for (const auto& from : kEntries) {
    for (const auto& e : kEntries) {
      BlendSettings s;
      ASSERT_TRUE(ApplyBlendBehavior(s, from.entry));
      ASSERT_TRUE(ApplyBlendBehavior(s, e.entry));
      EXPECT_EQ(s.colorModel, e.colorModel) << e.entry;
      EXPECT_EQ(s.foregroundFirst, e.foregroundFirst) << e.entry;
      EXPECT_EQ(s.toTransparent, e.toTransparent) << e.entry;
      EXPECT_EQ(BlendBehaviorOf(s), e.entry) << from.entry << " then " << e.entry;
    }
  }
  // Stored settings of a straight gradient with the opaque end last show
  // as "Transparent To Foreground" whatever the transparency byte says.
  BlendSettings stored;
  stored.foregroundFirst = 0;
  EXPECT_EQ(BlendBehaviorOf(stored), 3);
  for (const int32_t outside : {0, 6, -1}) {
    BlendSettings s;
    EXPECT_FALSE(ApplyBlendBehavior(s, outside));
    EXPECT_EQ(BlendBehaviorOf(s), 1);
  }
}

TEST(BlendGradientTest, LinearAndRadialIndexesFollowTheDrag) {
  GradientTable identity;
  BuildSkewTable(50, identity);
  std::vector<uint8_t> buffer(128 * 128);
  const Rect16 rect{0, 0, 40, 128};
  // Horizontal, right to left: before the start (right of 100) 0, past the end 255.
  RenderLinearGradient({5, 100}, {5, 20}, rect, buffer.data(), 128, identity);
  for (int32_t r = 0; r < 40; ++r) {
    ASSERT_EQ(buffer[r * 128 + 110], 0);
    ASSERT_EQ(buffer[r * 128 + 10], 255);
    ASSERT_EQ(buffer[r * 128 + 60], buffer[60]);  // whole columns alike
  }
  EXPECT_EQ(buffer[60], 127);  // half way, (100 - 60) / 80 of 255, truncated
  // Vertical: whole rows alike.
  RenderLinearGradient({10, 3}, {30, 3}, rect, buffer.data(), 128, identity);
  EXPECT_EQ(buffer[5 * 128 + 70], 0);
  EXPECT_EQ(buffer[20 * 128 + 0], 127);
  EXPECT_EQ(buffer[20 * 128 + 127], 127);
  EXPECT_EQ(buffer[35 * 128 + 9], 255);
  // Diagonal: constant along lines perpendicular to the drag.
  RenderLinearGradient({0, 0}, {30, 30}, rect, buffer.data(), 128, identity);
  EXPECT_EQ(buffer[10 * 128 + 20], buffer[20 * 128 + 10]);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[35 * 128 + 35], 255);
  // Radial with offset 0 and 50: the centre is the start, the rim and
  // beyond the end, the inner half solid with offset 50.
  const struct {
    uint16_t offset;
    int32_t distance;
    uint8_t expected;
  } radial[] = {{0, 0, 0}, {0, 10, 127}, {0, 20, 255}, {0, 30, 255}, {50, 9, 0}, {50, 15, 127}};
  for (const auto& c : radial) {
    RenderRadialGradient({20, 60}, {20, 80}, rect, buffer.data(), 128, c.offset, identity);
    EXPECT_EQ(buffer[20 * 128 + 60 + c.distance], c.expected) << c.offset << " " << c.distance;
  }
}

class BlendToolTest : public BrushworkTest {
 protected:
  void SetUp() override {
    host().messages().SetClock([this] { return now_; });
    Start();
  }
  int32_t Drag(std::vector<PointerSample> samples) {
    host().procs().SelectPaletteTool(Tool("blen"));
    for (size_t i = 0; i < samples.size(); ++i) samples[i].time = now_ + 150 * i;
    return host().painting().Press(samples, 0);
  }
  uint64_t now_ = 5000;
};

TEST_F(BlendToolTest, ColourTablesRunStraightOrRoundTheHueCircle) {
  uint8_t table[4][256];
  const uint8_t red[4] = {255, 0, 0, 0}, blue[4] = {0, 0, 255, 40};
  BuildGradientColorTable(1, kModeRGB, red, blue, table);
  EXPECT_EQ(table[0][0], 255);
  EXPECT_EQ(table[0][255], 0);
  EXPECT_EQ(table[2][128], 128);
  EXPECT_EQ(table[3][255], 40);
  // Red to red round the circle either way: a flat table.
  for (const uint16_t model : {2, 3}) {
    BuildGradientColorTable(model, kModeRGB, red, red, table);
    for (int i = 0; i < 256; i += 15) EXPECT_EQ(table[0][i] * 65536 + table[1][i] * 256 + table[2][i], 0xFF0000) << i;
  }
  // Red to blue falling passes magenta, rising passes green; CMYK keeps plane 4 at 255.
  BuildGradientColorTable(2, kModeCMYK, red, blue, table);
  EXPECT_EQ(table[1][128], 0);
  EXPECT_GT(table[0][128], 200);
  EXPECT_EQ(table[3][7], 255);
  BuildGradientColorTable(3, kModeRGB, red, blue, table);
  EXPECT_GT(table[1][128], 200);
  // In Lab the ends are Lab colours and so is every step: red to blue
  // falling, read back through the host's Lab-to-RGB converter, starts red,
  // passes magenta and ends blue.
  const ImageModeService& modes = *host().services().imageMode;
  uint8_t labRed[4] = {}, labBlue[4] = {};
  ASSERT_EQ(modes.RGBToLab(1, 1, red, 0, 3, 1, labRed, 0, 3, 1), 0);
  ASSERT_EQ(modes.RGBToLab(1, 1, blue, 0, 3, 1, labBlue, 0, 3, 1), 0);
  BuildGradientColorTable(2, kModeLab, labRed, labBlue, table);
  const auto rgbAt = [&](int i) {
    const uint8_t lab[3] = {table[0][i], table[1][i], table[2][i]};
    std::array<int, 3> rgb{};
    uint8_t out[3] = {};
    modes.ConvertPixels(1, 1, lab, 0, 3, 1, out, 0, 3, 1);
    for (int p = 0; p < 3; ++p) rgb[size_t(p)] = out[p];
    return rgb;
  };
  const struct {
    int index;
    std::array<int, 3> rgb;
  } lab[] = {{0, {255, 0, 0}}, {128, {255, 0, 255}}, {255, {0, 0, 255}}};
  for (const auto& c : lab) {
    const std::array<int, 3> got = rgbAt(c.index);
    for (size_t p = 0; p < 3; ++p) EXPECT_NEAR(got[p], c.rgb[p], 6) << "step " << c.index << " plane " << p;
  }
  GradientTable ramp;
  BuildCoverageRamp(255, true, ramp);
  EXPECT_EQ(ramp[0], 255);
  EXPECT_EQ(ramp[255], 0);
  BuildCoverageRamp(128, false, ramp);
  EXPECT_EQ(ramp[255], 128);
}

TEST_F(BlendToolTest, AHorizontalDragFillsColumnsAndAClickChangesNothing) {
  ImageDoc* image = EditImage(64, 256, 77, 50 << 16, 60 << 16, kModeGray);
  ImageState(image).fillColor[0] = 0;
  ImageState(image).penColor[0] = 255;
  EXPECT_EQ(Drag({{30, 20}, {30, 20}}), 1);
  EXPECT_EQ(image->channels[0].channel->Get(20, 200), 77);
  EXPECT_TRUE(host().painting().reports().empty());
  EXPECT_EQ(Drag({{30, 20}, {120, 20}, {230, 20}, {230, 20}}), 1);
  for (int32_t r = 0; r < 64; r += 9) {
    EXPECT_EQ(image->channels[0].channel->Get(r, 10), 0) << "before the start";
    EXPECT_EQ(image->channels[0].channel->Get(r, 240), 255) << "past the end";
    EXPECT_EQ(image->channels[0].channel->Get(r, 130), (130 - 30) * 255 / 200);
  }
}

// Full-opacity Normal drags over an image whose last tiles are cut (301 x
// 133: a column of tiles 45 wide, a row of tiles 5 high), so that whole
// tiles, cut tiles, rows alike (a level drag) and rows that differ (a
// slanted one) are all laid: every pixel of every plane is the colour table
// at the gradient's index of that pixel, rendered over the pixel's tile.
TEST_F(BlendToolTest, FullOpacityDragsLayTheTableAtEachPixelsOwnIndexInEveryTile) {
  constexpr int32_t kRows = 133, kColumns = 301;
  ImageDoc* image = EditImage(kRows, kColumns, 77);
  ASSERT_NE(image, nullptr);
  const uint8_t fore[4] = {10, 200, 31, 0}, back[4] = {250, 3, 129, 0};
  std::copy_n(fore, 4, ImageState(image).fillColor);
  std::copy_n(back, 4, ImageState(image).penColor);
  uint8_t colours[4][256];
  BuildGradientColorTable(1, kModeRGB, fore, back, colours);
  GradientTable skew;
  BuildSkewTable(50, skew);
  const struct { Point16 start, end; } drags[] = {{{70, 17}, {70, 290}}, {{3, 250}, {120, 40}}};
  for (const auto& drag : drags) {
    ASSERT_EQ(Drag({{double(drag.start.h), double(drag.start.v)},
                    {double(drag.end.h), double(drag.end.v)},
                    {double(drag.end.h), double(drag.end.v)}}),
              1);
    int64_t wrong = 0;
    std::vector<uint8_t> index(128 * 128);
    for (int32_t top = 0; top < kRows; top += 128) {
      for (int32_t left = 0; left < kColumns; left += 128) {
        const Rect16 tile{int16_t(top), int16_t(left), int16_t(std::min(top + 128, kRows)),
                          int16_t(std::min(left + 128, kColumns))};
        RenderLinearGradient(drag.start, drag.end, tile, index.data(), 128, skew);
        for (int32_t r = top; r < tile.bottom; ++r)
          for (int32_t c = left; c < tile.right; ++c)
            for (int p = 0; p < 3; ++p)
              wrong += image->channels[p].channel->Get(r, c) != colours[p][index[size_t(r - top) * 128 + (c - left)]];
      }
    }
    EXPECT_EQ(wrong, 0) << "drag from row " << drag.start.v << " to row " << drag.end.v;
  }
}

// One render of a drag from column 0 to column 2 over `canvas`'s row, its
// first pass included, into `buffer`: the first error of the two selectors.
int16_t RenderRowDrag(Canvas& canvas, BlendStrokeRecord& s, std::vector<uint8_t>& buffer) {
  buffer.assign(kGradientRowBytes * 128, 0);
  s.buffer = buffer.data();
  s.start = {0, 0};
  s.end = {0, 2};
  s.firstPass = 1;
  BuildSkewTable(50, s.skewTable);
  intptr_t data = reinterpret_cast<intptr_t>(&s);
  int16_t begun = -1, rendered = -1;
  BlendEntry(26, &canvas.record, &data, &begun);
  BlendEntry(27, &canvas.record, &data, &rendered);
  return begun != 0 ? begun : rendered;
}

TEST_F(BlendToolTest, ColoursKeptOverWhiteAreUnmattedForTheBlendAndMattedAgain) {
  // A row of three pixels of transparency 255, 128 and 0 held apart from the
  // plane, whose colour 100 is kept over white; a flat gradient of 200.
  ImageDoc* image = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDocEx(kModeGray, 1, 3, 1, &image), 0);
  const int alpha[3] = {255, 128, 0};
  for (int c = 0; c < 3; ++c) image->channels[1].channel->Set(0, c, uint8_t(alpha[c]));
  for (const uint16_t opacity : {255, 128}) {
    Canvas canvas;
    gCanvas = &canvas;
    canvas.Make(1, 3, 1, kModeGray);
    for (int c = 0; c < 3; ++c) canvas.image[size_t(c)] = uint8_t(255 - alpha[c] + alpha[c] * 100 / 255);
    canvas.record.inTransparencyMask = 1;
    canvas.record.outTransparencyMask = 0;
    canvas.params.paintImage = image;
    canvas.params.paintRect = {0, 0, 1, 3};
    BlendStrokeRecord s;
    s.opacity = opacity;
    const uint8_t colour[4] = {200, 200, 200, 200};
    BuildGradientColorTable(1, kModeGray, colour, colour, s.colors);
    std::vector<uint8_t> buffer;
    ASSERT_EQ(RenderRowDrag(canvas, s, buffer), 0);
    ASSERT_TRUE(Empty(canvas.record.outRect)) << "one plane, one call";
    canvas.Settle();
    for (int c = 0; c < 3; ++c) {
      const int a = alpha[c], matted = 255 - a + a * 100 / 255;
      const int under = a == 0 ? 0 : (matted + a - 255) * 255 / a;
      const int mixed = under + opacity * (200 - under) / 255;
      EXPECT_EQ(canvas.image[size_t(c)], 255 - a + a * mixed / 255) << "opacity " << opacity << " pixel " << c;
    }
  }
  gCanvas = nullptr;
  host().services().imageDoc->DisposeImageDoc(image);
}

TEST_F(BlendToolTest, HueModesMergeTheImagesOwnTransparencyFirst) {
  // An RGB row whose transparency (255, 128, 0) is a channel of the image,
  // not delivered with the planes: Luminosity blends the pixels merged with
  // the foreground colour through the transparency and the gradient, so it
  // paints what it paints on an opaque image holding the merged pixels.
  const int alpha[3] = {255, 128, 0}, pixel[3][3] = {{10, 200, 90}, {250, 30, 140}, {60, 60, 220}};
  const uint8_t fore[4] = {40, 180, 120, 0}, back[4] = {230, 20, 60, 0};
  ImageDoc* clear = nullptr;
  ImageDoc* opaque = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDocEx(kModeRGB, 1, 3, 1, &clear), 0);
  ASSERT_EQ(host().services().imageDoc->NewImageDocEx(kModeRGB, 1, 3, 0, &opaque), 0);
  for (int c = 0; c < 3; ++c) clear->channels[3].channel->Set(0, c, uint8_t(alpha[c]));
  const auto blend = [&](ImageDoc* image, const int(*pixels)[3], std::vector<uint8_t>* gradient) {
    Canvas canvas;
    gCanvas = &canvas;
    canvas.Make(1, 3, 3, kModeRGB);
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) canvas.At(k, 0, c) = uint8_t(pixels[c][k]);
    std::copy_n(fore, 4, canvas.record.foreColor);
    canvas.params.paintImage = image;
    canvas.params.paintRect = {0, 0, 1, 3};
    BlendStrokeRecord s;
    s.blendMode = kBlendLuminosity;
    BuildGradientColorTable(1, kModeRGB, fore, back, s.colors);
    std::vector<uint8_t> buffer;
    EXPECT_EQ(RenderRowDrag(canvas, s, buffer), 0);
    canvas.Settle();
    gCanvas = nullptr;
    if (gradient != nullptr) gradient->assign(buffer.begin(), buffer.begin() + 3);
    std::vector<int> out;
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) out.push_back(canvas.At(k, 0, c));
    return out;
  };
  std::vector<uint8_t> gradient;
  const std::vector<int> painted = blend(clear, pixel, &gradient);
  int merged[3][3];
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 3; ++k) {
      const int m = gradient[size_t(c)], t = alpha[c], f = 255 + m * (fore[k] - 255) / 255;
      merged[c][k] = std::max(0, f + pixel[c][k] + t - 255 - t * f / 255);
    }
  }
  EXPECT_EQ(painted, blend(opaque, merged, nullptr));
  EXPECT_NE(painted, blend(opaque, pixel, nullptr)) << "the transparency changed what was painted";
  host().services().imageDoc->DisposeImageDoc(clear);
  host().services().imageDoc->DisposeImageDoc(opaque);
}

// The Blend's modes menu keeps "Normal" and enables the arithmetic modes in
// every image mode but bitmap, indexed and Lab, where the painting tools
// enable them only in the modes whose planes are light values.
TEST_F(BlendToolTest, ItsModesMenuFollowsItsOwnRules) {
  const auto item = [&](int i) { return Record().modePopupSource->items[size_t(i - 1)]; };
  const auto enabled = [&](int from, int to) {
    bool all = true, none = true;
    for (int i = from; i <= to; ++i) (item(i)->enabled ? none : all) = false;
    return all ? 1 : none ? 0 : -1;
  };
  const auto activate = [&](const char(&tool)[5], int16_t imageMode) {
    PaintImageModeRecord mode{0, imageMode};
    return host().procs().DeliverMessage(Tool(tool), TM_PAINT_TOOL_ACTIVATED, &mode);
  };
  const struct {
    int16_t imageMode;
    int arithmetic, component;
  } cases[] = {{kModeBitmap, 0, 0}, {kModeIndexed, 0, 0}, {kModeGray, 1, 0}, {kModeRGB, 1, 1},
               {kModeCMYK, 1, 1},   {kModeLab, 0, 1},     {kModeHSL, 1, 0},  {kModeTwoChannel, 1, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(activate("blen", c.imageMode), 1);
    ASSERT_EQ(Record().modePopupSource->items.size(), 17u);
    EXPECT_EQ(item(1)->text, "Normal") << c.imageMode;
    EXPECT_EQ(enabled(4, 8), c.arithmetic) << c.imageMode;
    EXPECT_EQ(enabled(10, 12), c.arithmetic) << c.imageMode;
    EXPECT_EQ(enabled(14, 17), c.component) << c.imageMode;
  }
  // The painting tools' rules differ in a two-channel image.
  ASSERT_EQ(activate("pair", kModeTwoChannel), 1);
  EXPECT_EQ(enabled(4, 8), 0);
  // Multiply chosen for the Blend cannot be shown in Lab, and comes back in RGB.
  ASSERT_EQ(activate("blen", kModeRGB), 1);
  Record().modePopupValue = 4;
  ASSERT_EQ(host().procs().DeliverMessage(Tool("blen"), TM_PAINT_TOOL_DEACTIVATED, nullptr), 1);
  ASSERT_EQ(activate("blen", kModeLab), 1);
  EXPECT_EQ(Record().modePopupValue, kNoModeCommand);
  PaintImageModeRecord rgb{0, kModeRGB};
  host().procs().DeliverMessage(Tool("blen"), TM_PAINT_IMAGE_MODE_CHANGED, &rgb);
  EXPECT_EQ(Record().modePopupValue, 4);
}

}  // namespace
}  // namespace lm::brushwork
