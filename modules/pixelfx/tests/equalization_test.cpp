// Color Equalization: its table, its pixels in RGB, CMYK and Lab, its
// dialog's buttons and handle drags, and its settings file.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "equalization.h"
#include "host/files.h"
#include "pixelfx_fixture.h"
#include "sdk/services/file_system_service.h"

namespace lm::pixelfx {
namespace {

// Every hue, saturation and lightness across the image; row 0 grey.
uint8_t EqualizerColours(int p, int r, int c) {
  if (r == 0) return uint8_t(c * 8);
  const int base = (r * 37 + c * 11) % 256;
  return uint8_t((base + p * (40 + r * 3)) % 256);
}

class EqualizationTest : public PixelfxTest {
 protected:
  host::UserScript& user() { return host().ui().script(); }
  host::FilterRunResult RunDialog(ImageDoc& image) {
    host::FilterRunOptions options;
    options.showDialog = true;
    return Run(kEqualizationPiplId, image, options);
  }
  EqualizationSettings& Settings() {
    return *static_cast<EqualizationSettings*>(
        const_cast<void*>(filters().Parameters({kModuleCode, kEqualizationPiplId})));
  }
  std::vector<int> Values() {
    std::vector<int> values;
    for (const EqualizerPoint& p : Settings().points) values.push_back(p.value);
    return values;
  }
  static host::UserAction Pointer(int kind, double x, double y) {
    host::UserAction action(host::UserAction::Kind::kItemPointer, 100);
    action.value = kind;
    action.point[0] = x;
    action.point[1] = y;
    return action;
  }
  std::string Path(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }
};

TEST(EqualizerTable, FollowsItsPoints) {
  EqualizationSettings s{};
  ResetEqualizerPoints(s);
  BuildEqualizerTable(s);
  EXPECT_TRUE(std::all_of(std::begin(s.hueTable), std::end(s.hueTable), [](int16_t v) { return v == 0; }));
  for (EqualizerPoint& p : s.points) p.value = 100;
  BuildEqualizerTable(s);
  EXPECT_TRUE(std::all_of(std::begin(s.hueTable), std::end(s.hueTable), [](int16_t v) { return v == 100; }));
  // One point raised: the smooth curve passes it and overshoots between.
  ResetEqualizerPoints(s);
  s.points[3].value = 100;
  BuildEqualizerTable(s);
  EXPECT_EQ(s.hueTable[90], 100);
  EXPECT_NEAR(s.hueTable[75], 60, 3);
  EXPECT_NEAR(s.hueTable[105], 60, 3);
  EXPECT_NEAR(s.hueTable[45], -12, 3);
  EXPECT_NEAR(s.hueTable[135], -12, 3);
}

TEST_F(EqualizationTest, NormalPointsChangeNothingAndGreyStays) {
  for (int16_t mode : {kModeRGB, kModeLab, kModeCMYK}) {
    ImageDoc& image = NewImage(mode, 16, 32, false, EqualizerColours);
    std::vector<std::vector<uint8_t>> before;
    for (int p = 0; p < image.channelCount; ++p) before.push_back(Plane(image, p));
    ASSERT_EQ(Run(kEqualizationPiplId, image).result, 0);
    for (int p = 0; p < image.channelCount; ++p) EXPECT_EQ(Plane(image, p), before[size_t(p)]) << mode << " " << p;
  }
}

TEST_F(EqualizationTest, SaturateAndDesaturate) {
  ImageDoc& image = NewImage(kModeRGB, 16, 32, false, EqualizerColours);
  // 25 presses stop at 100.
  for (int i = 0; i < 25; ++i) user().PressItem(102);
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Values(), std::vector<int>(13, 100));

  ImageDoc& grey = NewImage(kModeRGB, 16, 32, false, EqualizerColours);
  const std::vector<uint8_t> r = Plane(grey, 0), g = Plane(grey, 1), b = Plane(grey, 2);
  user().PressItem(102).HoldModifiers(kModifierAlt).PressItem(103).HoldModifiers(0).PressItem(1);
  ASSERT_EQ(RunDialog(grey).result, 0);
  EXPECT_EQ(Values(), std::vector<int>(13, -100));
  // Every pixel of saturation 252 or less becomes its lightness.
  const std::vector<uint8_t> r2 = Plane(grey, 0), g2 = Plane(grey, 1), b2 = Plane(grey, 2);
  int checked = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    const int max = std::max({r[i], g[i], b[i]}), min = std::min({r[i], g[i], b[i]}), l = (max + min) / 2;
    const int d = max - min;
    const int s = d == 0 ? 0 : l < 128 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
    if (s > 252) continue;
    ASSERT_EQ(r2[i], d == 0 ? r[i] : l) << i;
    EXPECT_EQ(g2[i], r2[i]) << i;
    EXPECT_EQ(b2[i], r2[i]) << i;
    ++checked;
  }
  EXPECT_GT(checked, 400);
}

TEST_F(EqualizationTest, CmykKeepsBlackAndLabKeepsItsEnds) {
  ImageDoc& cmyk = NewImage(kModeCMYK, 16, 32, false, EqualizerColours);
  const std::vector<uint8_t> k = Plane(cmyk, 3), c = Plane(cmyk, 0);
  user().HoldModifiers(kModifierAlt).PressItem(102).HoldModifiers(0).PressItem(1);
  ASSERT_EQ(RunDialog(cmyk).result, 0);
  EXPECT_EQ(Plane(cmyk, 3), k);
  EXPECT_NE(Plane(cmyk, 0), c);

  ImageDoc& lab = NewImage(kModeLab, 16, 32, false, [](int p, int r, int col) {
    return p == 0 ? uint8_t(r < 8 ? 0 : 255) : EqualizerColours(p, r + 1, col);
  });
  std::vector<std::vector<uint8_t>> before;
  for (int p = 0; p < 3; ++p) before.push_back(Plane(lab, p));
  user().HoldModifiers(kModifierAlt).PressItem(102).HoldModifiers(0).PressItem(1);
  ASSERT_EQ(RunDialog(lab).result, 0);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Plane(lab, p), before[size_t(p)]) << p;
}

TEST_F(EqualizationTest, HandlesDragAndHueEndsMoveTogether) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, EqualizerColours);
  // Item 100 is 202 x 122: hue h lies at 1 + h x 199 / 360, value v at 4 + (100 - v) x 114 / 200.
  auto x = [](int hue) { return 1 + hue * 199 / 360; };
  auto y = [](int value) { return 4 + (100 - value) * 114 / 200; };
  user().Queue(Pointer(0, x(0), y(0))).Queue(Pointer(1, x(0), y(50))).Queue(Pointer(2, x(0), y(50)));
  user().Queue(Pointer(0, x(100), y(0))).Queue(Pointer(1, x(100), y(-60))).Queue(Pointer(2, x(100), y(-60)));
  user().PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  const std::vector<int> values = Values();
  EXPECT_NEAR(values[0], 50, 2);
  EXPECT_EQ(values[12], values[0]);
  EXPECT_NEAR(values[3], -60, 2);
  EXPECT_EQ(values[1], 0);
}

TEST_F(EqualizationTest, SettingsFileRoundTripsAndBadFilesAreRefused) {
  ImageDoc& image = NewImage(kModeRGB, 8, 8, false, EqualizerColours);
  const std::string saved = Path("saved.equ");
  std::filesystem::remove(saved);
  host().files().AnswerFileDialog(saved);
  user().PressItem(102).PressItem(102).PressItem(1002).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  std::ifstream in(saved, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), kEqualizationFileBytes);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2 + 4 * 3 + 1], 90);  // hue of point 3
  EXPECT_EQ(bytes[4 + 4 * 3 + 1], 10);  // its value

  // Loaded in a new run (whose points start at 0), then the bad ones.
  host().files().AnswerFileDialog(saved);
  user().PressItem(1001).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Values(), std::vector<int>(13, 10));
  auto variant = [&](const char* name, size_t at, int value, size_t size) {
    std::vector<uint8_t> changed = bytes;
    changed.resize(size);
    if (at < size) changed[at] = uint8_t(value);
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(changed.data()), std::streamsize(size));
    return path;
  };
  const std::string bad[] = {variant("version2.equ", 1, 2, 54), variant("short.equ", 99, 0, 40),
                             variant("hue.equ", 2, 0x7F, 54), variant("long.equ", 99, 0, 80)};
  for (const std::string& path : bad) {
    const size_t alerts = host().alerts().shown().size();
    host().files().AnswerFileDialog(saved);
    host().files().AnswerFileDialog(path);
    user().PressItem(1001).PressItem(1001).PressItem(1);
    ASSERT_EQ(RunDialog(image).result, 0);
    EXPECT_EQ(host().alerts().shown().size(), alerts + 1) << path;
    EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("load the color equalization settings"));
    EXPECT_EQ(Values(), std::vector<int>(13, 10)) << path;
  }
  // A file that cannot be made is reported.
  const std::string blocked = Path("blocked-equ");
  std::filesystem::create_directories(blocked);
  const size_t alerts = host().alerts().shown().size();
  host().files().AnswerFileDialog(blocked + "/none/x.equ");
  user().PressItem(1002).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("save the color equalization settings"));
}

}  // namespace
}  // namespace lm::pixelfx
