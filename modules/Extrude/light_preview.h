// The palette's light preview (item 127): a small lit surface of
// revolution drawn with the working settings' material and light, and a grey
// handle where the light stands across it. A click puts the light there, a
// drag of the handle moves it while the picture follows. Only the working
// settings' light x and y change.
#pragma once

#include <cstdint>

#include "math3d.h"
#include "record_access.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::extrude {

// What the picture is drawn into for one paint: an offscreen buffer copied
// onto the context in one step, or (no buffer) the context itself.
class OffscreenPainter {
 public:
  OffscreenPainter(bool toDC, void* dc, const FixedRect* bounds);
  ~OffscreenPainter();
  OffscreenPainter(const OffscreenPainter&) = delete;
  OffscreenPainter& operator=(const OffscreenPainter&) = delete;
  void Begin();
  void End();
  void Present();
  bool buffered() const { return buffer_ != nullptr; }

 private:
  bool toDC_;
  Offscreen* buffer_ = nullptr;
};

// The light held to the picture's drawing area: x 0.06-0.94, y 0.07-0.92.
Vector3 ClampToPreview(const Vector3& position);
// Where the picture and its handle are drawn inside the item's rectangle.
Rect16 PreviewDrawingArea(const Rect16& item);
// The handle's centre for a position in a rectangle, truncated, unclamped.
Point16 LightHandleCentre(const Rect16& area, const Vector3& position);
// True when the point is in the hit square around the handle as drawn.
bool LightHandleHit(Point16 point, const Rect16& item);
// The working light's new position for a point of the item (x and y
// clamped, z kept).
Vector3 PreviewPointToLight(const Rect16& item, const Point16& point);

// The preview's surface: 12 outline points turned half a turn in 10 steps
// about the vertical axis. 0 when made.
int16_t BuildPreviewSurface(void** out);
// The surface takes the working settings with 10 steps (a Sweep's angle,
// else half a turn), a size of 40 x 30 x 30 and a view centred on `area`.
void PreparePreviewSurface(Record record, const FixedRect* area);
void RenderPreviewSurface(const FixedRect* area);
void DrawLightHandle(const Rect16& area);
void PaintLightPreview(OffscreenPainter* painter, FixedRect* area);
void DrawLightPreview(void* dc, FixedRect* area);

// The palette's events for item 127: its paint, a press (a click, or a drag
// of the handle) and the cursor over it.
int32_t DrawLightPreviewItem(const DialogDrawItemRecord& draw);
void PressLightPreview(DialogWindow* window, const DialogMouseRecord& press);
void AdjustLightPreviewCursor(const DialogMouseRecord& at);
void RedrawLightPreview(DialogWindow* window);

}  // namespace lm::extrude
