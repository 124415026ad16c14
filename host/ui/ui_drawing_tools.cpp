// The host's rectangle, oval and polygon tools. Each offers its entry of
// typed values while it is chosen: the position (X, Y) and size of the next
// shape, a first button that makes it there and a second that puts the size
// back to its default. A press makes the shape at the pointer: dragged, in
// the rectangle of the drag; clicked (or simulated by a module), in the
// tool's size. Each shape made is selected alone and is one undo step.
#include <cmath>
#include <cstring>

#include "host/documents.h"
#include "host/host.h"
#include "host/tool_entry.h"
#include "host/ui.h"
#include "host/undo.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_param_records.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

// The kinds of state the host keeps for undo of a new object.
constexpr int16_t kUndoMade = 5;
constexpr double kDefaultSize = 72.0;
constexpr double kLargestPosition = 30000.0;

struct DrawingTool {
  uint32_t code;
  int8_t kind;
  const char* title;
  int32_t position;
};
constexpr DrawingTool kDrawingTools[] = {
    {0x52454354, kObjectRect, "Rectangle", 1},   // 'RECT'
    {0x4F56414C, kObjectOval, "Oval", 2},        // 'OVAL'
    {0x504F4C59, kObjectPolygon, "Polygon", 3},  // 'POLY'
};

// What each tool keeps between shapes: where the last went and its size.
struct ToolValues {
  double h = 0.0, v = 0.0;
  double width = kDefaultSize, height = kDefaultSize;
};
ToolValues gValues[std::size(kDrawingTools)];

const DrawingTool* Find(PaletteTool* tool, size_t* index) {
  for (size_t i = 0; i < std::size(kDrawingTools); ++i) {
    if (tool != nullptr && tool->data.code == kDrawingTools[i].code) {
      *index = i;
      return &kDrawingTools[i];
    }
  }
  return nullptr;
}

void SetField(ToolParamField& field, const char* label, double value, double minimum) {
  std::strncpy(field.label, label, sizeof field.label - 1);
  field.value = value;
  field.minimum = minimum;
  field.maximum = kLargestPosition;
}

void SetButton(ToolParamButton& button, const char* caption) {
  button.present = 1;
  button.hidden = 0;
  std::strncpy(button.caption, caption, sizeof button.caption - 1);
}

ToolParamRecord EntryOf(const DrawingTool& tool, const ToolValues& values) {
  ToolParamRecord record;
  InitToolParamRecord(record);
  std::strncpy(record.title, tool.title, sizeof record.title - 1);
  SetField(record.fields[0], "X", values.h, -kLargestPosition);
  SetField(record.fields[1], "Y", values.v, -kLargestPosition);
  SetField(record.fields[2], "Width", values.width, 1.0);
  SetField(record.fields[3], "Height", values.height, 1.0);
  SetButton(record.buttons[0], "Create");
  SetButton(record.buttons[1], "Reset");
  return record;
}

// The polygon a tool makes: the hexagon whose corners touch the middle of
// the frame's sides and its top and bottom a quarter in from the corners.
std::vector<FixedPoint> HexagonIn(const FixedRect& f) {
  const auto at = [&f](double x, double y) {
    return FixedPoint{Fixed(f.top + std::lround((double(f.bottom) - f.top) * y)),
                      Fixed(f.left + std::lround((double(f.right) - f.left) * x))};
  };
  return {at(0.25, 0), at(0.75, 0), at(1, 0.5), at(0.75, 1), at(0.25, 1), at(0, 0.5)};
}

FixedRect FrameAt(const ToolValues& values) {
  return FixedRect{DoubleToFixed(values.v), DoubleToFixed(values.h), DoubleToFixed(values.v + values.height),
                   DoubleToFixed(values.h + values.width)};
}

// The tool's values shown again in its entry.
void ShowValues(Ui& ui, const DrawingTool& tool, const ToolValues& values) {
  ui.toolEntry().Update(EntryOf(tool, values));
}

// A press: the drag's rectangle, or the tool's size at the press.
int32_t Pressed(Ui& ui, const DrawingTool& tool, ToolValues& values, const ToolMouseEvent& event) {
  HostProcs& procs = CurrentHost().procs();
  MouseState state{};
  procs.TrackMouseDrag(&state, nullptr, nullptr);
  FixedPoint end = event.point;
  procs.GetMousePosition(&end, 0);
  const double h0 = FixedToDouble(event.point.h), v0 = FixedToDouble(event.point.v);
  const double h1 = FixedToDouble(end.h), v1 = FixedToDouble(end.v);
  if (std::fabs(h1 - h0) >= 1.0 && std::fabs(v1 - v0) >= 1.0) {
    values.width = std::fabs(h1 - h0);
    values.height = std::fabs(v1 - v0);
  }
  values.h = std::fmin(h0, h1);
  values.v = std::fmin(v0, v1);
  const int32_t status = MakeShape(CurrentHost(), tool.kind, FrameAt(values));
  ShowValues(ui, tool, values);
  return status == kResultOk ? 1 : 0;
}

bool InRange(double value, double minimum) {
  return std::isfinite(value) && value >= minimum && value <= kLargestPosition;
}

// A button of the tool's own entry; another entry's record is not the
// tool's to answer.
int32_t ButtonPressed(Ui& ui, const DrawingTool& tool, ToolValues& values, ToolParamRecord* const* held) {
  if (*held == nullptr) return kResultRefused;
  const ToolParamRecord& record = **held;
  if (std::strncmp(record.title, tool.title, sizeof record.title) != 0) return 0;
  if (record.subCode == kToolParamSecondButton) {
    values.width = values.height = kDefaultSize;
    ShowValues(ui, tool, values);
    return 1;
  }
  if (record.subCode != kToolParamFirstButton) return 0;
  const ToolParamField* f = record.fields;
  if (!InRange(f[0].value, -kLargestPosition) || !InRange(f[1].value, -kLargestPosition) || !InRange(f[2].value, 1.0) ||
      !InRange(f[3].value, 1.0))
    return kResultRefused;
  values = ToolValues{f[0].value, f[1].value, f[2].value, f[3].value};
  const int32_t status = MakeShape(CurrentHost(), tool.kind, FrameAt(values));
  ShowValues(ui, tool, values);
  return status == kResultOk ? 1 : status;
}

int32_t DrawingToolProc(PaletteTool* palette, uint32_t code, void* data) {
  size_t index = 0;
  const DrawingTool* tool = Find(palette, &index);
  if (tool == nullptr) return 0;
  Ui& ui = CurrentUi();
  ToolValues& values = gValues[index];
  switch (code) {
    case TM_TOOL_SELECTED: ui.toolEntry().Open(EntryOf(*tool, values)); return 1;
    case TM_TOOL_DESELECT: ui.toolEntry().Close(EntryOf(*tool, values)); return 1;
    case TM_TOOL_MOUSE_DOWN:
      return data != nullptr ? Pressed(ui, *tool, values, *static_cast<const ToolMouseEvent*>(data)) : 0;
    case TM_HOOK_TOOL_PARAMETERS:
      return data != nullptr ? ButtonPressed(ui, *tool, values, static_cast<ToolParamRecord* const*>(data)) : 0;
    default: return 0;
  }
}

}  // namespace

int32_t MakeShape(Host& host, int8_t kind, const FixedRect& frame, ObjectRef* made) {
  HostProcs& procs = host.procs();
  if (host.documents().current() == nullptr) return kResultRefused;
  const ObjectRef object = procs.NewObject();
  if (object == kNoObject) return kResultRefused;
  if (procs.MakeObjectOfKind(kind, object) != kResultOk) {
    procs.DisposeObject(object);
    return kResultRefused;
  }
  SelectionService& selection = *host.services().selection;
  ObjectList* list = selection.NewObjectList();
  if (list == nullptr) {
    procs.DisposeObject(object);
    return kResultOutOfMemory;
  }
  Undo& undo = host.undo();
  undo.BeginGroup();
  undo.SetTexts("Undo Create", "Redo Create");
  int32_t status = host.services().page->PlaceObjectAt(nullptr, object);
  if (status == kResultOk) {
    selection.AddToSelectionList(list, object);
    status = procs.SaveUndoState(kUndoMade, list);
  }
  selection.DisposeObjectList(list);
  if (status == kResultOk && kind == kObjectPolygon) {
    const std::vector<FixedPoint> points = HexagonIn(frame);
    status = procs.SetObjectPoints(object, points.data(), int32_t(points.size()));
    procs.SetObjectFlags(object, kObjectClosed, 1);
    procs.RecalcObjectBounds(object, 1);
  } else if (status == kResultOk) {
    status = procs.SetObjectFrame(object, &frame);
  }
  // The stroke set for new objects, when one was set.
  if (const Document* document = host.documents().current(); status == kResultOk && document->defaultStroke) {
    const Document::DefaultStroke& stroke = *document->defaultStroke;
    status = procs.SetObjectStrokeData(object, stroke.kind, stroke.data.data(), uint32_t(stroke.data.size()));
  }
  if (status == kResultOk) status = host.documents().SelectOnly(object);
  if (status == kResultOk && made != nullptr) *made = object;
  return undo.EndGroup(status);
}

void RegisterDrawingTools(Ui& ui) {
  for (ToolValues& values : gValues) values = ToolValues{};
  for (const DrawingTool& tool : kDrawingTools) {
    PaletteToolData data{};
    data.id = int32_t(ui.toolCount()) + 1;
    data.code = tool.code;
    data.group = 0x44524157;  // 'DRAW'
    data.position = tool.position;
    data.ownerTool = -1;
    ui.RegisterTool(data, 0, &DrawingToolProc);
  }
}

}  // namespace lm::host
