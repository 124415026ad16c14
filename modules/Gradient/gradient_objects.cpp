// Gradients on objects. A colour write goes through the ink palette's
// target (the selection's fill or pen) inside one undo group of its own, so
// that a failure anywhere takes back everything the group changed.
#include "gradient_objects.h"

#include <cstring>

#include "edit_session.h"
#include "gradient_geometry.h"
#include "gradient_state.h"
#include "gradient_suite.h"
#include "ink_data.h"
#include "sdk/byte_order.h"
#include "sdk/matrix.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr uint32_t kVectorGradientTool = FourCC("ObVg");
constexpr int32_t kStrUndoVectorGradient = 19203;
constexpr int32_t kStrRedoVectorGradient = 19204;
constexpr int32_t kStrUndoVectorTransparency = 19201;
constexpr int32_t kStrRedoVectorTransparency = 19202;
constexpr int32_t kTransparencyObjectKind = 4;  // a rectangle

// The undo data of a colour write: the object, the palette target, whether
// an edit session ran and the session's shown points at the time.
constexpr uint32_t kColorUndoBytes = 28;
struct ColorUndoData {
  ObjectRef object = -1;
  int32_t target = kInkTargetFill;
  uint8_t sessionRan = 0;
  FixedPoint shownStart{}, shownEnd{};
};

void WriteColorUndo(uint8_t* out, const ColorUndoData& d) {
  StoreLE32(out, uint32_t(d.object));
  StoreLE32(out + 4, uint32_t(d.target));
  out[8] = d.sessionRan;
  StoreLE32(out + 12, uint32_t(d.shownStart.v)), StoreLE32(out + 16, uint32_t(d.shownStart.h));
  StoreLE32(out + 20, uint32_t(d.shownEnd.v)), StoreLE32(out + 24, uint32_t(d.shownEnd.h));
}

ColorUndoData ReadColorUndo(const uint8_t* in) {
  ColorUndoData d;
  d.object = ObjectRef(LoadLE32(in));
  d.target = int32_t(LoadLE32(in + 4));
  d.sessionRan = in[8];
  d.shownStart = {Fixed(LoadLE32(in + 12)), Fixed(LoadLE32(in + 16))};
  d.shownEnd = {Fixed(LoadLE32(in + 20)), Fixed(LoadLE32(in + 24))};
  return d;
}

void EndSession() {
  EndEditSession(true);
  State().editSessionOpen = false;
  State().editSessionObject = -1;
}

// Undo and redo of a colour write: the host puts the fill back; the edit
// session, which showed the written gradient, ends, or for a redo gets the
// points it showed back.
int32_t ColorGradientUndo(UndoRecord*, int32_t code, void* data) {
  if ((code != kUndoCodeUndo && code != kUndoCodeRedo) || data == nullptr) return 0;
  // The undo record's data is the block this file stored.
  const ColorUndoData d = ReadColorUndo(static_cast<const uint8_t*>(data));
  if (State().editSessionOpen) {
    // The host brings the fill back after this record on a redo: the
    // session cannot test it here, and keeps showing the written gradient.
    if (d.sessionRan == 0 || code == kUndoCodeUndo) {
      EndSession();
    } else {
      State().sessionShownStart = d.shownStart;
      State().sessionShownEnd = d.shownEnd;
    }
  }
  if (d.object != -1) Host().InvalidateObject(d.object, 1);
  return 0;
}

// Undo and redo of a transparency write: the host puts the attribute back;
// an edit session showing the object ends and the object is selected again,
// so that its tool begins a session on what the object now holds.
int32_t TransparencyUndo(UndoRecord*, int32_t code, void* data) {
  if ((code != kUndoCodeUndo && code != kUndoCodeRedo) || data == nullptr) return 0;
  // The undo record's data is the object this file stored.
  const ObjectRef object = ObjectRef(LoadLE32(static_cast<const uint8_t*>(data)));
  if (State().editSessionOpen) {
    EndSession();
    PageService& pages = *Services().page;
    ObjectPosition where{};
    if (pages.FindObjectLayer(pages.GetCurrentPage(), object, &where) != 0) {
      Services().selection->SelectObject(object, &where, 1, 0);
    }
    Host().BeginToolChange();
    Host().EndToolChange();
    ObjectRef edited = object;
    Host().BroadcastMessage(TM_NOTIFY_EDITED_OBJECT, &edited);
  }
  if (object != -1) Host().InvalidateObject(object, 1);
  return 0;
}

// A new transparency object over the object's bounds, filled with the grey
// gradient, made the object's transparency: one undo group, closed with the
// first failure, which the host then takes back.
int32_t ApplyTransparencyGradient(ObjectRef object, GradientInk& ink) {
  // A transparency over an empty box would hide nothing and place nothing.
  const std::optional<FixedRect> box = ObjectBounds(object);
  if (!box || box->bottom <= box->top || box->right <= box->left) return kResultRefused;
  UndoService& undo = *Services().undo;
  if (const int32_t opened = undo.BeginUndoGroup()) return opened;
  UndoRecord* step = nullptr;
  int32_t status = undo.NewUndoRecord(&step, &TransparencyUndo, 4, 0);
  if (status == 0) {
    StoreLE32(static_cast<uint8_t*>(undo.GetUndoRecordData(step)), uint32_t(object));
    status = undo.PostUndoRecord(step, 0);
  }
  ObjectRef made = -1;
  if (status == 0) status = Services().object->NewPluginObject(&made, kTransparencyObjectKind, &*box, 0, nullptr, 0);
  if (status == 0) {
    Host().SetObjectStroke(made, 0);
    ObjectRef previous = -1;
    status = Services().objectAttribute->SetAttributeObject(object, made, &previous, 0, 0, 0);
  }
  if (status == 0) {
    DocumentService& document = *Services().document;
    const int32_t redraw = document.SetRedrawEnabled(0);
    ink.header.flags &= ~uint32_t(kGradientGreyTable);
    StoreGradientColorTable(ink);
    SquareRelativePoints(ink, *box);
    const std::vector<uint8_t> bytes = WriteGradientInk(ink);
    // The ink and its placement change together or not at all.
    const int32_t change = Host().BeginStateChange(0);
    status = Host().SetObjectInkFromData(made, kGradientToolCode, bytes.data(), uint32_t(bytes.size()), "");
    if (status == 0) status = Host().SetObjectFillGradient(made, nullptr);
    const int32_t closed = Host().EndStateChange(change, status, 1);
    if (status == 0) status = closed;
    if (status == 0) {
      ToolString undoText, redoText;
      undoText.FromResource(kStrUndoVectorTransparency);
      redoText.FromResource(kStrRedoVectorTransparency);
      undo.SetUndoText(undoText.Text(), redoText.Text());
    }
    document.SetRedrawEnabled(redraw);
  } else if (made != -1) {
    Services().object->DisposeObject(made);
  }
  return undo.EndUndoGroup(status);
}

// Only the object is selected, so that the palette's target reaches it
// and nothing else.
int32_t SelectOnlyObject(ObjectRef object) {
  SelectionService& selection = *Services().selection;
  selection.DeselectAll();
  ObjectPosition where{};
  PageService& pages = *Services().page;
  const bool found = pages.FindObjectLayer(pages.GetCurrentPage(), object, &where) != 0;
  return selection.SelectObject(object, found ? &where : nullptr, 1, 0);
}

int32_t ApplyColorGradient(ObjectRef object, GradientInk& ink, const GradientRecord& record, int32_t target) {
  if (const std::optional<FixedRect> box = ObjectFillBox(object)) SquareRelativePoints(ink, *box);
  ink.header.editStartPoint = record.startPoint;
  ink.header.editEndPoint = record.endPoint;
  const std::vector<uint8_t> bytes = WriteGradientInk(ink);
  UndoService& undo = *Services().undo;
  if (const int32_t opened = undo.BeginUndoGroup()) return opened;
  UndoRecord* step = nullptr;
  int32_t status = undo.NewUndoRecord(&step, &ColorGradientUndo, kColorUndoBytes, 0);
  if (status == 0) {
    ColorUndoData d;
    d.object = object;
    d.target = target;
    if (State().editSessionOpen) {
      d.sessionRan = 1;
      d.shownStart = State().sessionShownStart, d.shownEnd = State().sessionShownEnd;
    }
    WriteColorUndo(static_cast<uint8_t*>(undo.GetUndoRecordData(step)), d);
    status = undo.PostUndoRecord(step, 0);
  }
  // The write must not turn the object: its matrix goes back as it was.
  TransformService& transforms = *Services().transform;
  Matrix matrix = kIdentityMatrix;
  const bool transformed = transforms.GetObjectMatrix(object, &matrix) != 0;
  if (status == 0) status = SelectOnlyObject(object);
  if (status == 0) {
    // The edit records steps of its own: the host must not record the ink
    // it writes as a fill besides.
    ActionService* actions = Services().action;
    if (actions != nullptr) actions->SuspendRecording();
    status = Host().ApplyInkToTarget(bytes.data(), uint32_t(bytes.size()), kGradientToolCode, "", target);
    if (actions != nullptr) actions->ResumeRecording();
  }
  if (status == 0 && transformed) status = transforms.SetObjectMatrix(object, &matrix);
  if (status == 0) {
    ToolString undoText, redoText;
    undoText.FromResource(kStrUndoVectorGradient);
    redoText.FromResource(kStrRedoVectorGradient);
    undo.SetUndoText(undoText.Text(), redoText.Text());
  }
  return undo.EndUndoGroup(status);
}

}  // namespace

InkRef TransparencyInk(ObjectRef object) {
  ObjectAttributeService& attributes = *Services().objectAttribute;
  int32_t kind = 0;
  ObjectRef transparency = -1;
  if (attributes.HasObjectAttribute(object, &kind) == 0 || kind != kAttributeTransparency) return 0;
  if (attributes.GetAttributeObject(object, &transparency, 0, 0, 0) == 0) return 0;
  return Host().GetObjectFillInk(transparency);
}

int32_t GetObjectGradient(ObjectRef object, GradientRecord* record, uint8_t fromTransparency) {
  if (record == nullptr) return kResultRefused;
  std::memset(record, 0, sizeof *record);
  record->startLevel = record->endLevel = kGradientLevelUnset;
  record->reserved4 = 6;
  if (object == 0) {
    SelectionService& selection = *Services().selection;
    if (selection.GetSelectionCount() != 1) return kResultRefused;
    object = selection.GetSelectedObject(1);
  }
  if (object == -1) return kResultRefused;
  const InkRef ink = fromTransparency != 0 ? TransparencyInk(object) : Host().GetObjectFillInk(object);
  if (ink == 0 || Host().GetInkType(ink) != kGradientToolCode) return 0;
  const std::optional<GradientInk> read = GradientOfInk(ink);
  if (!read) return kResultRefused;
  GradientRecord filled{};
  filled.hasColors = record->hasColors;
  filled.startLevel = filled.endLevel = kGradientLevelUnset;
  if (FillRecordFromInkData(filled, *read) != 0) return kResultRefused;
  *record = filled;
  return 0;
}

int32_t ApplyRecordToObject(ObjectRef object, GradientRecord* record) {
  return ApplyRecordToTarget(object, record, Host().GetInkPaletteTarget(0));
}

int32_t ApplyRecordToTarget(ObjectRef object, GradientRecord* record, int32_t target) {
  if (record == nullptr) return kResultRefused;
  if (object == 0) {
    SelectionService& selection = *Services().selection;
    if (selection.GetSelectionCount() != 1) return 0;
    object = selection.GetSelectedObject(1);
  }
  if (object == -1 || !ObjectBounds(object)) return kResultRefused;
  GradientInk ink;
  if (const int32_t status = RecordToInk(*record, ink)) return status;
  const int32_t status = record->hasColors != 0 ? ApplyColorGradient(object, ink, *record, target)
                                                : ApplyTransparencyGradient(object, ink);
  InvalidateSessionArea(object);
  return status;
}

void SwitchToEditTool(uint32_t code, ObjectRef object) {
  if (object == -1) return;
  Host().BeginToolChange();
  if (PaletteTool* tool = Host().FindPaletteTool(code)) Host().SelectPaletteTool(tool);
  Host().EndToolChange();
  ObjectRef edited = object;
  Host().BroadcastMessage(TM_NOTIFY_EDITED_OBJECT, &edited);
}

int32_t ApplyGradientInkToTarget(const void* data, uint32_t size, const char* name, int32_t target) {
  const bool sessionRan = State().editSessionOpen;
  const ObjectRef edited = State().editSessionObject;
  if (sessionRan) EndSession();
  const int32_t status = Host().ApplyInkToTarget(data, size, kGradientToolCode, name, target);
  if (sessionRan) ReturnToGradientTool(edited);
  return status;
}

int32_t ReturnToGradientTool(ObjectRef object) {
  SwitchToEditTool(kVectorGradientTool, object);
  return 0;
}

int32_t ApplyCurrentGradientToObject(ObjectRef object, InkRef* ink, int32_t target) {
  if (ink == nullptr) return kResultRefused;
  if (Host().IsObjectLocked(object) != 0) return 0;
  if (*ink == 0 && State().currentGradient != nullptr) {
    *ink = Host().AddInk(kGradientToolCode, State().currentGradient, Host().GetBlockSize(State().currentGradient),
                         State().currentGradientName.c_str());
  }
  if (*ink == 0) return kResultRefused;
  if (target == kInkTargetPen) {
    Host().SetObjectPenInk(object, *ink);
    Host().InvalidateObject(object, 0);
  } else if (Host().GetObjectKind(object) == kObjectText) {
    // A text's characters carry its fill.
    Host().SetTextFillInk(object, *ink);
    Host().InvalidateObject(object, 1);
  } else {
    Host().SetObjectFillInk(object, *ink);
    Host().InvalidateObject(object, 0);
  }
  return 0;
}

}  // namespace lm::gradient
