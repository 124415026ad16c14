#include "dxf_colors.h"

#include <cmath>

#include "dxf_state.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int32_t kHueStep = 2730;

struct Exact {
  RGBColor16 rgb;
  int16_t number;
};
constexpr Exact kExact[] = {
    {{0, 0, 0}, 7},         {{65535, 0, 0}, 1}, {{65535, 65535, 0}, 2}, {{0, 65535, 0}, 3},
    {{0, 65535, 65535}, 4}, {{0, 0, 65535}, 5}, {{65535, 0, 65535}, 6}, {{65535, 65535, 65535}, 0},
};

// The two non-hue components of the last digits 0 to 6.
struct HlsRow {
  uint16_t second;
  uint16_t third;
};
constexpr HlsRow kHlsRows[] = {{65534, 32767}, {65534, 49149}, {49149, 20480}, {16386, 32767},
                               {32767, 16386}, {32767, 20480}, {24675, 10240}};
constexpr HlsRow kOwnRows[] = {{26214, 13107}, {65533, 6553}, {32767, 13107}};

// Within 5 of the target; a value of 0 counts as 2730.
bool Near(int32_t value, int32_t target) {
  if (value == 0) value = kHueStep;
  return std::abs(value - target) <= 5;
}

bool MatchAciHls(const HLSColor16& hls, int16_t* out) {
  const int32_t bucket = hls.hue / kHueStep, r = hls.hue % kHueStep, n = (bucket + 1) * 10;
  const int32_t a = hls.saturation, b = hls.lightness;
  const size_t rows = Near(a, 65534) ? 2 : std::size(kHlsRows);
  for (size_t i = 0; i < rows; ++i) {
    if (!Near(a, kHlsRows[i].second) || !Near(b, kHlsRows[i].third)) continue;
    const bool hueOk = i == 0 ? r == 0 : Near(r, kHueStep);
    if (!hueOk) return false;
    *out = int16_t(n + int32_t(i));
    return true;
  }
  return false;
}

bool IsNearGrey(const RGBColor16& c) {
  if (c.red == c.green && c.green == c.blue) return true;
  auto within = [&](uint16_t x) { return std::abs(int32_t(x) - int32_t(c.red)) <= 499; };
  return (c.green == c.red && within(c.blue)) || (c.blue == c.red && within(c.green));
}

int16_t RoundToShort(double x) { return int16_t(std::floor(x + 0.5)); }

int16_t FromHsv(const HSVColor16& hsv) {
  int32_t h = 0;
  if (hsv.hue != 0) {
    const double hue = hsv.hue < 1365 ? 1365.0 : double(hsv.hue);
    h = RoundToShort(((hue - 1300.0) / 2731.0 + 1.0) * 10.0);
    if (h > 10) h -= h % 10;
    if (h > 240) h = 240;
  }
  const int32_t saturation = hsv.saturation <= 30590 ? 1 : 0;
  int32_t value = 8;
  if (hsv.value == 65535 || hsv.value > 55000)
    value = 0;
  else if (hsv.value > 42000)
    value = 2;
  else if (hsv.value > 23000)
    value = 4;
  else if (hsv.value > 12000)
    value = 6;
  const int32_t base = h == 10 ? 0 : 10;
  return int16_t(h + saturation + value + base);
}

}  // namespace

int16_t ColorToDxfColor(const RGBColor16& rgb) {
  for (const Exact& e : kExact)
    if (e.rgb.red == rgb.red && e.rgb.green == rgb.green && e.rgb.blue == rgb.blue) return e.number;
  int16_t result = 0;
  HLSColor16 hls{};
  Host().RGBToHLS(&rgb, &hls);
  if (!MatchAciHls(hls, &result)) {
    if (IsNearGrey(rgb)) {
      result = int16_t(250 + int32_t((rgb.red / 65536.0 + 0.05) / 0.2));
    } else {
      HSVColor16 hsv{};
      Host().RGBToHSV(&rgb, &hsv);
      result = FromHsv(hsv);
    }
  }
  return result >= 1 && result <= 255 ? result : 7;
}

int16_t DxfColorToHLS(int16_t number, HLSColor16* hls) {
  if (number < 10 || number > 249) return 0;
  const int32_t digit = number % 10, tens = number / 10;
  if (digit > 6) return 0;
  hls->hue = uint16_t((tens - 1) * kHueStep);
  hls->saturation = kHlsRows[digit].second;
  hls->lightness = kHlsRows[digit].third;
  return 1;
}

void DxfColorToRGB(int16_t number, RGBColor16* rgb) {
  static constexpr RGBColor16 kFirst[] = {{65535, 0, 0},     {65535, 65535, 0},     {0, 65535, 0},
                                          {0, 65535, 65535}, {0, 0, 65535},         {65535, 0, 65535},
                                          {0, 0, 0},         {32768, 32768, 32768}, {49152, 49152, 49152}};
  if (number < 0 || number >= 256) {
    *rgb = {0, 0, 0};
  } else if (number == 0) {
    *rgb = Import().blockColor;
  } else if (number <= 9) {
    *rgb = kFirst[number - 1];
  } else if (number >= 250) {
    const uint16_t g = uint16_t((number - 250) * 10923 + 5461);
    *rgb = {g, g, g};
  } else {
    HLSColor16 hls{};
    if (DxfColorToHLS(number, &hls) == 0) {
      const int32_t tens = number / 10;
      hls.hue = uint16_t(int32_t((tens - 1) * 10 / 360.0 * 65535.0 / 0.67));
      hls.saturation = kOwnRows[number % 10 - 7].second;
      hls.lightness = kOwnRows[number % 10 - 7].third;
    }
    Host().HLSToRGB(&hls, rgb);
  }
}

ColorRecord* DxfColorToColorRecord(ColorRecord* out, int16_t number) {
  RGBColor16 rgb{};
  DxfColorToRGB(number < 0 ? Import().currentColor : number, &rgb);
  Host().SetColorRGB(&rgb, out);
  return out;
}

}  // namespace lm::cadbridge
