#include "specs_apply.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data_page.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_tool_messages.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "specs_actions.h"
#include "specs_creation.h"
#include "specs_geometry.h"
#include "specs_read.h"
#include "specs_record.h"
#include "specs_text.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

// Kinds of state the host keeps for undo before a change.
constexpr int16_t kUndoMade = 5;
constexpr int16_t kUndoMove = 6;
constexpr int16_t kUndoResize = 30;
constexpr int16_t kUndoLine = 53;
constexpr int16_t kUndoShape = 54;
// The text utilities, which wrap a text again on request.
constexpr uint32_t kTextUtilitiesCode = 0x54657855;  // 'TexU'
// The corner radii a rectangle converted into a rounded one gets.
constexpr Fixed kConvertedRadius = 25 << 16;

int8_t HostKindOf(int16_t kind) {
  switch (kind) {
    case kSpecLine: return kObjectLine;
    case kSpecRect: return kObjectRect;
    case kSpecRoundRect: return kObjectRoundRect;
    case kSpecOval: return kObjectOval;
    case kSpecArc: return kObjectArc;
    default: return kObjectNone;
  }
}

bool IsBoxKind(int16_t kind) { return kind == kSpecRect || kind == kSpecRoundRect || kind == kSpecOval; }

// A rectangle, rounded rectangle or oval becomes one of the others. The
// host keeps the object's whole state for undo first, the kind with it.
void ConvertKind(ObjectRef object, int16_t kind) {
  Host().SaveUndoState(kUndoShape, nullptr);
  Services().document->UpdateObject(object, 1);
  Host().SetObjectKind(object, HostKindOf(kind));
  if (kind == kSpecRoundRect) {
    const FixedPoint radii{kConvertedRadius, kConvertedRadius};
    Host().SetObjectCornerRadii(object, &radii);
  }
  Services().document->UpdateObject(object, 0);
}

void ApplyLine(ObjectRef object, const SpecsRecord& s) {
  Services().document->UpdateObject(object, 1);
  Host().SaveUndoState(kUndoLine, nullptr);
  const FixedRect line = ShownRect(s);
  Services().transform->SetObjectTransform(object, nullptr);
  const FixedRect at = ToDocumentRect(line);
  const FixedPoint points[2] = {{at.top, at.left}, {at.bottom, at.right}};
  Host().SetObjectPoints(object, points, 2);
  Host().RecalcObjectBounds(object, 1);
  Services().document->UpdateObject(object, 1);
}

void ApplyShape(ObjectRef object, SpecsRecord& s, const FixedRect& typed) {
  const SpecsRecord& saved = State().saved;
  if (s.shapeA == saved.shapeA && s.shapeB == saved.shapeB) return;
  Host().SaveUndoState(kUndoShape, nullptr);
  Services().document->UpdateObject(object, 1);
  if (s.kind == kSpecArc) {
    Host().SetShapeParameters(object, s.shapeA, s.shapeB);
  } else {
    const Fixed w = SaturateToFixed(double(typed.right) - typed.left);
    s.shapeA = std::clamp(s.shapeA, Fixed(-w), w);
    Host().SetShapeParameters(object, s.shapeA, s.shapeA);
  }
  Services().document->UpdateObject(object, 1);
}

// Asks the text utilities to wrap the text again after its frame changed.
void RequestWrap(ObjectRef object) {
  const int16_t tool = Host().FindToolByCode(kTextUtilitiesCode);
  if (tool < 0) return;
  WrapRequest request{};
  request.object = object;
  Host().SendToolMessage(tool, 0, TM_WRAP_REQUEST, &request);
}

// A text object's caption flag, frame insets and frame shape; the text is
// wrapped again once when its frame changed.
void ApplyText(ObjectRef object, const SpecsRecord& s) {
  const SpecsRecord& saved = State().saved;
  if (s.caption != saved.caption) {
    Host().SaveUndoState(kUndoShape, nullptr);
    Host().SetObjectField(object, s.caption, kCaptionField);
    Services().document->UpdateObject(object, 1);
  }
  const bool insets =
      s.inset1 != saved.inset1 || s.inset2 != saved.inset2 || s.inset3 != saved.inset3 || s.inset4 != saved.inset4;
  const bool shape = s.frameShape != saved.frameShape;
  if (!insets && !shape) return;
  TextFrameInfo frame{};
  if (Host().GetTextFrameInfo(object, &frame) != 0) return;
  Services().document->UpdateObject(object, 1);
  frame.insetTop = s.inset1;
  frame.insetBottom = s.inset3;
  frame.insetLeft = s.inset2;
  frame.insetRight = s.inset4;
  if (shape) frame.shape = s.frameShape;
  if (Host().SetTextFrameInfo(object, &frame) != 0) return;
  const bool anyInset = s.inset1 != 0 || s.inset2 != 0 || s.inset3 != 0 || s.inset4 != 0;
  if ((insets && anyInset) || (shape && s.frameShape != 1)) RequestWrap(object);
  Services().document->UpdateObject(object, 1);
}

void RefuseRect() {
  const std::string message = SpecsText(kStrOutOfRange);
  const std::string ok = SpecsText(kStrOk);
  Host().ShowAlert(message.c_str(), ok.c_str(), "", "");
}

void ApplyRect(ObjectRef object, const FixedRect& old, const FixedRect& typed) {
  if (!IsSoundRect(typed)) {
    RefuseRect();
    return;
  }
  Services().document->UpdateObject(object, 1);
  if (!State().geometryEdited && State().current.mode == kModeSizes) {
    Host().SaveUndoState(kUndoMove, nullptr);
    Host().OffsetObject(object, SaturateToFixed(double(typed.left) - old.left),
                        SaturateToFixed(double(typed.top) - old.top));
  } else {
    Host().SaveUndoState(kUndoResize, nullptr);
    const FixedRect at = ToDocumentRect(typed);
    Host().SetObjectFrame(object, &at);
  }
  Services().document->UpdateObject(object, 1);
}

}  // namespace

void ApplySpecs() {
  SpecsState& state = State();
  SpecsRecord& s = state.current;
  const SpecsRecord& saved = state.saved;
  UndoService& undo = *Services().undo;
  const int32_t opened = undo.BeginUndoGroup();
  const ObjectRef object = s.object;
  if (object != kNoObject) {
    Host().BeginObjectChanges();
    const FixedRect old = ReadObjectRect(object, saved.kind);
    const FixedRect typed = ShownRect(s);
    const int16_t hostKind = int16_t(Host().GetObjectKind(saved.object));
    if (IsBoxKind(saved.kind) && IsBoxKind(s.kind) && HostKindOf(s.kind) != hostKind) ConvertKind(object, s.kind);
    if (std::memcmp(s.name, saved.name, sizeof s.name) != 0) {
      Host().SaveUndoState(kUndoResize, nullptr);
      Host().SetObjectName(object, s.name);
    }
    if (saved.kind == kSpecText) ApplyText(object, s);
    if (saved.kind == kSpecLine) ApplyLine(object, s);
    if (saved.kind == kSpecArc || saved.kind == kSpecRoundRect) ApplyShape(object, s, typed);
    if (!(typed == old) && Host().CountMemberObjects(kSelectionObject) == 1 && saved.kind != kSpecLine)
      ApplyRect(object, old, typed);
    undo.SetUndoText(SpecsText(kStrUndoModify).c_str(), SpecsText(kStrRedoModify).c_str());
    Host().EndObjectChanges();
  }
  // The steps done stay one undo step, also when a later one failed.
  undo.EndUndoGroup(opened);
}

int32_t ApplyDataPage() {
  // A drawing tool's entry takes the typed values.
  if (InCreationMode()) return SendToolRecord(true);
  ActionService& actions = *Services().action;
  actions.SuspendRecording();
  const SpecsRecord& s = State().current;
  // The selection may have changed since the values were typed: only the
  // object shown takes them.
  if (s.object != kNoObject && Host().CountMemberObjects(kSelectionObject) == 1 &&
      Host().GetMemberObject(kSelectionObject, 0) == s.object) {
    ApplySpecs();
    State().saved = State().current;
    ReadObjectSpecs(s.object);
    RefreshDataPage();
    ShowMeasures();
    actions.ResumeRecording();
    RecordSpecsAction(State().current);
    return 1;
  }
  actions.ResumeRecording();
  return 1;
}

int32_t CreateObjectFromSpecs() {
  const SpecsRecord& s = State().current;
  const int8_t hostKind = HostKindOf(s.kind);
  if (hostKind == kObjectNone) return -1;
  const FixedRect rect = RecordRect(nullptr);
  if (s.kind != kSpecLine && !IsSoundRect(ShownRect(s))) {
    RefuseRect();
    return -1;
  }
  const ObjectRef object = Host().NewObject();
  if (object == kNoObject) return -1;
  if (Host().MakeObjectOfKind(hostKind, object) != 0) {
    Host().DisposeObject(object);
    return -1;
  }
  const Fixed w = SaturateToFixed(double(rect.right) - rect.left);
  if (s.kind == kSpecRoundRect) {
    const Fixed radius = std::clamp(s.shapeA, Fixed(0), std::max(w, Fixed(0)));
    Host().SetShapeParameters(object, radius, radius);
  }
  if (s.kind == kSpecArc) Host().SetShapeParameters(object, s.shapeA, s.shapeB);
  UndoService& undo = *Services().undo;
  SelectionService& selection = *Services().selection;
  ObjectList* list = selection.NewObjectList();
  int32_t status = undo.BeginUndoGroup();
  undo.SetUndoText(SpecsText(kStrUndoCreate).c_str(), SpecsText(kStrRedoCreate).c_str());
  ObjectPosition top{};
  if (list == nullptr) {
    status = -108;
    Host().DisposeObject(object);
  } else {
    Services().page->PlaceObjectAt(&top, object);
    selection.AddToSelectionList(list, object);
    Host().SaveUndoState(kUndoMade, list);
    selection.DisposeObjectList(list);
  }
  if (status == 0) {
    if (s.name[0] != '\0') Host().SetObjectName(object, s.name);
    if (s.kind == kSpecLine) {
      const FixedPoint points[2] = {{rect.top, rect.left}, {rect.bottom, rect.right}};
      Host().SetObjectPoints(object, points, 2);
      Host().RecalcObjectBounds(object, 1);
    } else {
      Host().SetObjectFrame(object, &rect);
    }
    Services().document->UpdateObject(object, 1);
    Host().BeginObjectChanges();
    ObjectPosition position{};
    selection.ClearSelection();
    if (Services().page->FindObjectLayer(0, object, &position) != 0)
      status = selection.SelectObject(object, &position, 1, 0);
    Host().EndObjectChanges();
  }
  return undo.EndUndoGroup(status);
}

}  // namespace lm::specsheet
