// The host's colour records (ColorRecord): made from RGB, CMYK or a grey
// level, and read back in any of them whatever model a record has. A tint
// below full strength lies between the colour and white paper, as the
// host paints it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "color_units.h"
#include "host/host.h"
#include "maths_internal.h"
#include "sdk/fourcc.h"

namespace lm::host {
namespace {

constexpr uint32_t kSpotColor = 0x1000;

int32_t ModelOf(uint32_t model) {
  switch (model) {
    case FourCC("cmyk"):
    case FourCC("cmy "):
    case FourCC("toyo"):
    case FourCC("trum"):
    case FourCC("sepp"): return kColorModelCMYK;
    case FourCC("gray"): return kColorModelGray;
    case FourCC("Lab "): return kColorModelLab;
    default: return kColorModelRGB;
  }
}

// CIE L*a*b* (L 0..100 over the first component, a and b -128..127 over
// the others, D65 white) to sRGB.
void LabToRgb(const uint16_t* c, double rgb[3]) {
  const double l = ColorUnit(c[0]) * 100, a = c[1] / 257.0 - 128, b = c[2] / 257.0 - 128;
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  auto finv = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
  const double x = 0.95047 * finv(fx), y = finv(fy), z = 1.08883 * finv(fz);
  const double lin[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                         0.0557 * x - 0.2040 * y + 1.0570 * z};
  for (int i = 0; i < 3; ++i) {
    const double v = std::clamp(lin[i], 0.0, 1.0);
    rgb[i] = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  }
}

void GetColorRGB(const ColorRecord* color, RGBColor16* out) {
  if (color == nullptr || out == nullptr) return;
  const uint16_t* c = color->components;
  double rgb[3] = {ColorUnit(c[0]), ColorUnit(c[1]), ColorUnit(c[2])};
  switch (ModelOf(color->model)) {
    case kColorModelCMYK:
      for (int i = 0; i < 3; ++i) rgb[i] = (1 - ColorUnit(c[i])) * (1 - ColorUnit(c[3]));
      break;
    case kColorModelGray: rgb[0] = rgb[1] = rgb[2] = ColorUnit(c[0]); break;
    case kColorModelLab: LabToRgb(c, rgb); break;
    default:
      if (color->model == FourCC("hsl ") || color->model == FourCC("hsvc")) {
        RGBColor16 made{};
        if (color->model == FourCC("hsl ")) {
          const HLSColor16 hls{c[0], c[1], c[2]};
          CurrentHost().procs().HLSToRGB(&hls, &made);
        } else {
          const HSVColor16 hsv{c[0], c[1], c[2]};
          CurrentHost().procs().HSVToRGB(&hsv, &made);
        }
        rgb[0] = ColorUnit(made.red), rgb[1] = ColorUnit(made.green), rgb[2] = ColorUnit(made.blue);
      }
      break;
  }
  const double t = ColorUnit(color->tint);
  *out = RGBColor16{ColorComponent(1 - t + t * rgb[0]), ColorComponent(1 - t + t * rgb[1]),
                    ColorComponent(1 - t + t * rgb[2])};
}

void SetColorRGB(const RGBColor16* rgb, ColorRecord* out) {
  if (rgb == nullptr || out == nullptr) return;
  *out = ColorRecord{0, {}, 65535, {rgb->red, rgb->green, rgb->blue, 0}, FourCC("rgb ")};
}

void CmykToColorSpec(const CMYKColor16* cmyk, ColorRecord* out) {
  if (cmyk == nullptr || out == nullptr) return;
  *out = ColorRecord{0, {}, 65535, {cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black}, FourCC("cmyk")};
}

void GetColorCMYK(const ColorRecord* color, CMYKColor16* out) {
  if (color == nullptr || out == nullptr) return;
  if (ModelOf(color->model) == kColorModelCMYK) {
    const double t = ColorUnit(color->tint);
    const uint16_t* c = color->components;
    *out = CMYKColor16{ColorComponent(t * ColorUnit(c[0])), ColorComponent(t * ColorUnit(c[1])),
                       ColorComponent(t * ColorUnit(c[2])), ColorComponent(t * ColorUnit(c[3]))};
    return;
  }
  RGBColor16 rgb{};
  GetColorRGB(color, &rgb);
  CurrentHost().procs().RGBToCMYK(&rgb, out);
}

// The level of a grey record; of any other its luma (the NTSC weights).
uint16_t GetColorGray(const ColorRecord* color) {
  if (color == nullptr) return 0;
  if (color->model == FourCC("gray")) {
    const double t = ColorUnit(color->tint);
    return ColorComponent(1 - t + t * ColorUnit(color->components[0]));
  }
  RGBColor16 rgb{};
  GetColorRGB(color, &rgb);
  return ColorComponent(0.30 * ColorUnit(rgb.red) + 0.59 * ColorUnit(rgb.green) + 0.11 * ColorUnit(rgb.blue));
}

void ConvertColorRecord(uint16_t gray, ColorRecord* out) {
  if (out != nullptr) *out = ColorRecord{0, {}, 65535, {gray, 0, 0, 0}, FourCC("gray")};
}

void ColorToHLS(const ColorRecord* color, HLSColor16* out) {
  if (color == nullptr || out == nullptr) return;
  RGBColor16 rgb{};
  GetColorRGB(color, &rgb);
  CurrentHost().procs().RGBToHLS(&rgb, out);
}

void HLSToColor(const HLSColor16* hls, ColorRecord* out) {
  if (hls == nullptr || out == nullptr) return;
  RGBColor16 rgb{};
  CurrentHost().procs().HLSToRGB(hls, &rgb);
  SetColorRGB(&rgb, out);
}

int32_t GetColorModel(const ColorRecord* color) { return color ? ModelOf(color->model) : 0; }

int Percent(uint16_t c) { return int(std::lround(c * 100.0 / 65535.0)); }

void GetColorName(const ColorRecord* color, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  if (color == nullptr) return;
  const uint16_t* c = color->components;
  char text[96];
  if (color->model == FourCC("gray")) {
    std::snprintf(text, sizeof text, "Gray %d%%", 100 - Percent(c[0]));
  } else if (color->model == FourCC("hsl ")) {
    std::snprintf(text, sizeof text, "H %d S %d%% L %d%%", int(std::lround(c[0] * 360.0 / 65536.0)) % 360,
                  Percent(c[1]), Percent(c[2]));
  } else if (ModelOf(color->model) == kColorModelRGB) {
    RGBColor16 rgb{};
    const ColorRecord full{0, {}, 65535, {c[0], c[1], c[2], c[3]}, color->model};
    GetColorRGB(&full, &rgb);
    std::snprintf(text, sizeof text, "R %d G %d B %d", rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8);
  } else if (ModelOf(color->model) == kColorModelCMYK) {
    std::snprintf(text, sizeof text, "C %d%% M %d%% Y %d%% K %d%%", Percent(c[0]), Percent(c[1]), Percent(c[2]),
                  Percent(c[3]));
  } else {
    std::snprintf(text, sizeof text, "Color");
  }
  std::string name = text;
  if (color->tint != 65535) name += " " + std::to_string(Percent(color->tint)) + "%";
  std::snprintf(buffer, size_t(size), "%s", name.c_str());
}

void SetSpotColor(ColorRecord* color, uint16_t tint) {
  if (color == nullptr) return;
  color->flags |= kSpotColor;
  color->tint = tint;
}

}  // namespace

void InstallColorRecordProcs(HostProcs& procs) {
  procs.SetColorRGB = &SetColorRGB;
  procs.GetColorRGB = &GetColorRGB;
  procs.CmykToColorSpec = &CmykToColorSpec;
  procs.GetColorCMYK = &GetColorCMYK;
  procs.GetColorGray = &GetColorGray;
  procs.ConvertColorRecord = &ConvertColorRecord;
  procs.ColorToHLS = &ColorToHLS;
  procs.HLSToColor = &HLSToColor;
  procs.GetColorModel = &GetColorModel;
  procs.SetSpotColor = &SetSpotColor;
  procs.GetColorName = &GetColorName;
}

}  // namespace lm::host
