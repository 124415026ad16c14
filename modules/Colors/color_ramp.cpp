// The colour bars' ramps.
#include "color_ramp.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {

std::vector<RampStrip> RampStrips(int32_t left, int32_t right, const RampEnds& ends) {
  std::vector<RampStrip> strips;
  const int32_t width = right - left;
  if (width <= 0) return strips;
  const int32_t n = (width + 3) / 4;
  int64_t value[4], step[4];
  for (int c = 0; c < 4; ++c) {
    value[c] = int64_t(ends.from[c]) * 256;
    step[c] = (int64_t(ends.to[c]) - int64_t(ends.from[c])) * 256 / n;
  }
  strips.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    RampStrip strip;
    strip.left = left + 4 * i;
    strip.right = strip.left + 4 < right ? strip.left + 4 : right;
    for (int c = 0; c < 4; ++c) {
      strip.channels[c] = uint16_t(value[c] >> 8);
      value[c] += step[c];
    }
    strips.push_back(strip);
  }
  return strips;
}

platform::COLORREF RampStripColor(RampForm form, const RampStrip& strip) {
  HostProcs& host = Host();
  RGBColor16 rgb{strip.channels[0], strip.channels[1], strip.channels[2]};
  if (form == RampForm::kHsl) {
    const HLSColor16 hls{strip.channels[0], strip.channels[1], strip.channels[2]};
    host.HLSToRGB(&hls, &rgb);
  } else if (form == RampForm::kCmyk) {
    const CMYKColor16 cmyk{strip.channels[0], strip.channels[1], strip.channels[2], strip.channels[3]};
    ColorRecord color{};
    host.CmykToColorSpec(&cmyk, &color);
    host.GetColorRGB(&color, &rgb);
  }
  return platform::RGB(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8);
}

void DrawRamp(platform::HDC dc, const platform::RECT& rect, const platform::RECT& clip, const RampEnds& ends) {
  for (const RampStrip& strip : RampStrips(rect.left, rect.right, ends)) {
    if (strip.right <= clip.left || strip.left >= clip.right) continue;
    const platform::RECT part{strip.left, rect.top, strip.right, rect.bottom};
    const platform::HBRUSH brush = platform::CreateSolidBrush(RampStripColor(ends.form, strip));
    platform::FillRect(dc, &part, brush);
    platform::DeleteObject(brush);
  }
}

}  // namespace lm::colors
