#include "editor_drawing.h"

#include "gradient_raster.h"
#include "gradient_steps.h"
#include "platform/gdi.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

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

}  // namespace

int32_t DrawRampBar(void* target, const Rect16& rect, const GradientInk& ink) {
  const HDC dc = static_cast<HDC>(target);
  GradientSteps steps;
  if (const int32_t error = BuildGradientSteps(ink, 256, steps, true)) return error;
  if (steps.rgbTable.size() < kGradientColorTableSize) return -1;
  const RECT r = ToRect(rect);
  FillGrey(dc, RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, 200);
  const RECT ramp = Sunken(dc, RECT{r.left + 5, r.top, r.right - 5, r.bottom - kStopBandHeight});
  const RECT band = Sunken(dc, RECT{r.left, r.bottom - kStopBandHeight, r.right, r.bottom});
  FillGrey(dc, band, 192);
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
