#include "edit_drag.h"

#include <algorithm>
#include <cmath>

#include "edit_box_record.h"
#include "extrude_palette.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "sdk/draw_port.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "view_pointer.h"

namespace lm::extrude {
namespace {

// The pointer in window pixels, kept on the page the view shows.
WindowPoint Pointer() {
  FixedPoint at{};
  Host().GetMousePosition(&at, 0);
  at = ViewToDocument(at);
  if (PageService* pages = Services().page) {
    FixedRect page{};
    if (pages->GetPageRect(pages->GetCurrentPage(), &page) == 0 && page.right > page.left) {
      at.v = std::clamp(at.v, page.top, page.bottom);
      at.h = std::clamp(at.h, page.left, page.right);
    }
  }
  WindowPoint window{};
  Host().DocToWindowPoint(&at, &window);
  return window;
}

WindowPoint ToWindow(const FixedPoint& p) {
  WindowPoint window{};
  Host().DocToWindowPoint(&p, &window);
  return window;
}

void ToggleCircle(const FixedRect& circle) {
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  BeginFeedbackPen();
  port.SetPenMode(kPenXor);
  port.DrawOval(kVerbFrame, &circle);
  port.SetPenMode(kPenCopy);
  EndFeedbackPen();
}

struct Drag {
  ObjectRef object = kNoObject;
  Record record;
  bool live = false;
  bool rotating = false;
  WindowPoint previous{}, centre{}, handle{};
  double ballRadius = 0, circleRadius = 0;
  Vector3 startSize;
  // The scaling reference: the pointer's reach along the handle's
  // direction where the stretch began; unset until it is a pixel from the
  // centre line.
  bool haveReach = false;
  double reach0 = 0;
  double ux = 0, uy = 0;
};

// How far the window point lies from the centre along the handle's direction.
double Reach(const Drag& d, WindowPoint p) { return d.ux * (d.centre.h - p.h) + d.uy * (d.centre.v - p.v); }

// False when the movement changed nothing (a stretch not begun yet).
bool RunStep(Drag& d, EditObjectDB& box, WindowPoint now, FixedRect* frame) {
  ExtrusionHeader h = d.record.Header();
  DragStep step;
  step.axis = h.rotationAxis;
  step.active = true;
  step.dx = double(now.h - d.previous.h);
  step.dy = double(now.v - d.previous.v);
  step.ballRadius = d.ballRadius;
  step.pointerDistance = std::hypot(double(now.h - d.centre.h), double(now.v - d.centre.v));
  step.turnAngle = PointAngleDegrees(d.previous.h - d.centre.h, d.previous.v - d.centre.v) -
                   PointAngleDegrees(now.h - d.centre.h, now.v - d.centre.v);
  box.view.orientation = h.view.orientation;
  if (d.rotating) {
    step.mode = kDragRotate;
    step.sizeX = h.view.size.x, step.sizeY = h.view.size.y, step.sizeZ = h.view.size.z;
    step.circleRadius = d.circleRadius;
    box.ApplyDragStep(&step);
    ShowRotationAngles(step.orientation);
  } else {
    if (!d.haveReach) {
      const double reach = Reach(d, now);
      if (std::fabs(reach) < 1.0) return false;
      d.haveReach = true;
      d.reach0 = reach;
      return false;
    }
    const double ratio = std::fabs(Reach(d, now) / d.reach0);
    Vector3 size = h.view.size;
    double* axis = h.rotationAxis == 0 ? &size.x : h.rotationAxis == 1 ? &size.y : &size.z;
    const double* start = h.rotationAxis == 0 ? &d.startSize.x : h.rotationAxis == 1 ? &d.startSize.y : &d.startSize.z;
    if (Host().IsAltKeyDown()) {
      size = {d.startSize.x * ratio, d.startSize.y * ratio, d.startSize.z * ratio};
    } else {
      *axis = *start * ratio;
    }
    for (double* c : {&size.x, &size.y, &size.z}) *c = std::clamp(*c, kSmallestSize, kLargestSize);
    step.mode = kDragScale;
    step.sizeX = size.x, step.sizeY = size.y, step.sizeZ = size.z;
    box.ApplyDragStep(&step);
    h.view.size = size;
  }
  h.view.modelMatrix = step.model;
  h.view.orientation = step.orientation;
  d.record.Store(h);
  if (!d.rotating) h.view.ProjectedFrame(*frame);
  return true;
}

}  // namespace

double PointAngleDegrees(double h, double v) { return std::atan2(v, h) * 180.0 / kPi; }

bool TrackRecordDrag(ObjectRef object, int32_t face, int32_t handle, FixedRect* frame, uint8_t* live) {
  const platform::HWND window = platform::GetActiveWindow();
  platform::SetCapture(window);
  bool changed = false;
  Drag d{};
  d.object = object;
  d.record = RecordOf(object);
  EditObjectDB* box = EditDatabaseOf(d.record);
  if (box != nullptr) {
    // A press held still first.
    const WindowPoint start = Pointer();
    const uint32_t pressed = Host().GetTickCount();
    bool held = true;
    while ((held = Host().IsMouseButtonDown() != 0) && Pointer() == start &&
           Host().GetTickCount() - pressed <= kLongPressMs) {
      platform::Sleep(20);
    }
    d.live = Host().GetTickCount() - pressed > kLongPressMs;
    *live = d.live ? 1 : 0;

    const FixedRect f = *frame;
    d.rotating = handle == kNoHandle || face == kNoFace;
    FixedRect circle{};
    if (d.rotating) {
      const double w = FixedToDouble(f.right - f.left), hgt = FixedToDouble(f.bottom - f.top);
      d.ballRadius = std::hypot(w, hgt) / 2;
      const Fixed cv = f.top + (f.bottom - f.top) / 2, ch = f.left + (f.right - f.left) / 2;
      const Fixed half = Fixed(d.ballRadius * 65536.0);
      circle = {cv - half, ch - half, cv + half, ch + half};
      Rect16 whole{};
      Host().FixedRectToShortRect(&f, &whole);
      d.circleRadius = std::hypot(double(whole.right - whole.left), double(whole.bottom - whole.top)) / 2;
      if (!d.live) ToggleCircle(circle);
    } else if (handle == kFaceHandle && face != 7) {
      box->SetActiveAxisFromFace(int16_t(face));
      ExtrusionHeader h = d.record.Header();
      h.rotationAxis = box->GetActiveAxis();
      d.record.Store(h);
    }
    FixedPoint centre{}, handlePoint{};
    box->ProjectBoxCentre(&centre);
    box->GetFaceCentre(face, &handlePoint);
    d.centre = ToWindow(centre);
    d.handle = ToWindow(handlePoint);
    d.startSize = d.record.Header().view.size;
    const double hx = double(d.centre.h - d.handle.h), hy = double(d.centre.v - d.handle.v);
    const double length = std::hypot(hx, hy);
    if (length > 0) d.ux = hx / length, d.uy = hy / length;
    if (!d.rotating && length > 0) {
      const double reach = Reach(d, start);
      d.haveReach = std::fabs(reach) >= 1.0;
      d.reach0 = reach;
    }
    if (d.live) DrawEditBox(d.record);
    d.previous = start;

    // The first pass takes a movement the held-press test already saw.
    for (bool first = true; first || Host().IsMouseButtonDown() != 0; first = false) {
      const WindowPoint now = Pointer();
      if (now == d.previous) {
        if (!first) platform::Sleep(20);
        if (first && !held) break;
        continue;
      }
      if (d.live) Host().InvalidateObject(object, 1);
      if (!d.live) DrawEditBox(d.record);
      if ((d.rotating || length > 0) && RunStep(d, *box, now, frame)) changed = true;
      if (!d.live) DrawEditBox(d.record);
      d.previous = now;
      if (d.live) {
        Host().InvalidateObject(object, 0);
        Host().RecalcObjectBounds(object, 0);
        Host().RedrawNow();
      }
      if (first && !held) break;
    }
    if (d.live) DrawEditBox(d.record);
    if (d.rotating && !d.live) ToggleCircle(circle);
    *live = 0;
  }
  platform::ReleaseCapture();
  return changed;
}

}  // namespace lm::extrude
