// Radial Blur: its arc for the image's reach, the pixels that keep their
// value, samples outside the image, selector 29's quality and the values it
// refuses.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>

#include "paint_edit_fixture.h"
#include "pixelfx_fixture.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kRadialBlur = 18249;

uint8_t Weave(int p, int r, int c) { return uint8_t((p * 59 + r * 31 + c * 7 + r * c * 3) % 256); }

class RadialBlurTest : public PixelfxTest {
 protected:
  RadialBlurTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, Weave);
    EXPECT_EQ(Run(kRadialBlur, first).result, 0);  // the settings block exists from now on
  }
  int16_t Set(int32_t spin, int32_t quality, int32_t offsetH = 0, int32_t offsetV = 0) {
    const int32_t words[10] = {0, spin, 0, 0, 0, 0, offsetH, offsetV, 1, quality};
    return filters().SetParameterBlock({kModuleCode, kRadialBlur}, words, 40);
  }
  const int32_t* Settings() { return static_cast<const int32_t*>(filters().Parameters({kModuleCode, kRadialBlur})); }
};

TEST_F(RadialBlurTest, TheArcFollowsTheReachAndTheQuality) {
  struct Case {
    int32_t spin, quality, arcSamples;
  };
  // 480 x 640: the farthest corner is 400 from the centre (240, 320); isqrt(400) = 20.
  for (const Case& c : {Case{15, 1, 17}, Case{15, 2, 43}, Case{15, 4, 85}, Case{15, 3, 85}, Case{100, 1, 106}}) {
    ASSERT_EQ(Set(c.spin, c.quality), 0);
    ImageDoc& image = NewImage(kModeGray, 480, 640, false, Weave);
    const std::vector<uint8_t> before = Plane(image, 0);
    ASSERT_EQ(Run(kRadialBlur, image).result, 0);
    float reach = 0;
    std::memcpy(&reach, &Settings()[2], 4);
    EXPECT_EQ(reach, 400.0f);
    EXPECT_EQ(Settings()[3], c.arcSamples) << c.spin << " " << c.quality;
    const std::vector<uint8_t> after = Plane(image, 0);
    EXPECT_EQ(after[size_t(240 * 640 + 320)], before[size_t(240 * 640 + 320)]);  // the centre keeps its value
    EXPECT_NE(after, before);
  }
}

TEST_F(RadialBlurTest, SamplesOutsideTheImageAreLeftOut) {
  // A flat image stays flat: no sample outside it counts, at any spin or
  // centre, and a tiny or a thin image reads nothing outside it (the
  // sanitizer's part).
  for (const auto& [spin, offsetH] : {std::pair{100, 0}, std::pair{60, 1000}, std::pair{10, -1000}}) {
    ASSERT_EQ(Set(spin, 4, offsetH, 7), 0);
    for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{1, 4000}, std::pair{37, 61}}) {
      ImageDoc& flat = NewImage(kModeGray, rows, columns, false, [](int, int, int) { return uint8_t(77); });
      ASSERT_EQ(Run(kRadialBlur, flat).result, 0);
      // 0 only where no sample at all fell inside the image.
      const std::vector<uint8_t> out = Plane(flat, 0);
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t v) { return v == 77 || v == 0; }))
          << spin << " " << columns;
      EXPECT_GT(std::count(out.begin(), out.end(), 77), 0) << spin << " " << columns;
    }
  }
}

// Over several work tiles, with the centre inside, off to a side and held
// at a corner, every pixel is the mean of its arc's samples as the arc
// table gives them: the input each tile is handed covers every arc.
TEST_F(RadialBlurTest, EveryPixelIsTheMeanOfItsArcAcrossTiles) {
  constexpr int kRows = 200, kColumns = 300;
  for (const auto& [spin, quality, offsetH, offsetV] :
       {std::tuple{10, 2, 0, 0}, std::tuple{100, 4, 90, -40}, std::tuple{37, 1, -1000, 1000}}) {
    ASSERT_EQ(Set(spin, quality, offsetH, offsetV), 0);
    ImageDoc& image = NewImage(kModeGray, kRows, kColumns, false, Weave);
    const std::vector<uint8_t> in = Plane(image, 0);
    ASSERT_EQ(Run(kRadialBlur, image).result, 0);
    const std::vector<uint8_t> out = Plane(image, 0);
    int16_t centre[2];
    std::memcpy(centre, &Settings()[1], sizeof centre);
    const int32_t centreV = centre[0], centreH = centre[1], samples = Settings()[3];
    float reach = 0;
    std::memcpy(&reach, &Settings()[2], 4);
    const auto turn = float(spin * 0.017453292519943295);
    const float step = turn / float(samples - 1), half = float(samples - 1) * step / 2;
    std::vector<double> cosines, sines;
    for (int32_t i = 0; i < samples; ++i) {
      const double angle = double(float(i) * step - half);
      cosines.push_back(double(float(std::cos(angle))));
      sines.push_back(double(float(std::sin(angle))));
    }
    int wrong = 0;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        const int dx = x - centreH, dy = y - centreV;
        const auto d = int64_t(std::floor(std::sqrt(double(dx * dx + dy * dy))));
        const int32_t t = d == 0 ? 1 : int32_t(std::trunc(double(reach) / double(d)));
        const int32_t stride = std::max(1, t == 0 ? 1 : std::min(t, samples - 1));
        int sum = 0, n = 0;
        for (int32_t j = 0; j < samples; j += stride) {
          const auto sx = int32_t(centreH + dx * cosines[size_t(j)] - dy * sines[size_t(j)]);
          const auto sy = int32_t(centreV + dx * sines[size_t(j)] + dy * cosines[size_t(j)]);
          if (sx < 0 || sx >= kColumns || sy < 0 || sy >= kRows) continue;
          sum += in[size_t(sy * kColumns + sx)];
          ++n;
        }
        wrong += out[size_t(y * kColumns + x)] != sum / std::max(n, 1);
      }
    }
    EXPECT_EQ(wrong, 0) << "spin " << spin << " quality " << quality << " offsets " << offsetH << "," << offsetV;
  }
}

TEST_F(RadialBlurTest, ItsActionDescriptorNamesTheQuality) {
  ActionService& actions = *host().services().action;
  for (const auto& [quality, named] : {std::pair{4, 0x8AF9u}, std::pair{1, 0x8AF7u}, std::pair{2, 0x8AF8u}}) {
    ActionWriter* writer = actions.NewWriter();
    actions.PutInteger(writer, 0x899F, 10);
    actions.PutInteger(writer, 0x89A9, quality);
    ActionDescriptor* in = nullptr;
    actions.CloseWriter(0, writer, &in);
    std::unique_ptr<ActionDescriptor> out;
    ASSERT_EQ(filters().ConvertDescriptor({kModuleCode, kRadialBlur}, *in, &out), 0);
    actions.DisposeDescriptor(in);
    ActionReader* reader = actions.OpenReader(out.get(), nullptr);
    uint32_t key = 0, type = 0, value = 0;
    ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
    ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
    EXPECT_EQ(type, kTypeEnumerated);
    actions.ReadEnumerated(reader, &value);
    EXPECT_EQ(value, named) << quality;
    actions.CloseReader(0, reader);
  }
  ActionWriter* writer = actions.NewWriter();
  actions.PutInteger(writer, 0x4242, 1);
  ActionDescriptor* unlisted = nullptr;
  actions.CloseWriter(0, writer, &unlisted);
  std::unique_ptr<ActionDescriptor> out;
  EXPECT_EQ(filters().ConvertDescriptor({kModuleCode, kRadialBlur}, *unlisted, &out), -1);
  EXPECT_EQ(out, nullptr);
  actions.DisposeDescriptor(unlisted);
}

TEST_F(RadialBlurTest, OutOfRangeValuesAreRefused) {
  ASSERT_EQ(Set(20, 2), 0);
  for (const auto& [spin, offsetH, offsetV] :
       {std::tuple{0, 0, 0}, std::tuple{101, 0, 0}, std::tuple{20, 1001, 0}, std::tuple{20, 0, -1001}}) {
    EXPECT_NE(Set(spin, 2, offsetH, offsetV), 0) << spin << " " << offsetH << " " << offsetV;
    EXPECT_EQ(Settings()[0], 20);
  }
}

// The spin display of 60 x 60 units: inset by 3, its centre is (30, 30).
// A drag sets the spin to the pointer's angle above the horizontal, at
// least 1 and at most 100 degrees.
TEST_F(RadialBlurTest, DraggingTheSpinDisplaySetsTheSpin) {
  struct Case {
    double dragX, dragY;
    int32_t spin;
  };
  const Case cases[] = {{50, 10, 45}, {50, 35, 1}, {10, 25, 100}, {5, 30, 1}};
  for (const Case& c : cases) {
    ImageDoc& image = NewImage(kModeGray, 8, 8, false, Weave);
    host::FilterRunOptions options;
    options.showDialog = true;
    host()
        .ui()
        .script()
        .Queue(ItemPointer(7774, 0, 50, 10))
        .Queue(ItemPointer(7774, 1, c.dragX, c.dragY))
        .Queue(ItemPointer(7774, 2, c.dragX, c.dragY))
        .PressItem(1);
    ASSERT_EQ(Run(kRadialBlur, image, options).result, 0);
    EXPECT_EQ(Settings()[0], c.spin) << c.dragX << "," << c.dragY;
    const host::ItemSnapshot* field = nullptr;
    for (const host::ItemSnapshot& item : host().ui().shownDialogs().back().closed)
      if (item.id == 7769) field = &item;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, c.spin);
  }
}

// While the image is edited with the paint tools, "Selection" is offered
// only when there is a selection; without one the blur centres on the image
// whatever was chosen before.
class RadialBlurPaintEditTest : public PaintEditTest {
 protected:
  void Select(ImageDoc* image, uint8_t value) {
    Channel* mask = host().images().NewChannel(image->height, image->width, 8);
    std::vector<uint8_t> row(size_t(image->width), value);
    for (int32_t r = 0; r < image->height; ++r) mask->WriteSegment(r, 0, image->width, row.data(), 1);
    ASSERT_EQ(host().painting().InstallSelection(mask, nullptr), 0);
  }
  const host::ItemSnapshot& Item(bool closed, int16_t id) {
    const host::ShownDialog& shown = host().ui().shownDialogs().back();
    for (const host::ItemSnapshot& item : closed ? shown.closed : shown.opened)
      if (item.id == id) return item;
    ADD_FAILURE() << "no item " << id;
    return shown.opened.front();
  }
};

TEST_F(RadialBlurPaintEditTest, SelectionCentringIsOfferedOnlyWithASelection) {
  ImageDoc* image = Edit(kModeGray, 8, 8, Weave);
  host::FilterRunOptions options;
  options.showDialog = true;
  Select(image, 255);
  host().ui().script().PressItem(7781).PressItem(1);
  ASSERT_EQ(Run(kRadialBlur, *image, options).result, 0);
  EXPECT_TRUE(Item(false, 7781).enabled);
  EXPECT_EQ(Item(true, 7781).value, 1);
  Select(image, 0);  // no selection now
  host().ui().script().PressItem(1);
  ASSERT_EQ(Run(kRadialBlur, *image, options).result, 0);
  EXPECT_FALSE(Item(false, 7781).enabled);
  EXPECT_EQ(Item(false, 7780).value, 1);
  EXPECT_EQ(static_cast<const uint8_t*>(filters().Parameters({kModuleCode, kRadialBlur}))[32], 1);
}

}  // namespace
}  // namespace lm::pixelfx
