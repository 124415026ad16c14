// Spherize, Twirl and Ripple: the settings that leave the image as it is,
// the pixels each leaves alone, the values they refuse; every filter of the
// group on one pixel and on one-pixel strips.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filter_settings.h"
#include "pixelfx_fixture.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kSpherize = 16430, kTwirl = 17247, kRipple = 18247;

uint8_t DistortSpeckle(int p, int r, int c) { return uint8_t((p * 37 + r * 29 + c * 17 + r * c * 11) % 256); }

class DistortTest : public PixelfxTest {
 protected:
  DistortTest() {
    for (const int32_t id : {kSpherize, kTwirl, kRipple}) {
      ImageDoc& first = NewImage(kModeGray, 2, 2, false, DistortSpeckle);
      EXPECT_EQ(Run(id, first).result, 0);  // the settings blocks exist from now on
    }
  }
  int16_t SetSpherize(int16_t amount, uint8_t vignette, uint8_t antiAlias, int32_t projection) {
    uint8_t block[12] = {};
    std::memcpy(block + 4, &amount, 2);
    block[6] = vignette;
    block[7] = antiAlias;
    std::memcpy(block + 8, &projection, 4);
    return filters().SetParameterBlock({kModuleCode, kSpherize}, block, 12);
  }
  int16_t SetTwirl(double angle, uint8_t antiAlias) {
    uint8_t block[24] = {};
    std::memcpy(block + 8, &angle, 8);
    block[16] = antiAlias;
    return filters().SetParameterBlock({kModuleCode, kTwirl}, block, 24);
  }
  int16_t SetRipple(double spin, int16_t frequency, double decay, uint8_t bullseye, uint8_t modifiers,
                    uint8_t corners) {
    uint8_t block[32] = {};
    std::memcpy(block, &spin, 8);
    std::memcpy(block + 8, &frequency, 2);
    std::memcpy(block + 16, &decay, 8);
    block[24] = bullseye;
    block[26] = modifiers;
    block[27] = corners;
    return filters().SetParameterBlock({kModuleCode, kRipple}, block, 32);
  }
  // The image of `rows` x `columns` before and after the filter.
  std::pair<std::vector<uint8_t>, std::vector<uint8_t>> BeforeAfter(int32_t id, int32_t rows, int32_t columns,
                                                                    host::FilterRunOptions options = {}) {
    ImageDoc& image = NewImage(kModeGray, rows, columns, false, DistortSpeckle);
    std::vector<uint8_t> before = Plane(image, 0);
    EXPECT_EQ(Run(id, image, options).result, 0);
    return {before, Plane(image, 0)};
  }
};

TEST_F(DistortTest, SpherizeAtAmountOneWithoutAntiAliasIsTheIdentity) {
  for (const int32_t projection : {0, 1, 2}) {
    ASSERT_EQ(SetSpherize(1, 0, 0, projection), 0);
    const auto [before, after] = BeforeAfter(kSpherize, 41, 67);
    EXPECT_EQ(after, before) << projection;
  }
}

TEST_F(DistortTest, SphericalVignettePaintsOutsideTheEllipseWithTheBackground) {
  // 40 x 61: radii 30 and 20 about (20, 30).
  host::FilterRunOptions options;
  options.backColor[0] = 7;
  for (const uint8_t vignette : {1, 0}) {
    ASSERT_EQ(SetSpherize(7, vignette, 0, 0), 0);
    const auto [before, after] = BeforeAfter(kSpherize, 40, 61, options);
    int outside = 0;
    for (int r = 0; r < 40; ++r) {
      for (int c = 0; c < 61; ++c) {
        const double x = c - 30, y = r - 20;
        if (y * y <= 400 - 400 * x * x / 900 + 0.5) continue;
        ++outside;
        const size_t at = size_t(r * 61 + c);
        EXPECT_EQ(after[at], vignette ? 7 : before[at]) << r << " " << c;
      }
    }
    EXPECT_GT(outside, 400);
    EXPECT_NE(after, before);
  }
}

TEST_F(DistortTest, HorizontalSpherizeMovesPixelsOnlyAlongRows) {
  ASSERT_EQ(SetSpherize(10, 0, 0, 1), 0);
  const auto [before, after] = BeforeAfter(kSpherize, 30, 81);
  EXPECT_NE(after, before);
  for (int r = 0; r < 30; ++r) {
    const std::vector<uint8_t> row(before.begin() + r * 81, before.begin() + (r + 1) * 81);
    for (int c = 0; c < 81; ++c) EXPECT_THAT(row, ::testing::Contains(after[size_t(r * 81 + c)])) << r << " " << c;
  }
}

TEST_F(DistortTest, SpherizeOfAnOddWidthCentresOnTheMiddleColumn) {
  // 21 wide: a = 10, centre column 10; the centre row's middle pixel stays,
  // and the picture of a left-right symmetric image stays symmetric.
  ASSERT_EQ(SetSpherize(9, 0, 0, 0), 0);
  ImageDoc& image =
      NewImage(kModeGray, 15, 21, false, [](int, int r, int c) { return uint8_t(r * 9 + std::abs(c - 10) * 11); });
  const std::vector<uint8_t> before = Plane(image, 0);
  ASSERT_EQ(Run(kSpherize, image).result, 0);
  const std::vector<uint8_t> after = Plane(image, 0);
  EXPECT_NE(after, before);
  EXPECT_EQ(after[7 * 21 + 10], before[7 * 21 + 10]);
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 10; ++c) EXPECT_EQ(after[size_t(r * 21 + c)], after[size_t(r * 21 + 20 - c)]) << r << " " << c;
}

TEST_F(DistortTest, ARectangleOnePixelWideOrHighIsLeftAsItIs) {
  ASSERT_EQ(SetSpherize(7, 1, 1, 0), 0);
  for (const auto& [rows, columns] : {std::pair{1, 50}, std::pair{50, 1}}) {
    const auto [before, after] = BeforeAfter(kSpherize, rows, columns);
    EXPECT_EQ(after, before) << rows << " x " << columns;
  }
}

TEST_F(DistortTest, TwirlAngleZeroAndPixelsOnTheRimAreUnchanged) {
  ASSERT_EQ(SetTwirl(0, 1), 0);
  const auto [before, after] = BeforeAfter(kTwirl, 33, 47);
  EXPECT_EQ(after, before);
  // 1.5 degrees: only where (1 - d) x 1.5 reaches a whole degree (d <= 1/3)
  // is anything turned; the rest of the ellipse and the corners stay.
  for (const double angle : {1.5, 300.0}) {
    ASSERT_EQ(SetTwirl(angle, 0), 0);
    const auto [was, now] = BeforeAfter(kTwirl, 40, 60);  // centre (20, 30)
    if (angle > 100) {
      EXPECT_NE(now, was);
    }
    for (int r = 0; r < 40; ++r) {
      for (int c = 0; c < 60; ++c) {
        const double d = std::pow((c - 30) / 30.0, 2) + std::pow((r - 20) / 20.0, 2);
        if (d >= 1 || std::trunc((1 - d) * angle) == 0) {
          EXPECT_EQ(now[size_t(r * 60 + c)], was[size_t(r * 60 + c)]) << angle << ": " << r << " " << c;
        }
      }
    }
  }
}

TEST_F(DistortTest, Twirl360TurnsTheHalfWayRingBy270Degrees) {
  // 79 x 79: centre (40, 40); 20 columns right or left of it d = 1/4 and
  // the turn is (1 - 1/4) x 360 = 270 degrees. In an image whose value is
  // 3 x row + column, the pixel right of the centre takes the one below it,
  // the one left of it the one above; the centre stays.
  ASSERT_EQ(SetTwirl(360, 0), 0);
  ImageDoc& image = NewImage(kModeGray, 79, 79, false, [](int, int r, int c) { return uint8_t(r * 3 + c); });
  ASSERT_EQ(Run(kTwirl, image).result, 0);
  const std::vector<uint8_t> out = Plane(image, 0);
  EXPECT_EQ(out[40 * 79 + 60], uint8_t(60 * 3 + 40));
  EXPECT_EQ(out[40 * 79 + 20], uint8_t(20 * 3 + 40));
  EXPECT_EQ(out[40 * 79 + 40], uint8_t(40 * 3 + 40));
}

TEST_F(DistortTest, RippleSpinOrFrequencyZeroIsTheIdentity) {
  for (const auto& [spin, frequency] : {std::pair{0.0, 3}, std::pair{90.0, 0}}) {
    ASSERT_EQ(SetRipple(spin, int16_t(frequency), 0, 0, 0, 0), 0);
    const auto [before, after] = BeforeAfter(kRipple, 37, 53);
    EXPECT_EQ(after, before) << spin << " " << frequency;
  }
}

TEST_F(DistortTest, RippleWithoutCornersLeavesPixelsOutsideTheCircle) {
  // 40 x 70: the circle of radius 20 about (20, 35).
  ASSERT_EQ(SetRipple(90, 5, 0, 0, 0, 0), 0);
  const auto [before, after] = BeforeAfter(kRipple, 40, 70);
  int turned = 0;
  for (int r = 0; r < 40; ++r) {
    for (int c = 0; c < 70; ++c) {
      const size_t at = size_t(r * 70 + c);
      if (std::hypot(r - 20, c - 35) > 20) {
        EXPECT_EQ(after[at], before[at]) << r << " " << c;
      } else {
        turned += after[at] != before[at];
      }
    }
  }
  EXPECT_GT(turned, 300);
  // With the corners every ring turns, those outside too.
  ASSERT_EQ(SetRipple(90, 5, 0, 0, 0, 1), 0);
  const auto [was, now] = BeforeAfter(kRipple, 40, 70);
  int outsideTurned = 0;
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 70; ++c)
      outsideTurned += std::hypot(r - 20, c - 35) > 20 && now[size_t(r * 70 + c)] != was[size_t(r * 70 + c)];
  EXPECT_GT(outsideTurned, 100);
}

TEST_F(DistortTest, RippleBullseyeLeavesTheRingsOfNegativeAngles) {
  // Decay 1 brings the phase to 0 at the circle; with the bullseye only the
  // rings where sin((1 - r / half) k r) > 0 turn.
  ASSERT_EQ(SetRipple(90, 4, 1.0, 1, 1, 0), 0);
  const auto [before, after] = BeforeAfter(kRipple, 61, 61);  // centre (30, 30), half 30
  const double k = 4 * 2 * M_PI / (std::hypot(61, 61) / 2);
  int negativeRings = 0;
  for (int r = 0; r < 61; ++r) {
    for (int c = 0; c < 61; ++c) {
      const double radius = std::hypot(r - 30, c - 30);
      if (radius > 30 || std::sin((1 - radius / 30) * k * radius) >= 0) continue;
      ++negativeRings;
      EXPECT_EQ(after[size_t(r * 61 + c)], before[size_t(r * 61 + c)]) << r << " " << c;
    }
  }
  EXPECT_GT(negativeRings, 500);
  EXPECT_NE(after, before);
}

TEST_F(DistortTest, OutOfRangeValuesAreRefused) {
  // Selector 28: the block is ignored.
  ASSERT_EQ(SetSpherize(4, 0, 1, 2), 0);
  const auto* spherize = static_cast<const int16_t*>(filters().Parameters({kModuleCode, kSpherize}));
  for (const auto& [amount, projection] : {std::pair{11, 0}, std::pair{0, 0}, std::pair{5, 4}}) {
    EXPECT_EQ(SetSpherize(int16_t(amount), 0, 1, projection), 0);
    EXPECT_EQ(spherize[2], 4) << amount << " " << projection;
  }
  ASSERT_EQ(SetTwirl(45, 1), 0);
  EXPECT_EQ(SetTwirl(1000, 1), 0);
  EXPECT_EQ(*static_cast<const double*>(filters().Parameters({kModuleCode, kTwirl})), 45);
  ASSERT_EQ(SetRipple(50, 3, 0.5, 0, 0, 0), 0);
  EXPECT_EQ(SetRipple(50, 51, 0.5, 0, 0, 0), 0);
  EXPECT_EQ(SetRipple(101, 3, 0.5, 0, 0, 0), 0);
  EXPECT_EQ(SetRipple(50, 3, 1.5, 0, 0, 0), 0);
  EXPECT_EQ(*static_cast<const double*>(filters().Parameters({kModuleCode, kRipple})), 50);
  EXPECT_EQ(static_cast<const int16_t*>(filters().Parameters({kModuleCode, kRipple}))[4], 3);
  // A descriptor of the right keys and types with an amount of 12: -1, and
  // the settings as they were.
  ActionService& actions = *host().services().action;
  ActionWriter* writer = actions.NewWriter();
  for (uint32_t key = 35535; key <= 35548; ++key) {
    if (key >= 35539 && key <= 35541) {
      actions.PutBoolean(writer, key, 0);
    } else {
      actions.PutInteger(writer, key, key == 35537 ? 12 : 0);
    }
  }
  ActionDescriptor* made = nullptr;
  actions.CloseWriter(0, writer, &made);
  const Descriptor descriptor(made, actions.DisposeDescriptor);
  host::FilterRunOptions options;
  options.descriptor = descriptor.get();
  ImageDoc& image = NewImage(kModeGray, 4, 4, false, DistortSpeckle);
  EXPECT_EQ(Run(kSpherize, image, options).result, kFilterDescriptorFailed);
  EXPECT_EQ(spherize[2], 4);
}

TEST_F(DistortTest, DamagedStoredSettingsGiveTheDefaults) {
  // A block of the right size and version whose values lie out of range:
  // the dialog's run starts from the defaults (amount 7, angle 90, spin 90,
  // eliminate odd) and OK stores them.
  struct Case {
    int32_t id;
    size_t size;
    size_t at;  // the checked field's place
    int32_t width;
    double defaultValue;
  };
  const Case cases[] = {
      {kSpherize, 60, 4, 2, 7}, {kTwirl, 40, 0, 8, 90}, {kRipple, 48, 0, 8, 90}, {16600, 16, 0, 1, 1}};
  host::FilterRunOptions options;
  options.showDialog = true;
  // The settings store is reached through the module's globals.
  ModuleHostProcs = &host().procs();
  ModuleHostGlobals = &host().globals();
  for (const Case& c : cases) {
    std::vector<uint8_t> damaged(c.size, 0xEE);
    ASSERT_EQ(SaveFilterSettings(c.id, 256, damaged.data(), int32_t(c.size)), 0);
    host().ui().script().PressItem(1);
    ImageDoc& image = NewImage(kModeGray, 3, 3, false, DistortSpeckle);
    ASSERT_EQ(Run(c.id, image, options).result, 0) << c.id;
    const auto* block = static_cast<const uint8_t*>(filters().Parameters({kModuleCode, c.id}));
    double value = 0;
    if (c.width == 8) {
      std::memcpy(&value, block + c.at, 8);
    } else if (c.width == 2) {
      int16_t word = 0;
      std::memcpy(&word, block + c.at, 2);
      value = word;
    } else {
      value = block[c.at];
    }
    EXPECT_EQ(value, c.defaultValue) << c.id;
  }
  ModuleHostProcs = nullptr;
  ModuleHostGlobals = nullptr;
}

TEST_F(DistortTest, ActionDescriptorsNameTheProjectionAndTruncateTheAngle) {
  ActionService& actions = *host().services().action;
  auto convert = [&](int32_t id, auto write) {
    ActionWriter* writer = actions.NewWriter();
    write(writer);
    ActionDescriptor* in = nullptr;
    actions.CloseWriter(0, writer, &in);
    std::unique_ptr<ActionDescriptor> out;
    const int16_t status = filters().ConvertDescriptor({kModuleCode, id}, *in, &out);
    actions.DisposeDescriptor(in);
    return std::pair{status, std::move(out)};
  };
  for (const auto& [projection, named] :
       {std::pair{1, 35714u}, std::pair{2, 35715u}, std::pair{3, 35716u}, std::pair{0, 35713u}, std::pair{9, 35713u}}) {
    auto [status, out] = convert(kSpherize, [&](ActionWriter* w) {
      actions.PutInteger(w, 35537, 5);
      actions.PutBoolean(w, 35539, 1);
      actions.PutInteger(w, 35548, projection);
    });
    ASSERT_EQ(status, 0);
    ActionReader* reader = actions.OpenReader(out.get(), nullptr);
    uint32_t key = 0, type = 0, value = 0;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(actions.GetNextKey(reader, &key, &type));
    EXPECT_EQ(type, kTypeEnumerated);
    actions.ReadEnumerated(reader, &value);
    EXPECT_EQ(value, named) << projection;
    actions.CloseReader(0, reader);
  }
  auto [status, out] = convert(kTwirl, [&](ActionWriter* w) { actions.PutDouble(w, 35208, -123.9); });
  ASSERT_EQ(status, 0);
  EXPECT_THAT(Integers(out.get()), ::testing::ElementsAre(-123));
  // A key or type the filter does not know stops the copy with -1.
  auto [wrong, none] = convert(kTwirl, [&](ActionWriter* w) { actions.PutInteger(w, 35208, 5); });
  EXPECT_EQ(wrong, -1);
  EXPECT_EQ(none, nullptr);
}

// Twirl's two other variants scale the turn: at angle 0 the first takes
// (2x - y, 2y + x), the second (x + y, y - x) about the centre, the
// sources clamped to the area.
TEST_F(DistortTest, TwirlVariantsScaleAndTurnBy45Degrees) {
  constexpr int32_t kRows = 9, kColumns = 11, cH = (kColumns + 1) / 2, cV = (kRows + 1) / 2;
  ActionService& actions = *host().services().action;
  for (const int32_t variant : {1, 2}) {
    ActionWriter* writer = actions.NewWriter();
    actions.PutDouble(writer, 35208, 0);
    for (uint32_t key = 35209; key <= 35212; ++key) actions.PutInteger(writer, key, key == 35211 ? variant : 0);
    actions.PutBoolean(writer, 35213, 0);
    ActionDescriptor* made = nullptr;
    actions.CloseWriter(0, writer, &made);
    const Descriptor descriptor(made, actions.DisposeDescriptor);
    host::FilterRunOptions options;
    options.descriptor = descriptor.get();
    ImageDoc& image = NewImage(kModeGray, kRows, kColumns, false, DistortSpeckle);
    const std::vector<uint8_t> before = Plane(image, 0);
    ASSERT_EQ(Run(kTwirl, image, options).result, 0);
    const std::vector<uint8_t> after = Plane(image, 0);
    for (int32_t r = 0; r < kRows; ++r) {
      for (int32_t c = 0; c < kColumns; ++c) {
        const int32_t x = c - cH, y = r - cV;
        int32_t sx = variant == 1 ? 2 * x - y : x + y, sy = variant == 1 ? 2 * y + x : y - x;
        sx = std::clamp(sx + cH, 0, kColumns - 1);
        sy = std::clamp(sy + cV, 0, kRows - 1);
        EXPECT_EQ(after[size_t(r * kColumns + c)], before[size_t(sy * kColumns + sx)])
            << variant << " " << r << " " << c;
      }
    }
  }
}

// A source table that cannot be made ends the run with the host's alert and
// the out-of-memory status, the image as it was and nothing left held.
TEST_F(DistortTest, ASourceTableThatCannotBeMadeEndsTheRunWithTheAlert) {
  ASSERT_EQ(SetSpherize(7, 0, 1, 0), 0);
  ASSERT_EQ(SetTwirl(180, 1), 0);
  for (const int32_t id : {kSpherize, kTwirl, kRipple}) {
    ImageDoc& image = NewImage(kModeGray, 60, 60, false, DistortSpeckle);
    const std::vector<uint8_t> before = Plane(image, 0);
    const uint64_t live = host().memory().liveBytes();
    const size_t alerts = host().alerts().shown().size();
    host().memory().SetLimit(live + 64 * 1024);  // the 60 x 60 sources want more
    const host::FilterRunResult run = Run(id, image);
    host().memory().SetLimit(host::Memory::kDefaultLimit);
    EXPECT_EQ(run.result, -108) << id;
    ASSERT_EQ(host().alerts().shown().size(), alerts + 1) << id;
    EXPECT_EQ(host().alerts().shown().back().error, -108) << id;
    EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("make room for the filter")) << id;
    EXPECT_EQ(host().memory().liveBytes(), live) << id;
    EXPECT_EQ(Plane(image, 0), before) << id;
  }
}

}  // namespace
}  // namespace lm::pixelfx
