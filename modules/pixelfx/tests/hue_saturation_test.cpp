// Hue/Saturation on images of the stand-in host: its integer HSL cases,
// the band weights, greys, Colorize, the dialog's scales, the ".AHU" file
// and its bad input, and the descriptor's refusals.
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "host/files.h"
#include "hue_saturation.h"
#include "pixelfx_fixture.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kHueSat = 17100;
using Pixel = std::array<int, 3>;

// The 26 descriptor items: colorize, band, the 21 shifts, the colorize hue, saturation, lightness.
struct HueValues {
  int32_t colorize = 0, band = 0;
  std::array<int32_t, 21> shifts{};
  int32_t colorizeHue = 0, colorizeSaturation = 255, colorizeLightness = 0;
  HueValues& Shift(int band, int hue, int saturation = 0, int lightness = 0) {
    shifts[size_t(3 * band)] = hue;
    shifts[size_t(3 * band + 1)] = saturation;
    shifts[size_t(3 * band + 2)] = lightness;
    return *this;
  }
};

class HueSaturationTest : public PixelfxTest {
 protected:
  host::UserScript& user() { return host().ui().script(); }
  static std::vector<std::pair<uint32_t, int32_t>> ItemsOf(const HueValues& v) {
    std::vector<std::pair<uint32_t, int32_t>> items{{35349, v.colorize}, {35350, v.band}};
    for (uint32_t i = 0; i < 21; ++i) items.push_back({35351 + i, v.shifts[i]});
    items.push_back({35372, v.colorizeHue});
    items.push_back({35373, v.colorizeSaturation});
    items.push_back({35374, v.colorizeLightness});
    return items;
  }
  ImageDoc& Pixels(const std::vector<Pixel>& pixels, int16_t mode = kModeRGB) {
    return NewImage(mode, 1, int32_t(pixels.size()), false,
                    [pixels](int p, int, int c) { return uint8_t(pixels[size_t(c)][size_t(p)]); });
  }
  static std::vector<Pixel> Read(const ImageDoc& image) {
    std::vector<Pixel> out(size_t(image.width));
    for (int p = 0; p < 3; ++p) {
      const std::vector<uint8_t> plane = Plane(image, p);
      for (size_t i = 0; i < out.size(); ++i) out[i][size_t(p)] = plane[i];
    }
    return out;
  }
  std::vector<Pixel> Adjusted(const std::vector<Pixel>& pixels, const HueValues& v, int16_t mode = kModeRGB) {
    ImageDoc& image = Pixels(pixels, mode);
    EXPECT_EQ(RunWith(kHueSat, image, ItemsOf(v)).result, 0);
    return Read(image);
  }
  host::FilterRunResult RunDialog(ImageDoc& image) {
    host::FilterRunOptions options;
    options.showDialog = true;
    return Run(kHueSat, image, options);
  }
  std::string Path(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }
  int16_t LoadBySelector(const std::string& path) {
    FileSpec spec = 0;
    host().services().fileSystem->NewFileSpecFromPath(path.c_str(), &spec);
    return int16_t(filters().SetParameterBlock({kModuleCode, kHueSat}, &spec, 4));
  }
  const HueSaturationSettings& Settings() {
    return *static_cast<const HueSaturationSettings*>(filters().Parameters({kModuleCode, kHueSat}));
  }
};

TEST_F(HueSaturationTest, TheIntegerHslCasesOfEachSetting) {
  struct Case {
    const char* name;
    HueValues values;
    std::vector<Pixel> in, out;
    int16_t mode = kModeRGB;
  };
  const Pixel red{255, 0, 0}, orange{255, 128, 0}, yellow{255, 255, 0}, grey{100, 100, 100};
  const Case cases[] = {
      {"all zero keeps every pixel",
       {},
       {red, {0, 255, 0}, {128, 64, 32}, grey},
       {red, {0, 255, 0}, {128, 64, 32}, grey}},
      {"master +120", HueValues{}.Shift(0, 120), {red}, {{0, 254, 0}}},
      // Hue 30 lies half way between the Reds and the Yellows: +20 + +10.
      {"hue 30 takes half of each band", HueValues{}.Shift(1, 40).Shift(2, 20), {orange}, {{254, 254, 0}}},
      {"hue 0 takes the whole Reds shift", HueValues{}.Shift(1, 40), {red}, {{254, 169, 0}}},
      {"the Reds do not reach hue 60", HueValues{}.Shift(1, 40), {yellow}, {yellow}},
      {"greys ignore bands and the master hue and saturation",
       HueValues{}.Shift(0, 90, -255).Shift(1, 60, 200, 200),
       {grey, {0, 0, 0}},
       {grey, {0, 0, 0}}},
      {"greys move with the master lightness", HueValues{}.Shift(0, 0, 0, 51), {grey}, {{151, 151, 151}}},
      {"lightness +255 whitens", HueValues{}.Shift(0, 0, 0, 255), {red, grey}, {{255, 255, 255}, {255, 255, 255}}},
      {"saturation -255 greys at the own lightness", HueValues{}.Shift(0, 0, -255), {orange}, {{127, 127, 127}}},
      {"colorize keeps black and white",
       HueValues{1, 0, {}, 120, 255, 0},
       {{0, 0, 0}, {255, 255, 255}},
       {{0, 0, 0}, {255, 255, 255}}},
      // Lab's Yellows lie at hue 90 (b > 128) and fall off over 90 degrees:
      // +90 turns that yellow to hue 180 (a < 128), and the magenta at hue 0,
      // which nothing shifts, stays as it is.
      {"Lab Yellows +90",
       HueValues{}.Shift(2, 90),
       {{150, 128, 228}, {150, 228, 128}},
       {{150, 29, 128}, {150, 228, 128}},
       kModeLab},
  };
  for (const Case& c : cases) EXPECT_EQ(Adjusted(c.in, c.values, c.mode), c.out) << c.name;
  EXPECT_TRUE(host().ui().shownDialogs().empty()) << "a run that plays a descriptor shows no dialog";
}

TEST_F(HueSaturationTest, DialogLightnessTypedAtMinus100StoresMinus254) {
  ImageDoc& image = Pixels({{255, 255, 255}, {255, 0, 0}});
  user().SetValue(221, -100).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_EQ(Settings().bands[0].lightness, -254);
  EXPECT_EQ(Read(image)[0], (Pixel{1, 1, 1}));
  // The slider's left end is -255: black.
  ImageDoc& dark = Pixels({{255, 255, 255}});
  user().SetValue(220, 0.0).PressItem(1);
  ASSERT_EQ(RunDialog(dark).result, 0);
  EXPECT_EQ(Read(dark)[0], (Pixel{0, 0, 0}));
  // +100 % typed whitens; a band's hue field takes +-60.
  ImageDoc& light = Pixels({{10, 200, 30}});
  user().SetValue(221, 100).SetValue(101, 1).SetValue(201, 60).PressItem(1);
  ASSERT_EQ(RunDialog(light).result, 0);
  EXPECT_EQ(Read(light)[0], (Pixel{255, 255, 255}));
  EXPECT_EQ(Settings().bands[1].hue, 60);
  // 90 typed there is refused, not brought to 60 in silence.
  ImageDoc& beyond = Pixels({{10, 200, 30}});
  user().SetValue(101, 1).SetValue(201, 90).PressItem(1);
  EXPECT_NE(RunDialog(beyond).result, 0);
  EXPECT_EQ(Read(beyond)[0], (Pixel{10, 200, 30}));
}

TEST_F(HueSaturationTest, AhuFilesRoundTripAndBadOnesChangeNothingWithOneAlert) {
  ImageDoc& image = Pixels({{200, 100, 0}});
  const std::string saved = Path("huesat-saved.ahu");
  std::filesystem::remove(saved);
  // Colorize on at saturation 255, a hue of 90, then Save.
  user().SetValue(300, 1).SetValue(201, 90);
  host().files().AnswerFileDialog(saved);
  user().PressItem(1002).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  ASSERT_EQ(std::filesystem::file_size(saved), 52u);
  ASSERT_EQ(LoadBySelector(saved), 0);
  EXPECT_EQ(Settings().colorize, 1u);
  EXPECT_EQ(Settings().colorizeHue, 90);
  EXPECT_EQ(Settings().colorizeSaturation, 254) << "512, not 510, both ways";

  std::ifstream in(saved, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Bad {
    const char* name;
    std::string bytes;
  };
  std::string version2 = good, outOfRange = good;
  version2[1] = 2;
  outOfRange[10] = 0, outOfRange[11] = 101;  // the master hue
  for (const Bad& b : {Bad{"version 2", version2}, Bad{"short", good.substr(0, 30)}, Bad{"101", outOfRange}}) {
    const std::string path = Path("huesat-bad.ahu");
    std::ofstream(path, std::ios::binary).write(b.bytes.data(), std::streamsize(b.bytes.size()));
    const HueSaturationSettings before = Settings();
    EXPECT_NE(LoadBySelector(path), 0) << b.name;
    EXPECT_EQ(std::memcmp(&Settings(), &before, sizeof before), 0) << b.name;
    // In the dialog: one alert naming the operation, the settings as they were.
    const size_t alerts = host().alerts().shown().size();
    ImageDoc& other = Pixels({{200, 100, 0}});
    host().files().AnswerFileDialog(path);
    user().SetValue(201, 30).PressItem(1001).PressItem(1);
    ASSERT_EQ(RunDialog(other).result, 0);
    ASSERT_EQ(host().alerts().shown().size(), alerts + 1) << b.name;
    EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("load the hue/saturation settings"));
    EXPECT_EQ(Settings().bands[0].hue, 30) << b.name;
  }
  // Selector 28's block is the 4-byte file reference; another size is ignored.
  const uint8_t eight[8] = {};
  EXPECT_EQ(filters().SetParameterBlock({kModuleCode, kHueSat}, eight, 8), 0);
}

TEST_F(HueSaturationTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  ImageDoc& image = Pixels({{1, 2, 3}});
  const std::string blocked = Path("huesat-folder.ahu");
  std::filesystem::create_directories(blocked);
  host().files().AnswerFileDialog(blocked);
  user().PressItem(1002).PressItem(1);
  ASSERT_EQ(RunDialog(image).result, 0);
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  ASSERT_FALSE(host().alerts().shown().empty());
  EXPECT_THAT(host().alerts().shown().back().message, ::testing::HasSubstr("save the hue/saturation settings"));
  std::filesystem::remove_all(blocked);
}

TEST_F(HueSaturationTest, BadDescriptorsChangeNothingAndHslIsRefused) {
  const std::vector<Pixel> in{{255, 0, 0}};
  std::vector<std::pair<uint32_t, int32_t>> outOfRange = ItemsOf(HueValues{}.Shift(1, 61));
  std::vector<std::pair<uint32_t, int32_t>> missing = ItemsOf(HueValues{}.Shift(0, 120));
  missing.pop_back();
  std::vector<std::pair<uint32_t, int32_t>> reordered = ItemsOf(HueValues{}.Shift(0, 120));
  std::swap(reordered[0], reordered[1]);
  for (const auto& items : {outOfRange, missing, reordered}) {
    ImageDoc& image = Pixels(in);
    ASSERT_EQ(RunWith(kHueSat, image, items).result, 0);
    EXPECT_EQ(Read(image)[0], (Pixel{255, 0, 0})) << "the all-zero result";
  }
  ImageDoc& hsl = NewImage(kModeHSL, 3, 3, false, [](int p, int, int) { return uint8_t(40 * p); });
  EXPECT_EQ(RunWith(kHueSat, hsl, ItemsOf(HueValues{})).result, kFilterBadMode);
}

TEST_F(HueSaturationTest, ConvertedDescriptorShowsPercentages) {
  const Descriptor in = Items(ItemsOf(HueValues{1, 2, {}, -90, 255, 51}.Shift(0, 30, 255, -255)));
  std::unique_ptr<ActionDescriptor> out;
  ASSERT_EQ(filters().ConvertDescriptor({kModuleCode, kHueSat}, *in, &out), 0);
  const std::vector<int32_t> values = Integers(out.get());
  ASSERT_EQ(values.size(), 26u);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], 30);
  EXPECT_EQ(values[3], 100);
  EXPECT_EQ(values[4], -100);
  EXPECT_EQ(values[23], -90);
  EXPECT_EQ(values[24], 100);
  EXPECT_EQ(values[25], 20);
}

}  // namespace
}  // namespace lm::pixelfx
