// The gradient step table.
#include "gradient_steps.h"

#include <algorithm>

#include "sdk/procs/drawing_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr uint32_t kOpaque = 0xFFFF;
// A full turn of the host's 16-bit hue.
constexpr int32_t kHueTurn = 0x10000;

int32_t LerpByFixed(int32_t a, int32_t b, Fixed t) { return a + int32_t((int64_t(b - a) * t) >> 16); }

uint16_t HighByteLerp(uint16_t a, uint16_t b, int32_t i, int32_t n) {
  return uint16_t((a + int64_t(b - a) * i / n) >> 8);
}

bool IsGrey(const GradientInk& ink) { return (ink.header.flags & kGradientGreyTable) != 0; }
bool Transparent(const GradientStop& s) { return (s.color.flags & kStopTransparent) != 0; }

// One stop's colour in the space the steps blend in.
struct Blend {
  uint16_t c[4]{};
  uint32_t transparentFlag = 0;
  uint32_t opacity = kOpaque;
};

class Interpolator {
 public:
  Interpolator(const GradientInk& ink, bool rgb) : ink_(ink), rgb_(rgb) {
    rainbow_ = (ink.header.flags & kGradientRainbow) != 0;
    clockwise_ = (ink.header.flags & kGradientHueClockwise) != 0;
  }

  Blend Prepare(const GradientStop& stop) const {
    ColorRecord color = stop.color;
    Blend b;
    b.transparentFlag = color.flags & kStopTransparent;
    b.opacity = b.transparentFlag ? 0 : kOpaque;
    if (b.transparentFlag && (ink_.header.flags & kGradientTransparentWhite)) {
      if (rgb_) {
        const RGBColor16 white{65535, 65535, 65535};
        Host().SetColorRGB(&white, &color);
      } else {
        const CMYKColor16 white{0, 0, 0, 0};
        Host().CmykToColorSpec(&white, &color);
      }
    }
    if (rgb_) {
      RGBColor16 rgb{};
      Host().GetColorRGB(&color, &rgb);
      b.c[0] = rgb.red, b.c[1] = rgb.green, b.c[2] = rgb.blue;
    } else {
      CMYKColor16 cmyk{};
      Host().GetColorCMYK(&color, &cmyk);
      b.c[0] = cmyk.cyan, b.c[1] = cmyk.magenta, b.c[2] = cmyk.yellow, b.c[3] = cmyk.black;
    }
    return b;
  }

  ColorRecord Make(const Blend& b) const {
    ColorRecord color{};
    if (rgb_) {
      const RGBColor16 rgb{b.c[0], b.c[1], b.c[2]};
      Host().SetColorRGB(&rgb, &color);
    } else {
      const CMYKColor16 cmyk{b.c[0], b.c[1], b.c[2], b.c[3]};
      Host().CmykToColorSpec(&cmyk, &color);
    }
    color.flags |= b.transparentFlag;
    return color;
  }

  StepEntry Step(const Blend& a, const Blend& b, Fixed t) const {
    StepEntry entry{};
    entry.opacity = uint32_t(LerpByFixed(int32_t(a.opacity), int32_t(b.opacity), t));
    if (rainbow_) {
      const HLSColor16 ha = Hls(a), hb = Hls(b);
      int32_t from = ha.hue, to = hb.hue;
      if (!clockwise_ && to <= from) to += kHueTurn;
      if (clockwise_ && to >= from) to -= kHueTurn;
      int32_t hue = LerpByFixed(from, to, t) % kHueTurn;
      if (hue < 0) hue += kHueTurn;
      const HLSColor16 hls{uint16_t(hue), uint16_t(LerpByFixed(ha.saturation, hb.saturation, t)),
                           uint16_t(LerpByFixed(ha.lightness, hb.lightness, t))};
      Host().HLSToColor(&hls, &entry.color);
      if (!rgb_) {
        CMYKColor16 cmyk{};
        Host().GetColorCMYK(&entry.color, &cmyk);
        Host().CmykToColorSpec(&cmyk, &entry.color);
      }
      entry.color.flags |= a.transparentFlag | b.transparentFlag;
      return entry;
    }
    Blend mixed;
    for (int k = 0; k < 4; ++k) mixed.c[k] = uint16_t(LerpByFixed(a.c[k], b.c[k], t));
    mixed.transparentFlag = a.transparentFlag | b.transparentFlag;
    entry.color = Make(mixed);
    return entry;
  }

  StepEntry Still(const Blend& b) const { return {Make(b), b.opacity}; }

 private:
  HLSColor16 Hls(const Blend& b) const {
    HLSColor16 hls{};
    if (rgb_) {
      const RGBColor16 rgb{b.c[0], b.c[1], b.c[2]};
      Host().RGBToHLS(&rgb, &hls);
    } else {
      const ColorRecord color = Make(b);
      Host().ColorToHLS(&color, &hls);
    }
    return hls;
  }

  const GradientInk& ink_;
  bool rgb_;
  bool rainbow_ = false;
  bool clockwise_ = false;
};

void Interpolate(GradientSteps& steps, bool rgb) {
  const GradientInk& ink = steps.inkCopy;
  const int32_t n = steps.stepCount;
  const Interpolator blend(ink, rgb);
  std::vector<StepEntry>& out = steps.entries;
  int32_t written = 0;
  auto put = [&](const StepEntry& e) {
    if (written < n - 1) out[size_t(written++)] = e;
  };
  const std::vector<GradientStop>& stops = ink.stops;
  const Blend first = blend.Prepare(stops.front());
  const int32_t leading = int32_t(int64_t(stops.front().position) * n / 100);
  for (int32_t i = 0; i < leading; ++i) put(blend.Still(first));
  const bool whiten = (ink.header.flags & kGradientTransparentWhite) != 0;
  for (size_t k = 0; k + 1 < stops.size(); ++k) {
    Blend a = blend.Prepare(stops[k]), b = blend.Prepare(stops[k + 1]);
    if (!whiten) {
      // A transparent stop takes its neighbour's colour and stays transparent.
      if (a.transparentFlag && !b.transparentFlag) std::copy(b.c, b.c + 4, a.c);
      if (b.transparentFlag && !a.transparentFlag) std::copy(a.c, a.c + 4, b.c);
    }
    const int32_t s = int32_t(int64_t(stops[k].position) * n / 100);
    const int32_t e = int32_t(int64_t(stops[k + 1].position) * n / 100);
    const Fixed d = Host().FixedDiv(0x10000, IntToFixed(e - s + 1));
    for (int32_t i = s; i < e; ++i) put(blend.Step(a, b, Fixed(d * (i - s))));
  }
  const StepEntry last = blend.Still(blend.Prepare(stops.back()));
  while (written < n) out[size_t(written++)] = last;
  out[size_t(n)] = last;
}

void GreyTableFromLevels(GradientSteps& steps) {
  const std::vector<GradientStop>& stops = steps.inkCopy.stops;
  const int32_t n = steps.stepCount;
  steps.greyTable.assign(kGradientGreyTableSize, 0);
  const int32_t count = std::min<int32_t>(n, kGradientGreyTableSize);
  if (stops.size() < 2) return;
  const uint16_t g0 = Host().GetColorGray(&stops[0].color), g1 = Host().GetColorGray(&stops[1].color);
  if (stops.size() == 2) {
    for (int32_t i = 0; i < count; ++i) steps.greyTable[size_t(i)] = uint8_t(HighByteLerp(g0, g1, i, n));
    return;
  }
  const uint16_t g2 = Host().GetColorGray(&stops[2].color);
  const int32_t q = int32_t(int64_t(stops[1].position) * n / 100);
  for (int32_t i = 0; i < count; ++i) {
    steps.greyTable[size_t(i)] = i < q ? uint8_t(g1 >> 8) : uint8_t(HighByteLerp(g1, g2, i - q, std::max(n - q, 1)));
  }
}

}  // namespace

void NormalizeGradientStops(GradientInk& ink) {
  for (GradientStop& stop : ink.stops) stop.position = std::clamp(stop.position, 0, 100);
  // The first stop with a later, smaller one swaps with the first such.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i < ink.stops.size() && !swapped; ++i) {
      for (size_t j = i + 1; j < ink.stops.size(); ++j) {
        if (ink.stops[j].position < ink.stops[i].position) {
          std::swap(ink.stops[i], ink.stops[j]);
          swapped = true;
          break;
        }
      }
    }
  }
  for (size_t i = 0; i + 1 < ink.stops.size();) {
    if (ink.stops[i].position == ink.stops[i + 1].position) {
      ink.stops.erase(ink.stops.begin() + std::ptrdiff_t(i));
      i = 0;
    } else {
      ++i;
    }
  }
  ink.header.stopCount = int32_t(ink.stops.size());
}

bool UsesRgbSteps(const GradientInk& ink) {
  if (IsGrey(ink)) return true;
  if (Host().GetOutputMode() != 0 && ModuleHostGlobals != nullptr && ModuleHostGlobals->hostContext != nullptr &&
      ModuleHostGlobals->hostContext->drawState != nullptr && ModuleHostGlobals->hostContext->drawState->plate != 0) {
    return false;
  }
  return std::any_of(ink.stops.begin(), ink.stops.end(),
                     [](const GradientStop& s) { return s.color.model != FourCC("cmyk") && !Transparent(s); });
}

int32_t BuildGradientSteps(const GradientInk& ink, int32_t n, GradientSteps& steps, bool useStoredTable) {
  if (n < 1 || ink.stops.empty()) return kResultRefused;
  steps = {};
  steps.stepCount = n;
  steps.inkCopy = ink;
  NormalizeGradientStops(steps.inkCopy);
  const bool grey = IsGrey(ink);
  if (n == 256 && (ink.header.flags & kGradientTableValid) && Host().GetOutputMode() == 0) {
    if (useStoredTable) {
      const uint8_t* table = ink.header.colorTable;
      if (grey) {
        steps.greyTable.assign(table, table + kGradientGreyTableSize);
        steps.greyKind = true;
      } else {
        steps.rgbTable.assign(table, table + kGradientColorTableSize);
        steps.rgbKind = true;
      }
      return 0;
    }
    steps.inkCopy.header.flags &= ~uint32_t(kGradientTableValid);
  }
  steps.entries.assign(size_t(n) + 1, StepEntry{});
  if (useStoredTable && grey) {
    GreyTableFromLevels(steps);
    Interpolate(steps, false);
    return 0;
  }
  const bool rgb = UsesRgbSteps(steps.inkCopy);
  steps.rgbKind = rgb;
  Interpolate(steps, rgb);
  if (useStoredTable) {
    steps.rgbTable.assign(kGradientColorTableSize, 0);
    FillRgbTable(steps, steps.rgbTable.data());
  }
  return 0;
}

void FillRgbTable(const GradientSteps& steps, uint8_t* table) {
  const int32_t n = std::min<int32_t>(steps.stepCount, kGradientGreyTableSize);
  for (int32_t i = 0; i < n && size_t(i) < steps.entries.size(); ++i) {
    HLSColor16 hls{};
    Host().ColorToHLS(&steps.entries[size_t(i)].color, &hls);
    RGBColor16 rgb{};
    Host().HLSToRGB(&hls, &rgb);
    table[i] = uint8_t(rgb.red >> 8);
    table[256 + i] = uint8_t(rgb.green >> 8);
    table[512 + i] = uint8_t(rgb.blue >> 8);
  }
}

void FillGreyTable(const GradientSteps& steps, uint8_t* table) {
  const int32_t n = std::min<int32_t>(steps.stepCount, kGradientGreyTableSize);
  for (int32_t i = 0; i < n && size_t(i) < steps.entries.size(); ++i) {
    table[i] = uint8_t(Host().GetColorGray(&steps.entries[size_t(i)].color) >> 8);
  }
}

int32_t StoreGradientColorTable(GradientInk& ink) {
  ink.header.flags &= ~uint32_t(kGradientTableValid);
  GradientSteps steps;
  if (const int32_t error = BuildGradientSteps(ink, 256, steps, true)) return error;
  if (!steps.greyTable.empty()) {
    std::copy(steps.greyTable.begin(), steps.greyTable.end(), ink.header.colorTable);
  } else if (!steps.rgbTable.empty()) {
    std::copy(steps.rgbTable.begin(), steps.rgbTable.end(), ink.header.colorTable);
  } else {
    return 0;
  }
  ink.header.flags |= kGradientTableValid;
  return 0;
}

GradientInk MakeOpacityGradient(const GradientInk& ink, bool swap, bool markFirst) {
  ColorRecord opaqueSide{}, clearSide{};
  if (UsesRgbSteps(ink)) {
    const RGBColor16 white{65535, 65535, 65535}, black{0, 0, 0};
    Host().SetColorRGB(&white, &opaqueSide);
    Host().SetColorRGB(&black, &clearSide);
  } else {
    const CMYKColor16 white{0, 0, 0, 0}, black{0, 0, 0, 65535};
    Host().CmykToColorSpec(&white, &opaqueSide);
    Host().CmykToColorSpec(&black, &clearSide);
  }
  if (markFirst) opaqueSide.flags |= kStopTransparent;
  if (swap) std::swap(opaqueSide, clearSide);
  GradientInk out = ink;
  out.header.flags = (out.header.flags & ~uint32_t(kGradientTableValid)) | kGradientGreyTable;
  for (GradientStop& stop : out.stops) {
    stop.color = Transparent(stop) ? opaqueSide : clearSide;
    std::fill(std::begin(stop.name), std::end(stop.name), '\0');
  }
  return out;
}

}  // namespace lm::gradient
