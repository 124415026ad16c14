#include "easy_shape_tool.h"

#include <cstdlib>
#include <vector>

#include "easy_shape_draw.h"
#include "outline_generators.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/tool_string.h"
#include "shapekit_ids.h"
#include "shell/module_globals.h"
#include "template_registry.h"
#include "tool_events.h"
#include "trackkit/tracking_hook.h"

namespace lm::shapekit {
namespace {

constexpr int16_t kPenXor = 10;

void DrawFeedback(ObjectRef object) {
  FixedRect frame{};
  Host().GetObjectFrame(object, &frame);
  ViewProcs& view = *ModuleHostGlobals->hostContext->viewProcs;
  view.BeginViewDrawing();
  DrawEasyShapeObject(object, frame, kVerbPen, false);
  view.EndViewDrawing();
}

// One step of a drag or a replay: the frame set and the outline stored.
int32_t ShapeStep(ObjectRef object, const RegisteredTemplate& entry, const FixedRect& frame, bool* takesText) {
  int32_t status = Host().SetObjectFrame(object, &frame);
  if (status == 0) status = StoreEasyShapeData(object, entry, takesText);
  if (status == 0) Host().RecalcObjectBounds(object, 0);
  return status;
}

// Follows the pointer until the button is let go; 0 with the frame of the
// last step, kNoDrag when it never moved a step, or an error.
int32_t DragNewEasyShape(ObjectRef object, const RegisteredTemplate& entry, const FixedPoint& start, bool* takesText,
                         FixedRect& lastFrame) {
  if (GeneratorForType(entry.shapeTemplate.shapeType) == nullptr) return -1;
  const bool fromCentre = ModuleHostGlobals->drawFromCentre != 0;
  const int16_t savedMode = trackkit::SetDrawMode(kPenXor);
  trackkit::PenModeProc kept = trackkit::HookDrawProc();
  FixedPoint last = start;
  int32_t result = kNoDrag;
  bool drawn = false, down = true;
  while (down) {
    down = Host().IsMouseButtonDown() != 0;
    FixedPoint mouse{};
    Host().GetMousePosition(&mouse, 0);
    if (!MovedATrackingStep(mouse, last)) continue;
    if (drawn) DrawFeedback(object);  // takes the previous outline away
    last = mouse;
    const FixedRect frame = DragFrame(start, mouse, fromCentre);
    result = ShapeStep(object, entry, frame, takesText);
    drawn = result == 0;
    if (drawn) {
      lastFrame = frame;
      DrawFeedback(object);
    }
  }
  if (drawn) DrawFeedback(object);
  trackkit::RestoreDrawProc(kept);
  trackkit::SetDrawMode(savedMode);
  if (result == kNoDrag) Host().MessageBeep(0);
  return result;
}

ActionService& Actions() { return *Services().action; }

void RecordEasyShapeCreation(ObjectRef object, const FixedRect& frame, uint32_t shapeType) {
  ActionService& a = Actions();
  ActionWriter* writer = a.NewWriter();
  if (writer == nullptr) return;
  int32_t status = a.PutInteger(writer, kKeyStamp, kStampValue);
  if (status == 0) status = a.PutRect(writer, kKeyFrame, &frame);
  if (status == 0) status = a.PutInteger(writer, kKeyShapeType, int32_t(shapeType));
  ActionDescriptor* descriptor = nullptr;
  if (a.CloseWriter(status, writer, &descriptor) != 0 || descriptor == nullptr) return;
  a.RecordAction(kShapekitOwner, kActionCreateShape, descriptor, kStepDialogNone);
  a.SetActionObject(1, reinterpret_cast<void*>(intptr_t(object)));
}

ObjectRef NewEasyShapeObject() {
  const ObjectRef object = Host().NewObject();
  if (object == -1) return -1;
  if (Host().MakeObjectOfKind(kObjectKindEasyShape, object) != 0 ||
      Host().SetObjectField(object, int32_t(kShapekitOwner), kFieldOwner) != 0) {
    Host().DisposeObject(object);
    return -1;
  }
  return object;
}

// A shape whose template takes text opens text entry in its text area: a
// framed text object over the area, in edit, so that what the user types
// next goes there.
int32_t StartTextEntry(ObjectRef shape) {
  TextAreaRequest area{};
  area.object = shape;
  GetTextAreaRect(area);
  if (area.answered == 0) return 0;
  const ObjectRef text = Host().NewObject();
  if (text == -1) return -1;
  const ObjectPosition top{0, 0, 0};
  if (Host().MakeObjectOfKind(kObjectText, text) != 0 || Host().SetObjectField(text, 0, kFieldTextFollows) != 0 ||
      Host().SetObjectBounds(&area.bounds, text) != 0 || Services().page->PlaceObjectAt(&top, text) != 0) {
    Host().DisposeObject(text);
    return -1;
  }
  GiveCurrentPaint(text);
  if (Host().SetEditObject(text) != 0) return -1;
  return Host().BeginTextEditing(&ModuleHostGlobals->hostContext->activeText);
}

}  // namespace

FixedRect DragFrame(const FixedPoint& start, const FixedPoint& mouse, bool fromCentre) {
  FixedPoint from = start;
  if (fromCentre) from = {start.v - (mouse.v - start.v), start.h - (mouse.h - start.h)};
  return {std::min(from.v, mouse.v), std::min(from.h, mouse.h), std::max(from.v, mouse.v), std::max(from.h, mouse.h)};
}

int32_t StoreEasyShapeData(ObjectRef object, const RegisteredTemplate& entry, bool* takesText) {
  const OutlineGenerator generate = GeneratorForType(entry.shapeTemplate.shapeType);
  if (generate == nullptr) return -1;
  const std::optional<GeneratedOutline> outline = generate(entry.shapeTemplate.Chunks());
  if (!outline) return -1;
  if (takesText != nullptr) *takesText = outline->takesText;
  const std::vector<uint8_t> data = BuildEasyShapeData(outline->path, entry.shapeTemplate);
  return Host().SetObjectData(object, data.data(), uint32_t(data.size()));
}

void CreateEasyShapeAt(PaletteTool* tool, const ToolMouseEvent* event) {
  if (event == nullptr) return;
  if (!LayerTakesObjects()) return;
  const RegisteredTemplate* entry = TemplateOfTool(tool);
  if (entry == nullptr) return;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return;
  Host().DeselectAllObjects();
  const ObjectRef object = NewEasyShapeObject();
  bool takesText = false;
  FixedRect frame{};
  status = object == -1 ? -1 : DragNewEasyShape(object, *entry, event->point, &takesText, frame);
  if (status == 0) status = PlaceMadeObject(object);
  if (status == 0 && Actions().IsRecording() != 0)
    RecordEasyShapeCreation(object, frame, entry->shapeTemplate.shapeType);
  if (status != 0 && object != -1) Host().DisposeObject(object);
  if (status == 0 && takesText) StartTextEntry(object);
  ShowCreateFailure(status);
  undo.EndUndoGroup(status);
}

int32_t ReplayEasyShapeCreation(ActionDescriptor* descriptor) {
  ActionService& a = Actions();
  uint32_t keys[] = {kKeyStamp, kKeyFrame, kKeyShapeType, 0};
  ActionReader* reader = a.OpenReader(descriptor, keys);
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  int32_t status = -1, shapeType = 0, stamp = 0;
  FixedRect frame{};
  if (a.GetNextKey(reader, &key, &type) != 0 && key == kKeyStamp) status = a.ReadInteger(reader, &stamp);
  while (status == 0 && a.GetNextKey(reader, &key, &type) != 0) {
    if (key == kKeyFrame) {
      status = a.ReadRect(reader, &frame);
    } else if (key == kKeyShapeType) {
      status = a.ReadInteger(reader, &shapeType);
    } else {
      status = -1;
    }
  }
  status = a.CloseReader(status, reader);
  const RegisteredTemplate* entry = TemplateOfType(uint32_t(shapeType));
  // A type no template has makes nothing and leaves the tools alone.
  if (status != 0 || entry == nullptr) return -1;
  UndoService& undo = *Services().undo;
  status = undo.BeginUndoGroup();
  if (status != 0) return status;
  PaletteTool* active = Host().GetCurrentPaletteTool();
  Host().SelectPaletteTool(Host().FindPaletteTool(entry->toolCode));
  Host().DeselectAllObjects();
  const ObjectRef object = NewEasyShapeObject();
  status = object == -1 ? -1 : ShapeStep(object, *entry, frame, nullptr);
  if (status == 0) status = PlaceMadeObject(object);
  if (status == 0) a.SetActionObject(1, reinterpret_cast<void*>(intptr_t(object)));
  if (status != 0 && object != -1) Host().DisposeObject(object);
  ShowCreateFailure(status);
  Host().SelectPaletteTool(active);
  return undo.EndUndoGroup(status);
}

}  // namespace lm::shapekit
