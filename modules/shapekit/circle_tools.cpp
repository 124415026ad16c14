#include "circle_tools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cursors.h"
#include "platform/messages.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shapekit_ids.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tech_tool_data.h"
#include "tool_events.h"
#include "trackkit/tracking_hook.h"

namespace lm::shapekit {
namespace {

constexpr int16_t kCirclePenXor = 10;
constexpr int32_t kObjectKindOval = 6;
constexpr int32_t kObjectKindArc = 7;
constexpr int32_t kHostPointerCursor = 5;

// The type of one of our circle tools (21300..21303), 0 for another tool.
int32_t TypeOf(PaletteTool* tool) {
  const PaletteToolData* data = tool != nullptr ? Host().GetPaletteToolData(tool) : nullptr;
  if (data == nullptr) return 0;
  for (int32_t n = 0; n < 4; ++n) {
    if (data->code == kCircleToolCodes[n]) return kCircleThreePoints + n;
  }
  return 0;
}

bool IsArcTool(int32_t type) { return type == kArcThreePoints || type == kArcRadius; }

PointD ToDoubles(const FixedPoint& p) { return {FixedToDouble(p.v), FixedToDouble(p.h)}; }

// The radius and centre in the document's unit, as the host writes them; a
// radius the host cannot write leaves the field as it was, a centre it
// cannot write leaves it empty.
void ShowCircleStatus(const FixedRect& r, const ArcD* arc) {
  StatusService& status = *Services().status;
  char radius[256], centre[256], text[600];
  if (status.FormatDistance((r.right - r.left) >> 1, radius, sizeof radius) != 0) return;
  if (status.FormatPoint((r.top >> 1) + (r.bottom >> 1), (r.left >> 1) + (r.right >> 1), centre, sizeof centre) != 0)
    centre[0] = '\0';
  if (arc == nullptr) {
    std::snprintf(text, sizeof text, "Radius: %s  Centre: %s", radius, centre);
  } else {
    std::snprintf(text, sizeof text, "Radius: %s  Centre: %s  Angle: %d", radius, centre, int(arc->sweepDegrees));
  }
  status.SetStatusField(3, text);
}

int32_t SetCircle(ObjectRef object, const CircleD& circle) {
  const std::optional<FixedRect> rect = CircleRect(circle);
  if (!rect) return kNoCircle;
  if (Host().SetObjectFrame(object, &*rect) != 0) return -1;
  Host().RecalcObjectBounds(object, 0);
  ShowCircleStatus(*rect, nullptr);
  return 0;
}

// The arc of `circle` from p1 to p2 through p3; the frame is the circle's
// square, the bounds the arc's own.
int32_t SetArc(ObjectRef object, const CircleD& circle, const PointD& p1, const PointD& p2, const PointD& p3) {
  const std::optional<FixedRect> rect = CircleRect(circle);
  if (!rect) return kNoCircle;
  const ArcD arc = ArcFromPoints(circle.centre, p1, p2, p3);
  if (Host().SetShapeParameters(object, arc.hostStart * 65536, arc.hostSweep) != 0) return -1;
  if (Host().SetObjectFrame(object, &*rect) != 0) return -1;
  Host().RecalcObjectBounds(object, 0);
  ShowCircleStatus(*rect, &arc);
  return 0;
}

// 0 when the user pressed the left button, 1 when no press is waiting.
int32_t PollTrackingClick() {
  platform::MSG message{};
  while (platform::PeekMessageA(&message, nullptr, platform::WM_MOUSEFIRST, platform::WM_MOUSEFIRST + 9,
                                platform::PM_REMOVE)) {
    if (message.message == platform::WM_LBUTTONDOWN) return 0;
  }
  return 1;
}

// Follows the pointer until the next press, calling `step` for each place
// it moved a step to and for the press itself; answers the press's point.
template <typename Step>
FixedPoint TrackToClick(const FixedPoint& from, Step&& step) {
  FixedPoint last = from, mouse{};
  while (true) {
    Host().GetMousePosition(&mouse, 0);
    if (MovedATrackingStep(mouse, last)) {
      Services().status->ShowStatusPoint(mouse.v, mouse.h);
      last = mouse;
      step(mouse);
    }
    Host().PollTrackingPointer();
    if (PollTrackingClick() == 0) break;
  }
  Host().GetMousePosition(&mouse, 0);
  if (MovedATrackingStep(mouse, last)) step(mouse);
  return mouse;
}

// 0 when the last step, the press that ends the tool included, gave a
// valid circle or arc (the second click's circle stands while the pointer
// has not moved since); else kNoCircle.
int32_t TrackCircleTool(ObjectRef object, int32_t type, const FixedPoint& start) {
  int32_t status = Host().MakeObjectOfKind(IsArcTool(type) ? kObjectKindArc : kObjectKindOval, object);
  if (status != 0) return status;
  const int16_t savedMode = trackkit::SetDrawMode(kCirclePenXor);
  trackkit::PenModeProc kept = trackkit::HookDrawProc();
  bool valid = false;
  const PointD s = ToDoubles(start);
  const auto keep = [&valid](int32_t result) { valid = result == 0; };
  const FixedPoint second = TrackToClick(start, [&](const FixedPoint& m) {
    if (type == kCircleRadius) keep(SetTwoPointGeometry(object, type, s, ToDoubles(m)));
  });
  if (type != kCircleRadius) {
    const PointD q = ToDoubles(second);
    keep(SetTwoPointGeometry(object, type, s, q));
    TrackToClick(second, [&](const FixedPoint& m) { keep(SetCircleGeometry(object, type, s, q, ToDoubles(m))); });
  }
  trackkit::RestoreDrawProc(kept);
  trackkit::SetDrawMode(savedMode);
  return valid ? 0 : kNoCircle;
}

void CircleToolMouseDown(PaletteTool* tool, const ToolMouseEvent* event) {
  if (event == nullptr) return;
  if (!LayerTakesObjects()) return;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return;
  Host().DeselectAllObjects();
  const ObjectRef object = Host().NewObject();
  status = object == -1 ? -1 : TrackCircleTool(object, TypeOf(tool), event->point);
  if (status == 0) status = PlaceMadeObject(object);
  if (status != 0 && object != -1) Host().DisposeObject(object);
  ShowCreateFailure(status);
  undo.EndUndoGroup(status);
}

std::string CircleText(int32_t id) { return ToolString().FromResource(id).Text(); }

void SetHostPointer() {
  platform::SetCursor(platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(intptr_t(kHostPointerCursor))));
}

int32_t NameIndex(PaletteTool* tool) { return TypeOf(tool) - kCircleThreePoints; }

const ContextMessageTable<PaletteTool*> kCircleToolEvents =
    ContextMessageTable<PaletteTool*>{}
        .On<TM_TOOL_PREPARE>([] {
          if (TechToolData* data = TechData()) {
            data->toolType = uint32_t(kCircleThreePoints);
            data->cursor = platform::LoadCursorA(ModuleInstance, platform::MAKEINTRESOURCEA(kCursorCircleTools));
          }
          return 1;
        })
        .On<TM_TOOL_SET_CURSOR>([] {
          SetHostPointer();
          return 1;
        })
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](PaletteTool* tool, const ToolMouseEvent& event) {
          CircleToolMouseDown(tool, &event);
          return 1;
        })
        .On<TM_TOOL_DESELECT>([] { return 1; })
        .On<TM_TOOL_SHOW_TIP>([](PaletteTool* tool) {
          Host().SetStatusText(CircleText(kStrToolNameBase + NameIndex(tool)).c_str(), 3, 1);
          return 1;
        })
        .On<TM_TOOL_STATUS>([](PaletteTool* tool) {
          Host().SetStatusText(CircleText(kStrToolNameBase + NameIndex(tool)).c_str(), 1, 1);
          Host().SetStatusText("", 2, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool* tool, ToolNameRecord& record) {
          const int32_t type = TypeOf(tool);
          GiveToolName(CircleText(type != 0 ? kStrToolTitleBase + NameIndex(tool) : kStrModuleTitle), record);
          return 1;
        });

}  // namespace

int32_t SetTwoPointGeometry(ObjectRef object, int32_t type, const PointD& s, const PointD& q) {
  const double distance = DoublePointDistance(s, q);
  if (type == kCircleRadius) return distance > 0 ? SetCircle(object, {s, distance}) : kNoCircle;
  if (type == kArcRadius) return distance > 0 ? SetArc(object, {s, distance}, q, q, q) : kNoCircle;
  const CircleD onDiameter{{(s.v + q.v) / 2, (s.h + q.h) / 2}, distance / 2};
  if (type == kArcThreePoints) return distance > 0 ? SetArc(object, onDiameter, s, q, q) : kNoCircle;
  return SetCircle(object, onDiameter);
}

int32_t SetCircleGeometry(ObjectRef object, int32_t type, const PointD& s, const PointD& q, const PointD& m) {
  if (type == kCircleRadius) return SetTwoPointGeometry(object, type, s, m);
  if (type == kArcRadius) {
    const double radius = DoublePointDistance(s, q);
    return radius > 0 ? SetArc(object, {s, radius}, q, m, m) : kNoCircle;
  }
  const std::optional<CircleD> circle = CircleFromThreePoints(s, q, m);
  if (!circle) return kNoCircle;
  if (type == kArcThreePoints) return SetArc(object, *circle, s, q, m);
  return SetCircle(object, *circle);
}

void RegisterCircleTools(int16_t toolId) {
  for (int32_t n = 0; n < 4; ++n) {
    Host().RegisterPaletteTool(0, 0, kCircleThreePoints + n, n >= 2 ? kObjectKindArc : kObjectKindOval, toolId,
                               kCircleToolCodes[n], kHostOvalGroup, n + 1, Guarded<&CircleToolProc>);
  }
}

int32_t CircleToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kCircleToolEvents.Dispatch(code, data, 0, tool);
}

}  // namespace lm::shapekit
