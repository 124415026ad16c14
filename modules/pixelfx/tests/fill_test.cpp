// Fill through the host: the modes on each image mode, the selection
// scaled by the opacity, the transparency plane, the descriptor and its
// conversion, the refusals.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/messages.h"
#include "host/ui_script.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kFill = 16040;
constexpr uint32_t kFillOpacityKey = 0x89AE, kFillModeKey = 0x89AF, kFillSeedKey = 0x89B0, kFillUseKey = 0x8B18;

uint8_t FillRamp(int p, int r, int c) { return uint8_t((p * 71 + r * 23 + c * 9) % 256); }

class FillTest : public PixelfxTest {
 protected:
  host::FilterRunResult Fill(ImageDoc& image, int32_t use, int32_t opacity, int32_t mode, int32_t seed = 5,
                             Channel* mask = nullptr) {
    const Descriptor d =
        Items({{kFillOpacityKey, opacity}, {kFillModeKey, mode}, {kFillSeedKey, seed}, {kFillUseKey, use}});
    host::FilterRunOptions options;
    options.descriptor = d.get();
    options.mask = mask;
    options.foreColor[0] = 200, options.foreColor[1] = 30, options.foreColor[2] = 90, options.foreColor[3] = 10;
    return Run(kFill, image, options);
  }
  Channel* Mask(const ImageDoc& image, uint8_t value) {
    Channel* mask = host().images().NewChannel(image.height, image.width, 8);
    std::vector<uint8_t> row(size_t(image.width), value);
    for (int32_t r = 0; r < image.height; ++r) mask->WriteSegment(r, 0, image.width, row.data(), 1);
    return mask;
  }
};

TEST_F(FillTest, NormalAtFullOpacityLaysTheColourEverywhere) {
  ImageDoc& image = NewImage(kModeRGB, 20, 30, false, FillRamp);
  ASSERT_EQ(Fill(image, 1, 255, 1).result, 0);
  const uint8_t fore[] = {200, 30, 90};
  for (int p = 0; p < 3; ++p)
    for (uint8_t v : Plane(image, p)) ASSERT_EQ(v, fore[p]) << p;
}

TEST_F(FillTest, BitmapAndIndexedThresholdTheOpacity) {
  for (const int16_t mode : {kModeBitmap, kModeIndexed}) {
    for (const int32_t opacity : {127, 128}) {
      ImageDoc& image = NewImage(mode, 9, 19, false, [mode](int, int r, int c) {
        return uint8_t(mode == kModeBitmap ? (r + c) % 2 : r * 7 + c);
      });
      const std::vector<uint8_t> before = Plane(image, 0);
      // White: a bitmap's bits clear, an index becomes 255.
      ASSERT_EQ(Fill(image, 6, opacity, 1).result, 0);
      const std::vector<uint8_t> after = Plane(image, 0);
      if (opacity < 128) {
        EXPECT_EQ(after, before) << mode;
      } else {
        for (uint8_t v : after) ASSERT_EQ(v, mode == kModeBitmap ? 0 : 255) << mode;
      }
    }
  }
}

TEST_F(FillTest, BitmapDissolveLaysTheColourWhereTheNoiseIsBelowTheOpacity) {
  const auto run = [this](int32_t opacity, int32_t seed) {
    ImageDoc& image = NewImage(kModeBitmap, 40, 50, false, [](int, int, int) { return uint8_t(1); });
    EXPECT_EQ(Fill(image, 6, opacity, 2, seed).result, 0);
    return Plane(image, 0);
  };
  const std::vector<uint8_t> half = run(128, 1234), again = run(128, 1234), other = run(128, 99);
  EXPECT_EQ(half, again);
  EXPECT_NE(half, other);
  int32_t cleared = 0;
  for (uint8_t v : half) cleared += v == 0 ? 1 : 0;
  EXPECT_GT(cleared, 800);  // about half of 2000
  EXPECT_LT(cleared, 1200);
  // The noise never reaches 255: full opacity clears every bit, none keeps them.
  for (uint8_t v : run(255, 7)) ASSERT_EQ(v, 0);
  for (uint8_t v : run(0, 7)) ASSERT_EQ(v, 1);
}

TEST_F(FillTest, TheDialogAnchorsItsPopupsToTheFrame) {
  static std::vector<std::pair<int32_t, std::string>> registered;
  registered.clear();
  HostProcs& procs = host().procs();
  const auto original = procs.RegisterNamedControl;
  // A modal dialog has no frame (GetFrameWindow answers null) and the host
  // then keeps no anchors; the calls are still made as for a palette.
  procs.RegisterNamedControl = [](void*, DialogWindow* window, int32_t item, const char* name, int32_t left,
                                  int32_t top, int32_t right, int32_t bottom) {
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(std::vector<int32_t>({left, top, right, bottom}), std::vector<int32_t>({0, 1, 0, 1}));
    registered.emplace_back(item, name);
  };
  ImageDoc& image = NewImage(kModeGray, 4, 4, false, FillRamp);
  host().ui().script().PressItem(1);
  host::FilterRunOptions options;
  options.showDialog = true;
  EXPECT_EQ(Run(kFill, image, options).result, 0);
  procs.RegisterNamedControl = original;
  const std::vector<std::pair<int32_t, std::string>> expected = {{100, "kUseMenuItemID"}, {101, "kModeMenuItemID"}};
  EXPECT_EQ(registered, expected);
}

TEST_F(FillTest, TheSelectionIsScaledByTheOpacityAndTheLayerBecomesOpaque) {
  // A full mask byte at opacity 128 weighs (255 x 128 + 127) / 255 = 128.
  ImageDoc& image = NewImage(kModeGray, 8, 8, false, [](int, int, int) { return uint8_t(0); });
  ASSERT_EQ(Fill(image, 6, 128, 1, 5, Mask(image, 255)).result, 0);
  for (uint8_t v : Plane(image, 0)) ASSERT_EQ(v, 128);
  // With a transparency plane: the colour planes, then the plane made opaque by the opacity.
  ImageDoc& layer = NewImage(kModeRGB, 8, 8, true, [](int p, int, int c) { return uint8_t(p == 3 ? c * 10 : 50); });
  ASSERT_EQ(Fill(layer, 4, 102, 4).result, 0);
  const std::vector<uint8_t> alpha = Plane(layer, 3);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(alpha[size_t(c)], c * 10 + 102 * (255 - c * 10) / 255) << c;
}

TEST_F(FillTest, LabModesTakeTheirPlanes) {
  const auto lab = [](int p, int r, int c) { return uint8_t(p == 0 ? 40 + r : 100 + p * 20 + c); };
  // White Luminosity sets L to 255, a and b untouched, in one pass over plane 0.
  ImageDoc& white = NewImage(kModeLab, 6, 6, false, lab);
  const std::vector<uint8_t> a = Plane(white, 1), b = Plane(white, 2);
  const host::FilterRunResult luminosity = Fill(white, 6, 255, 17);
  ASSERT_EQ(luminosity.result, 0);
  for (uint8_t v : Plane(white, 0)) ASSERT_EQ(v, 255);
  EXPECT_EQ(Plane(white, 1), a);
  EXPECT_EQ(Plane(white, 2), b);
  const auto planes = [](const host::FilterRunResult& run) {
    std::vector<std::pair<int16_t, int16_t>> out;
    for (const auto& d : run.deliveries)
      if (d.out.bottom > d.out.top) out.emplace_back(d.outLo, d.outHi);
    return out;
  };
  EXPECT_EQ(planes(luminosity), (std::vector<std::pair<int16_t, int16_t>>{{0, 0}}));
  // Color: a, then b; Hue: a and b together.
  ImageDoc& color = NewImage(kModeLab, 6, 6, false, lab);
  const host::FilterRunResult colorRun = Fill(color, 1, 255, 16);
  ASSERT_EQ(colorRun.result, 0);
  EXPECT_EQ(planes(colorRun), (std::vector<std::pair<int16_t, int16_t>>{{1, 1}, {2, 2}}));
  for (uint8_t v : Plane(color, 1)) ASSERT_EQ(v, 30);  // the foreground's second byte
  ImageDoc& hue = NewImage(kModeLab, 6, 6, false, lab);
  const host::FilterRunResult hueRun = Fill(hue, 1, 255, 14);
  ASSERT_EQ(hueRun.result, 0);
  EXPECT_EQ(planes(hueRun), (std::vector<std::pair<int16_t, int16_t>>{{1, 2}}));
}

TEST_F(FillTest, DissolveFollowsItsSeed) {
  const auto run = [this](int32_t seed) {
    ImageDoc& image = NewImage(kModeGray, 32, 32, false, [](int, int, int) { return uint8_t(0); });
    EXPECT_EQ(Fill(image, 6, 128, 2, seed).result, 0);
    return Plane(image, 0);
  };
  const std::vector<uint8_t> first = run(1234), again = run(1234), other = run(99);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  int32_t laid = 0;
  for (uint8_t v : first) laid += v == 255 ? 1 : 0;
  EXPECT_GT(laid, 300);  // about half of 1024
  EXPECT_LT(laid, 700);
  // Two runs from the dialog draw their own seeds from the clock, a second
  // apart as a user's two runs are (a fast machine may otherwise run both
  // within one millisecond).
  std::vector<int32_t> seeds;
  uint64_t now = 5000;
  host().messages().SetClock([&now] { return now; });
  for (int i = 0; i < 2; ++i) {
    now += 1000;
    ImageDoc& image = NewImage(kModeGray, 4, 4, false, [](int, int, int) { return uint8_t(0); });
    host().ui().script().SetValue(101, 2).PressItem(1);
    host::FilterRunOptions options;
    options.showDialog = true;
    const host::FilterRunResult shown = Run(kFill, image, options);
    ASSERT_EQ(shown.result, 0);
    ASSERT_NE(shown.descriptor, nullptr);
    seeds.push_back(Integers(shown.descriptor.get())[2]);
  }
  host().messages().SetClock({});
  EXPECT_NE(seeds[0], seeds[1]);
}

TEST_F(FillTest, RefusesModesAndValuesThatNameNothing) {
  ImageDoc& image = NewImage(kModeGray, 6, 6, false, FillRamp);
  const std::vector<uint8_t> before = Plane(image, 0);
  for (const auto& [use, mode] :
       std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 9}, {1, 13}, {1, 18}, {3, 1}, {7, 1}, {0, 1}}) {
    EXPECT_EQ(Fill(image, use, 255, mode).result, kFilterDescriptorFailed) << use << " " << mode;
  }
  // Hue on a grey image cannot be carried out.
  EXPECT_EQ(Fill(image, 1, 255, 14).result, kFilterBadMode);
  EXPECT_EQ(Plane(image, 0), before);
  // A parameter block naming no mode is ignored.
  const int16_t block[] = {1, 50, 9};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kFill}, block, sizeof block), 0);
}

TEST_F(FillTest, ConvertedDescriptorsSayPerCentAndNamedModes) {
  ActionService& actions = *host().services().action;
  std::unique_ptr<ActionDescriptor> out;
  ASSERT_EQ(filters().ConvertDescriptor(
                {kModuleCode, kFill},
                *Items({{kFillOpacityKey, 255}, {kFillModeKey, 4}, {kFillSeedKey, 77}, {kFillUseKey, 5}}), &out),
            0);
  ASSERT_NE(out, nullptr);
  ActionReader* reader = actions.OpenReader(out.get(), nullptr);
  uint32_t key = 0, type = 0, enumerated = 0;
  int32_t value = 0;
  ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
  actions.ReadInteger(reader, &value);
  EXPECT_EQ(value, 100);
  ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
  actions.ReadEnumerated(reader, &enumerated);
  EXPECT_EQ(enumerated, 35585u);
  ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
  actions.ReadInteger(reader, &value);
  EXPECT_EQ(value, 77);
  ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
  actions.ReadEnumerated(reader, &enumerated);
  EXPECT_EQ(enumerated, 35582u);
  actions.CloseReader(0, reader);
  // Another key or type: -1 and no output.
  std::unique_ptr<ActionDescriptor> refused;
  EXPECT_EQ(filters().ConvertDescriptor({kModuleCode, kFill}, *Items({{kFillOpacityKey, 255}, {0x1234, 1}}), &refused),
            kFilterDescriptorFailed);
  EXPECT_EQ(refused, nullptr);
}

}  // namespace
}  // namespace lm::pixelfx
