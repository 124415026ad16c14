#include "editor_drawing.h"

#include <vector>

#include "gradient_raster.h"
#include "gradient_steps.h"
#include "platform/gdi.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "stop_markers.h"

namespace lm::gradient {
namespace {

using platform::HDC;
using platform::RECT;

constexpr int32_t kStopBandHeight = 14;

RECT ToRect(const Rect16& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
Rect16 ToRect16(const RECT& r) { return Rect16{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)}; }

void FillGrey(HDC dc, const RECT& r, uint8_t level) {
  platform::HBRUSH brush = platform::CreateSolidBrush(platform::RGB(level, level, level));
  platform::FillRect(dc, &r, brush);
  platform::DeleteObject(brush);
}

// A sunken edge around r, answered inset by its one pixel.
RECT Sunken(HDC dc, RECT r) {
  platform::DrawEdge(dc, &r, platform::BDR_SUNKENOUTER, platform::BF_RECT);
  return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

// The band's colours: the stops' own, then white and the greys and black.
std::vector<uint32_t> MarkerPalette(const GradientInk& ink) {
  std::vector<uint32_t> palette(256, 0);
  const auto grey = [](uint32_t v) { return v << 16 | v << 8 | v; };
  for (size_t i = 0; i < ink.stops.size() && i < kMarkerWhite; ++i) {
    RGBColor16 rgb{};
    Host().GetColorRGB(&ink.stops[i].color, &rgb);
    palette[i] = uint32_t(rgb.red >> 8) << 16 | uint32_t(rgb.green >> 8) << 8 | uint32_t(rgb.blue >> 8);
  }
  palette[kMarkerWhite] = grey(255);
  palette[kMarkerGround] = grey(192);
  palette[kMarkerGrey] = grey(128);
  palette[kMarkerBlack] = 0;
  palette[0x84] = grey(240);
  return palette;
}

void DrawStopBand(HDC dc, const RECT& band, const GradientInk& ink, int32_t selected) {
  const int32_t w = band.right - band.left, h = band.bottom - band.top;
  if (w <= 0 || h <= 0) return;
  const std::vector<uint8_t> indices = StopMarkerIndices(ink, selected, w, h);
  const std::vector<uint32_t> palette = MarkerPalette(ink);
  std::vector<uint32_t> pixels(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) pixels[i] = palette[indices[i]];
  platform::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = platform::BI_RGB;
  platform::StretchDIBits(dc, band.left, band.top, w, h, 0, 0, w, h, pixels.data(), &info, platform::DIB_RGB_COLORS,
                          platform::SRCCOPY);
}

}  // namespace

int32_t DrawRampBar(void* target, const Rect16& rect, const GradientInk& ink, int32_t selected) {
  const HDC dc = static_cast<HDC>(target);
  GradientSteps steps;
  if (const int32_t error = BuildGradientSteps(ink, 256, steps, true)) return error;
  if (steps.rgbTable.size() < kGradientColorTableSize) return -1;
  const RECT r = ToRect(rect);
  FillGrey(dc, RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, 200);
  const RECT ramp = Sunken(dc, RECT{r.left + 5, r.top, r.right - 5, r.bottom - kStopBandHeight});
  const RECT band = Sunken(dc, RECT{r.left, r.bottom - kStopBandHeight, r.right, r.bottom});
  DrawStopBand(dc, band, ink, selected);
  Host().BeginDrawToDC(dc, 1, 1);
  const int32_t status = DrawRampStrip(ToRect16(ramp), ink, steps.rgbTable.data());
  Host().EndDrawToDC(1);
  return status;
}

int32_t DrawSwatchPreview(void* target, const Rect16& rect, const GradientInk& ink) {
  const HDC dc = static_cast<HDC>(target);
  GradientSteps steps;
  if (const int32_t error = BuildGradientSteps(ink, 256, steps, true)) return error;
  const RECT inner = Sunken(dc, ToRect(rect));
  Host().BeginDrawToDC(dc, 1, 1);
  const int32_t status = RenderGradientPreview(ToRect16(inner), ink, steps);
  Host().EndDrawToDC(1);
  return status;
}

}  // namespace lm::gradient
