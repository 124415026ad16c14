#include "light_preview.h"

#include <algorithm>

#include "extrusion_settings.h"
#include "module_state.h"
#include "palette_ids.h"
#include "record_access.h"
#include "record_builders.h"
#include "render_record.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

constexpr int32_t kLightCursor = 5;
constexpr uint16_t kHandleGrey = 44975;

DrawPortProcs& PreviewPort() { return *ModuleHostGlobals->hostContext->drawPort; }
ViewProcs& View() { return *ModuleHostGlobals->hostContext->viewProcs; }
LightSource& WorkingLight() { return Module().palette.working.light; }

ColorRecord ColourOf(uint16_t red, uint16_t green, uint16_t blue) {
  const RGBColor16 rgb{red, green, blue};
  ColorRecord record{};
  Host().SetColorRGB(&rgb, &record);
  return record;
}

Rect16 ShortRectOf(const FixedRect& f) {
  Rect16 r{};
  Host().ShortRectOfFixedRect(&f, &r);
  return r;
}

FixedRect FixedRectOf(const Rect16& r) {
  FixedRect f{};
  Host().ShortRectToFixedRect(&r, &f);
  return f;
}

void Inset(FixedRect& f) { Host().InsetFixedRect(&f, DoubleToFixed(2.0), DoubleToFixed(2.0)); }

// The item's rectangle as the paint turns it into the buffer's bounds: one
// pixel in at the top left, then two all round.
FixedRect BufferBounds(const Rect16& item) {
  FixedRect f = FixedRectOf(item);
  f.top += DoubleToFixed(1.0);
  f.left += DoubleToFixed(1.0);
  Inset(f);
  return f;
}

void EraseArea(const Rect16& a) {
  const ColorRecord white = ColourOf(65535, 65535, 65535);
  const FixedRect f = FixedRectOf(a);
  PreviewPort().SetPortFill(kInkSolid, &white, nullptr);
  PreviewPort().DrawRect(kVerbFill, &f);
}

void SetLightCursor() { Host().SetStandardCursor(kLightCursor); }

// The light follows the pointer while the button is held, and never
// outlives the palette it was pressed in.
void DragLightHandle(DialogWindow* window, const Rect16& item) {
  SetLightCursor();
  bool first = true;
  Point16 last{};
  while (Host().IsMouseButtonDown() != 0 && Module().palette.window == window) {
    Point16 q{};
    Host().GetMousePoint(&q);
    Host().GlobalToItemPoint(window, kItemLightPreview, &q);
    if (!first && q == last) continue;
    first = false;
    last = q;
    WorkingLight().position = PreviewPointToLight(item, q);
    RedrawLightPreview(window);
  }
}

}  // namespace

OffscreenPainter::OffscreenPainter(bool toDC, void* dc, const FixedRect* bounds) : toDC_(toDC) {
  if (toDC_) Host().BeginDrawToDC(dc, 0, 1);
  View().BeginViewDrawing();
  // A failure leaves the buffer null, which is all that is looked at.
  Host().NewOffscreen(bounds, &buffer_, 1, 0);
}

OffscreenPainter::~OffscreenPainter() {
  if (buffer_ != nullptr) Host().DisposeOffscreen(buffer_);
  buffer_ = nullptr;
  View().EndViewDrawing();
  if (toDC_) Host().EndDrawToDC(1);
}

void OffscreenPainter::Begin() {
  if (buffer_ != nullptr) Host().BeginOffscreenDrawing(buffer_, 1);
}
void OffscreenPainter::End() {
  if (buffer_ != nullptr) Host().EndOffscreenDrawing(buffer_);
}
void OffscreenPainter::Present() {
  if (buffer_ != nullptr) Host().CopyOffscreenToTarget(buffer_);
}

Vector3 ClampToPreview(const Vector3& p) { return {std::clamp(p.x, 0.06, 0.94), std::clamp(p.y, 0.07, 0.92), p.z}; }

Rect16 PreviewDrawingArea(const Rect16& item) {
  FixedRect f = BufferBounds(item);
  Inset(f);
  return ShortRectOf(f);
}

Point16 LightHandleCentre(const Rect16& area, const Vector3& p) {
  const double h = area.left + double(area.right - area.left) * p.x;
  const double v = area.top + double(area.bottom - area.top) * p.y;
  return Point16{int16_t(v), int16_t(h)};
}

bool LightHandleHit(Point16 p, const Rect16& item) {
  // The square around the handle where it is drawn, so that a press on the
  // handle of a light typed outside the picture's range starts a drag.
  const Point16 c = LightHandleCentre(PreviewDrawingArea(item), ClampToPreview(WorkingLight().position));
  return p.v >= c.v - 4 && p.v < c.v + 6 && p.h >= c.h - 4 && p.h < c.h + 6;
}

Vector3 PreviewPointToLight(const Rect16& item, const Point16& p) {
  const double x = double(p.h - item.left) / double(item.right - item.left);
  const double y = double(p.v - item.top) / double(item.bottom - item.top);
  return ClampToPreview({x, y, WorkingLight().position.z});
}

int16_t BuildPreviewSurface(void** out) {
  constexpr int n = 12;
  const double step = 4.71238898038469 / (n - 1);
  FixedPoint points[n];
  for (int i = 0; i < n; ++i) {
    const double t = 0.5235987755982988 + i * step;
    points[i] = FixedPoint{DoubleToFixed(std::sin(t)), DoubleToFixed(std::cos(t))};
  }
  SweepParams params;
  params.axisRatio = 2.0;
  params.startAngle = 0.0;
  params.sweepAngle = 180.0;
  params.axisOrientation = 1;
  params.sweepSteps = 10;
  params.fullTurn = 1;
  return MakeRevolvedRecord(out, points, n, &params);
}

void PreparePreviewSurface(Record record, const FixedRect* area) {
  ExtrusionSettings settings = Module().palette.working;
  settings.steps = 10;
  WriteExtrusionSettings(record, &settings);
  SetExtrusionSize(record, 40.0, 30.0, 30.0);
  ResetExtrusionView(record, area, true);
  ExtrusionHeader header = record.Header();
  header.view.RebuildTransforms();
  record.Store(header);
}

void RenderPreviewSurface(const FixedRect* area) {
  void* block = nullptr;
  if (BuildPreviewSurface(&block) != 0 || block == nullptr) return;
  PreviewPort().SetPenSize(0, 0);
  const Record record{static_cast<uint8_t*>(block), Host().GetBlockSize(block)};
  PreparePreviewSurface(record, area);
  PreviewPort().SetPenSize(0, 0);
  RenderExtrusionData(record);
  FreeBlock(block);
}

void DrawLightHandle(const Rect16& a) {
  const Point16 c = LightHandleCentre(a, ClampToPreview(WorkingLight().position));
  const Rect16 square{int16_t(c.v - 3), int16_t(c.h - 3), int16_t(c.v + 3), int16_t(c.h + 3)};
  const FixedRect f = FixedRectOf(square);
  const ColorRecord black = ColourOf(0, 0, 0), grey = ColourOf(kHandleGrey, kHandleGrey, kHandleGrey);
  PreviewPort().SetPortPen(kInkSolid, &black, nullptr);
  PreviewPort().SetPortFill(kInkSolid, &grey, nullptr);
  PreviewPort().SetPenSize(1, 1);
  PreviewPort().DrawRect(kVerbFillFrame, &f);
  PreviewPort().ResetPen();
}

void PaintLightPreview(OffscreenPainter* painter, FixedRect* area) {
  Inset(*area);
  const Rect16 a = ShortRectOf(*area);
  if (painter != nullptr) painter->Begin();
  EraseArea(a);
  RenderPreviewSurface(area);
  DrawLightHandle(a);
  if (painter != nullptr) {
    painter->End();
    painter->Present();
  }
}

void DrawLightPreview(void* dc, FixedRect* area) {
  Inset(*area);
  OffscreenPainter painter(true, dc, area);
  PaintLightPreview(&painter, area);
}

int32_t DrawLightPreviewItem(const DialogDrawItemRecord& draw) {
  Host().FrameRectWithColor(draw.target, &draw.rect, nullptr, kStandardShadow);
  FixedRect f = FixedRectOf(draw.rect);
  f.top += DoubleToFixed(1.0);
  f.left += DoubleToFixed(1.0);
  DrawLightPreview(draw.target, &f);
  return 1;
}

void PressLightPreview(DialogWindow* window, const DialogMouseRecord& press) {
  if (LightHandleHit(press.point, press.rect)) {
    DragLightHandle(window, press.rect);
  } else {
    WorkingLight().position = PreviewPointToLight(press.rect, press.point);
  }
  if (Module().palette.window != window) return;
  RedrawLightPreview(window);
  ShowLightPosition(window, Module().palette.working);
}

void AdjustLightPreviewCursor(const DialogMouseRecord& at) {
  if (LightHandleHit(at.point, at.rect)) SetLightCursor();
}

void RedrawLightPreview(DialogWindow* window) {
  Host().InvalidateDialogItem(window, kItemLightPreview);
  Host().UpdateDialogItem(window, kItemLightPreview);
}

}  // namespace lm::extrude
