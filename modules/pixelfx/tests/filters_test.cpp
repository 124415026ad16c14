// The filters on images of the stand-in host: the fixed kernels, Brightness/
// Contrast with its dialog, and Offset.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "brightness_contrast.h"
#include "host/ui.h"
#include "offset_filter.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

uint8_t Noise(int p, int r, int c) { return uint8_t((p * 71 + r * 37 + c * 13 + r * c * 7) % 256); }

// Blur's documented weights 1 2 1 / 2 4 2 / 1 2 1 over 16, rounded, edges replicated.
std::vector<uint8_t> Blurred(const std::vector<uint8_t>& in, int rows, int columns) {
  std::vector<uint8_t> out(in.size());
  auto at = [&](int r, int c) {
    return int(in[size_t(std::clamp(r, 0, rows - 1) * columns + std::clamp(c, 0, columns - 1))]);
  };
  constexpr int w[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int sum = 0;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) sum += w[i + 1][j + 1] * at(r + i, c + j);
      out[size_t(r * columns + c)] = uint8_t((sum + 8) / 16);
    }
  }
  return out;
}

TEST_F(PixelfxTest, BlurAndBlurEdgesBlurEveryPlaneAcrossTiles) {
  for (int32_t id : {16000, 16005}) {
    ImageDoc& image = NewImage(kModeRGB, 150, 140, false, Noise);  // four tiles
    std::vector<std::vector<uint8_t>> before;
    for (int p = 0; p < 3; ++p) before.push_back(Plane(image, p));
    ASSERT_EQ(Run(id, image).result, 0) << id;
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(Plane(image, p), Blurred(before[size_t(p)], 150, 140)) << id << " plane " << p;
  }
}

TEST(BrightnessContrastTable, FollowsItsThreeCases) {
  uint8_t t[256];
  BuildBrightnessContrastTable(0, 100, t);
  EXPECT_EQ(t[127], 0);
  EXPECT_EQ(t[128], 255);
  BuildBrightnessContrastTable(100, 100, t);
  EXPECT_EQ(t[27], 0);
  EXPECT_EQ(t[28], 255);
  BuildBrightnessContrastTable(40, -100, t);
  EXPECT_TRUE(std::all_of(t, t + 256, [](uint8_t v) { return v == 168; }));
  BuildBrightnessContrastTable(100, -100, t);
  EXPECT_EQ(t[0], 228);
  BuildBrightnessContrastTable(0, 0, t);  // the identity
  for (int v = 0; v < 256; ++v) ASSERT_EQ(t[v], v) << v;
  BuildBrightnessContrastTable(30, 0, t);
  EXPECT_EQ(t[0], 30);
  EXPECT_EQ(t[200], 230);
  EXPECT_EQ(t[250], 255);
  BuildBrightnessContrastTable(-300, 50, t);  // unchecked values are clamped, never wrapped
  EXPECT_EQ(t[255], 0);
}

TEST_F(PixelfxTest, BrightnessContrastChangesOnlyLightnessOfLab) {
  ImageDoc& lab = NewImage(kModeLab, 10, 10, false, Noise);
  const std::vector<uint8_t> a = Plane(lab, 1), b = Plane(lab, 2);
  std::vector<uint8_t> l = Plane(lab, 0);
  // Brightness +20 at contrast 0 raises L by 20 and nothing else.
  const host::FilterRunResult run = RunWith(17020, lab, {{FourCC("brit"), 20}, {FourCC("cont"), 0}});
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(Count(run, kFilterSelectorPassContinue), 1);
  for (uint8_t& v : l) v = uint8_t(std::min(255, v + 20));
  EXPECT_EQ(Plane(lab, 0), l);
  EXPECT_EQ(Plane(lab, 1), a);
  EXPECT_EQ(Plane(lab, 2), b);
}

TEST_F(PixelfxTest, BrightnessContrastDialogDrivesThePreviewAndCancelKeepsNothing) {
  ImageDoc& image = NewImage(kModeGray, 8, 8, false, Noise);
  host::FilterRunOptions options;
  options.showDialog = true;
  host::UserScript& user = host().ui().script();
  user.SetValue(1000, 0).SetValue(1000, 1).SetValue(104, 0.0).PressItem(1);  // contrast -100
  host::FilterRunResult run = Run(17020, image, options);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.previewShown, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(Plane(image, 0), std::vector<uint8_t>(64, 128));
  EXPECT_NE(host().procs().FindPrefBlock(kModuleCode, 17020, 280), 0);

  // Text that is no number: OK is refused and the dialog stays; Cancel then
  // ends the run, restores the block and stores nothing new.
  const std::vector<uint8_t> filtered = Plane(image, 0);
  const MemBlock block = filters().Parameters({kModuleCode, 17020});
  user.SetValue(101, 1.0);
  user.TypeText(105, "lots").PressItem(1).PressItem(2);
  run = Run(17020, image, options);
  EXPECT_EQ(run.result, kResultCancelled);
  EXPECT_EQ(Plane(image, 0), filtered);
  const BrightnessContrastSettings& after = *static_cast<const BrightnessContrastSettings*>(block);
  EXPECT_EQ(after.brightness, 0);  // the value set in the abandoned dialog is gone
  EXPECT_EQ(host().ui().shownDialogs().back().result, kResultCancelled);
}

TEST_F(PixelfxTest, BrightnessContrastMattesAroundTheTable) {
  // An opaque and a half-transparent pixel: only the colours move, through
  // the true colours.
  ImageDoc& image = NewImage(kModeGray, 1, 2, true, [](int p, int, int c) {
    return uint8_t(p == 1 ? (c == 0 ? 255 : 128) : (c == 0 ? 100 : 177));
  });
  ImageDoc& first = NewImage(kModeGray, 2, 2, false, Noise);
  ASSERT_EQ(Run(17020, first).result, 0);  // the settings block exists from now on
  const int16_t block[2] = {0, -100};      // every level becomes 128
  ASSERT_EQ(filters().SetParameterBlock({kModuleCode, 17020}, block, 4), 0);
  ASSERT_EQ(Run(17020, image).result, 0);
  // 177 over a = 128 is 99 unmatted; the table makes 128; matted again 255 - 128 + 128 x 128 / 255 = 191.
  EXPECT_EQ(Plane(image, 0), (std::vector<uint8_t>{128, 191}));
  EXPECT_EQ(Plane(image, 1), (std::vector<uint8_t>{255, 128}));
}

// Offset through its selector-28 block: mode, horizontal, vertical.
void SetOffset(host::Filters& filters, int32_t mode, int32_t h, int32_t v) {
  const int32_t block[3] = {mode, h, v};
  ASSERT_EQ(filters.SetParameterBlock({kModuleCode, 16540}, block, 12), 0);
}

class OffsetTest : public PixelfxTest {
 protected:
  OffsetTest() {
    ImageDoc& first = NewImage(kModeGray, 2, 2, false, Noise);
    EXPECT_EQ(Run(16540, first).result, 0);  // the settings block exists from now on
  }
  std::vector<uint8_t> Offset(ImageDoc& image, int32_t mode, int32_t h, int32_t v,
                              host::FilterRunOptions options = {}) {
    SetOffset(filters(), mode, h, v);
    EXPECT_EQ(Run(16540, image, options).result, 0);
    return Plane(image, 0);
  }
};

TEST_F(OffsetTest, WrapsRepeatsAndFillsWhatTheMoveUncovers) {
  constexpr int kRows = 130, kColumns = 300;  // more than one tile each way
  auto pixel = [](int, int r, int c) { return uint8_t((r * 3 + c) % 251); };
  ImageDoc& image = NewImage(kModeGray, kRows, kColumns, false, pixel);
  const std::vector<uint8_t> original = Plane(image, 0);
  EXPECT_EQ(Offset(image, kOffsetWrapAround, kColumns, 0), original);  // a whole turn
  // One column left, the first column reappearing at the right.
  std::vector<uint8_t> rolled(original.size());
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      rolled[size_t(r * kColumns + c)] = original[size_t(r * kColumns + (c + 1) % kColumns)];
  EXPECT_EQ(Offset(image, kOffsetWrapAround, -1, 0), rolled);
  // Beyond the width, Set to Background leaves only the background.
  host::FilterRunOptions white;
  white.backColor[0] = 77;
  EXPECT_EQ(Offset(image, kOffsetBackground, kColumns + 5, 0, white), std::vector<uint8_t>(original.size(), 77));
}

TEST_F(OffsetTest, RepeatedEdgesAreTheWholeImagesEvenInASelection) {
  ImageDoc& image = NewImage(kModeGray, 6, 6, false, [](int, int r, int c) { return uint8_t(10 * r + c); });
  host::FilterRunOptions inside;
  inside.area = {2, 2, 4, 4};
  const std::vector<uint8_t> out = Offset(image, kOffsetRepeatEdges, 0, 3, inside);
  // The area's pixels come from three rows up: row -1 and -2, above the image, repeat row 0.
  EXPECT_EQ(out[size_t(2 * 6 + 2)], 2);
  EXPECT_EQ(out[size_t(3 * 6 + 3)], 3);
  EXPECT_EQ(out[size_t(1 * 6 + 1)], 11);  // outside the area nothing moved
}

TEST_F(OffsetTest, PlanesAboveTheFourthAreFilledWith255) {
  ImageDoc& image = NewImage(kModeCMYK, 4, 4, true, [](int, int, int) { return uint8_t(5); });  // five planes
  SetOffset(filters(), kOffsetBackground, 2, 0);
  host::FilterRunOptions options;
  options.backColor[3] = 0;
  ASSERT_EQ(Run(16540, image, options).result, 0);
  const std::vector<uint8_t> k = Plane(image, 3), alpha = Plane(image, 4);
  EXPECT_EQ(k[0], 0);
  EXPECT_EQ(alpha[0], 255);
  EXPECT_EQ(alpha[2], 5);
}

TEST_F(OffsetTest, BitmapsMoveBitByBitInWideTiles) {
  // 1100 columns: two tiles of 1024 columns across.
  ImageDoc& image = NewImage(kModeBitmap, 3, 1100, false,
                             [](int, int r, int c) { return uint8_t(r == 0 && (c == 0 || c == 9) ? 1 : 0); });
  SetOffset(filters(), kOffsetWrapAround, -1, 0);
  const host::FilterRunResult run = Run(16540, image);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(Count(run, kFilterSelectorContinue), 2);
  std::vector<uint8_t> expected(3 * 1100, 0);
  expected[8] = expected[1099] = 1;  // columns 9 and 0 one to the left: the first column reappears at the right
  EXPECT_EQ(Plane(image, 0), expected);
}

TEST_F(OffsetTest, DescriptorKeysInAnotherOrderChangeNothing) {
  ImageDoc& image = NewImage(kModeGray, 4, 4, false, Noise);
  const std::vector<uint8_t> original = Plane(image, 0);
  SetOffset(filters(), kOffsetWrapAround, 0, 0);
  ActionService& actions = *host().services().action;
  ActionWriter* writer = actions.NewWriter();
  actions.PutInteger(writer, FourCC("offv"), 1);
  actions.PutInteger(writer, FourCC("offh"), 1);
  actions.PutInteger(writer, FourCC("unda"), 2);
  ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(actions.CloseWriter(0, writer, &descriptor), 0);
  host::FilterRunOptions options;
  options.descriptor = descriptor;
  ASSERT_EQ(Run(16540, image, options).result, 0);
  EXPECT_EQ(Plane(image, 0), original);
  actions.DisposeDescriptor(descriptor);
}

}  // namespace
}  // namespace lm::pixelfx

namespace lm::pixelfx {
namespace {

TEST_F(OffsetTest, ItsActionDescriptorNamesTheModeAndRefusesOtherKeys) {
  ActionService& actions = *host().services().action;
  auto descriptor = [&](std::initializer_list<std::pair<uint32_t, int32_t>> items) {
    ActionWriter* writer = actions.NewWriter();
    for (const auto& [key, value] : items) actions.PutInteger(writer, key, value);
    ActionDescriptor* made = nullptr;
    actions.CloseWriter(0, writer, &made);
    return std::unique_ptr<ActionDescriptor, void (*)(ActionDescriptor*)>(made, actions.DisposeDescriptor);
  };
  std::unique_ptr<ActionDescriptor> out;
  ASSERT_EQ(filters().ConvertDescriptor({kModuleCode, 16540}, *descriptor({{35513, 1}, {35514, -4}, {35515, 9}}), &out),
            0);
  ASSERT_NE(out, nullptr);
  ActionReader* reader = actions.OpenReader(out.get(), nullptr);
  uint32_t key = 0, type = 0, enumerated = 0;
  ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
  EXPECT_EQ(key, 35598u);
  ASSERT_EQ(actions.ReadEnumerated(reader, &enumerated), 0);
  EXPECT_EQ(enumerated, 35600u);  // Repeat Edge Pixels
  actions.CloseReader(0, reader);
  EXPECT_EQ(filters().ConvertDescriptor({kModuleCode, 16540}, *descriptor({{35513, 1}, {4242, 0}}), &out), -1);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace lm::pixelfx
