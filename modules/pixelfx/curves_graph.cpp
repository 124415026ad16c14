// The Curves graph's geometry and drawing.
#include "curves_graph.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

// The module's bitmaps of the mode buttons and of the ramp's two markers.
constexpr int32_t kModeButtonsBitmap = 5205, kRampValueMarker = 1337, kRampPercentMarker = 1338;

Rect16 Inset(const Rect16& r, int32_t by) {
  return {int16_t(r.top + by), int16_t(r.left + by), int16_t(r.bottom - by), int16_t(r.right - by)};
}

void Fill(void* dc, int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t standard,
          const uint8_t* rgb = nullptr) {
  const Rect16 r{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
  Host().FillRectWithColor(dc, &r, rgb, standard);
}

}  // namespace

Point16 CurveValueToItem(const Rect16& rect, CurveValue value, bool percent) {
  const Rect16 r = Inset(rect, 1);
  const double w = r.right - r.left, h = r.bottom - r.top;
  if (!percent) {
    return {int16_t(std::trunc(r.top + (255 - value.output) * h / 255 + 0.5)),
            int16_t(std::trunc(r.left + value.input * w / 255 + 0.5))};
  }
  return {int16_t(std::trunc(r.bottom - ((255 - value.output) * h / 255 + 0.5))),
          int16_t(std::trunc(r.right - (value.input * w / 255 + 0.5)))};
}

CurveValue ItemToCurveValue(const Rect16& rect, Point16 point, bool percent) {
  const Rect16 r = Inset(rect, 1);
  const int32_t w = std::max(r.right - r.left, 1), h = std::max(r.bottom - r.top, 1);
  CurveValue value{};
  if (!percent) {
    value.input = int32_t(std::trunc((point.h - r.left) * 255.0 / w + 0.5));
    value.output = int32_t(std::trunc((r.bottom - point.v) * 255.0 / h + 0.5));
  } else {
    value.input = 255 - (point.h - r.left) * 255 / w;
    value.output = 255 - (r.bottom - point.v) * 255 / h;
  }
  value.input = std::clamp(value.input, 0, 255);
  value.output = std::clamp(value.output, 0, 255);
  return value;
}

int32_t CurveHitTest(const CurveRecord& curve, CurveValue value) {
  int32_t hit = -1;
  for (int32_t i = 0; i < curve.pointCount; ++i) {
    if (std::abs(curve.points[i].input - value.input) < 6 && std::abs(curve.points[i].output - value.output) < 6)
      hit = i;
  }
  return hit;
}

void DrawCurveGraph(void* dc, const Rect16& rect, const CurvesSettings& s) {
  Host().FrameRectWithColor(dc, &rect, nullptr, kStandardBlack);
  const Rect16 in = Inset(rect, 1);
  Host().FillRectWithColor(dc, &in, nullptr, kStandardFace);
  // A four-by-four grid.
  const int32_t w2 = (in.right - in.left) / 2, h2 = (in.bottom - in.top) / 2;
  for (int32_t x : {in.left + w2 / 2, in.left + w2, in.left + w2 + w2 / 2})
    Fill(dc, in.top, x, in.bottom, x + 1, kStandardShadow);
  for (int32_t y : {in.top + h2 / 2, in.top + h2, in.top + h2 + h2 / 2})
    Fill(dc, y, in.left, y + 1, in.right, kStandardShadow);
  const bool percent = s.percentDisplay != 0;
  const CurveRecord& curve = s.curves[std::clamp<int32_t>(s.currentCurve, 0, kCurveCount - 1)];
  const uint8_t* table = s.editMode == 0 ? curve.pointTable : curve.mapTable;
  const int32_t width = in.right - in.left;
  for (int32_t x = 0; x < width; ++x) {
    const int32_t index = x * 255 / width;
    const Point16 p = CurveValueToItem(in, {index, table[index]}, percent);
    const int32_t column = percent ? in.left + width - x : in.left + x;
    Fill(dc, p.v, column, p.v + 1, column + 1, kStandardBlack);
  }
  if (s.editMode != 0) return;
  auto* target = static_cast<platform::HDC>(dc);
  for (int32_t i = 0; i < curve.pointCount && target != nullptr; ++i) {
    const Point16 p = CurveValueToItem(in, {curve.points[i].input, curve.points[i].output}, percent);
    for (int32_t row = p.v - 1; row <= p.v + 1; ++row) {
      platform::MoveToEx(target, p.h - 1, row, nullptr);
      platform::LineTo(target, p.h + 1, row);
    }
  }
}

void DrawCurveRamp(void* dc, const Rect16& rect, bool percent) {
  Host().FrameRectWithColor(dc, &rect, nullptr, kStandardBlack);
  const Rect16 in = Inset(rect, 1);
  const int32_t width = in.right - in.left;
  for (int32_t x = 0; x < width && width >= 2; ++x) {
    // As FillLinearRamp spreads 0..255 over the width.
    const int32_t from = percent ? 255 : 0, to = percent ? 0 : 255;
    const auto grey = uint8_t(from + (x * (to - from) + (width - 1) / 2) / (width - 1));
    const uint8_t rgb[3] = {grey, grey, grey};
    Fill(dc, in.top, in.left + x, in.bottom, in.left + x + 1, 0, rgb);
  }
  // The marker says which way the ramp runs: values or ink percentages.
  Host().DrawBitmapResourceAt(dc, (rect.left + rect.right) / 2 - 8, rect.top, ModuleInstance,
                              percent ? kRampPercentMarker : kRampValueMarker, platform::SRCCOPY);
}

void DrawCurveModeButtons(void* dc, const Rect16& rect, bool freehand) {
  const int32_t w = rect.right - rect.left;
  Host().DrawBitmapResourceAt(dc, rect.left, rect.top, ModuleInstance, kModeButtonsBitmap, platform::SRCCOPY);
  // The active half is shown pressed: inverted.
  const platform::RECT active =
      freehand ? platform::RECT{rect.left + 1 + w / 2, rect.top + 1, rect.right - 1, rect.bottom - 1}
               : platform::RECT{rect.left + 1, rect.top + 1, rect.right - w / 2 - 1, rect.bottom - 1};
  if (auto* target = static_cast<platform::HDC>(dc); target != nullptr) platform::InvertRect(target, &active);
}

}  // namespace lm::pixelfx
