#include "arrow_panel.h"

#include "arrow_state.h"
#include "arrowhead_record.h"
#include "arrowheads.h"
#include "button_bitmaps.h"
#include "classic_dialog.h"
#include "edit_box.h"
#include "linecaps_ids.h"
#include "panel_drawing.h"
#include "platform/gdi.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

Listener* gSelectionListener = nullptr;

void ShowWellsForMode(DialogWindow* w, int32_t mode) {
  for (int32_t item : {kStartWell, kEndWell, kMirrorItem}) Host().ShowDialogItem(w, item);
  if (mode == kModeStartOnly) {
    Host().HideDialogItem(w, kEndWell);
    Host().HideDialogItem(w, kMirrorItem);
  } else if (mode == kModeEndOnly) {
    Host().HideDialogItem(w, kStartWell);
    Host().HideDialogItem(w, kMirrorItem);
  }
}

void ShowMagnification(DialogWindow* w) {
  Host().SetDialogItemText(w, kMagnificationItem, MagnificationText(State().magnification).c_str());
}

// The selected well's arrowhead into the edit box, or none.
void ShowSelectedWell() {
  ArrowPaletteState& s = State();
  MemBlock record = SelectedRecord(s);
  if (record == nullptr || !ShowArrowhead(record)) FreeBlock(s.currentPicture);
}

int32_t PanelInit(DialogWindow* w, int32_t) {
  ArrowPaletteState& s = State();
  s.panel = w;
  for (int32_t item : {kMirrorItem, kColorItem, kSizeItem, kSegmentsItem}) Host().InitCheckBoxItem(w, item);
  for (int32_t item = kCenterAlongItem; item <= kFlipTopBottomItem; ++item) Host().InitUserDrawnItem(w, item);
  Host().InitPushButtonItem(w, kApplyItem);
  Host().InitPushButtonItem(w, kClassicArrowsItem);
  Host().SetDialogItemValue(w, kMirrorItem, s.mirror);
  ShowWellsForMode(w, s.panelMode);
  ShowMagnification(w);
  SyncArrowItems(w);
  StartSelectionListener();
  return 1;
}

int32_t PanelHit(DialogWindow* w, int32_t item) {
  ArrowPaletteState& s = State();
  switch (item) {
    case kApplyItem: ApplyArrowheads(); break;
    case kPanelModeCommand:
      s.panelMode = int32_t(Host().GetDialogItemValue(w, kPanelModeCommand));
      SelectWell(s, s.panelMode == kModeStartOnly ? kStartWell : kEndWell);
      ShowWellsForMode(w, s.panelMode);
      ShowSelectedWell();
      break;
    case kClassicArrowsItem: ClassicArrowsDialog(); break;
    case kMagnificationItem:
      SetMagnification(DoubleToFixed(Host().GetDialogItemValue(w, kMagnificationItem) / 100));
      break;
    case kStartWell:
    case kEndWell:
      SelectWell(s, item);
      ShowSelectedWell();
      break;
    default:
      if (item < kMirrorItem || item > kFlipTopBottomItem) return 0;
      RunArrowOption(item);
      break;
  }
  ShowMagnification(w);
  SyncArrowItems(w);
  RedrawArrowItems(w);
  return 1;
}

int32_t PanelDrop(DialogWindow* w, int32_t, const PaletteDropRecord& drop) {
  if (drop.kind == kDragArrowheadPair) {
    if (drop.data == nullptr || !TakeArrowheadPair(*static_cast<const ArrowheadPairRecord*>(drop.data))) return 0;
    ShowSelectedWell();
    SyncArrowItems(w);
    RedrawArrowItems(w);
    return 1;
  }
  ObjectList* list = nullptr;
  bool taken = false;
  if (Services().selection->GetSelectionList(&list) == 0 && Services().selection->GetListCount(list) > 0) {
    taken = DropObjectOnPanel(w, Services().selection->GetListItem(list, 1), drop.v, drop.h);
  }
  if (list != nullptr) Services().selection->DisposeObjectList(list);
  return taken ? 1 : 0;
}

// A pair of arrowheads, or drawn objects, may be let go over the edit box.
int32_t PanelDropQuery(DialogWindow* w, int32_t, PaletteDropQueryRecord& query) {
  const bool carried = query.kind == kDragArrowheadPair || query.kind == kDragDocumentObjects;
  query.accept = carried && ItemHoldsPoint(w, kEditBoxItem, query.point.v, query.point.h) ? 1 : 0;
  return 1;
}

// The picture that follows the pointer while the wells are dragged out.
MemBlock ProvideDragPicture(const PaletteDragRecord* drag, uint32_t) {
  return Host().DragHasKind(drag, kDragPicture) != 0 ? CopyBlock(State().currentPicture) : nullptr;
}

// A press on a well that the user drags onto the document hands the host
// both ends as a pair; one let go elsewhere chooses the well.
int32_t PressWell(DialogWindow* w, int32_t well) {
  Point16 screen{};
  Host().GetMousePoint(&screen);
  if (Host().IsScreenPointOverDocument(screen.h, screen.v, 0x7FFFFFFF) == 0) return PanelHit(w, well);
  ArrowheadPairRecord pair{};
  if (!MakeArrowPairDragData(pair)) return 0;
  const PaletteDragRecord drag{kDragArrowheadPair, kDragPicture, w, Guarded<&ProvideDragPicture>, &pair};
  Host().StartPaletteDrag(&drag);
  // Making the pair may have mirrored one well onto the other.
  RedrawArrowItems(State().panel);
  return 1;
}

// A press in the edit box takes the handle under it; the pointer's moves
// over the box drag that handle until the next press.
FixedPoint EditBoxPoint(const DialogMouseRecord& mouse) {
  return {IntToFixed(mouse.point.v - mouse.rect.top), IntToFixed(mouse.point.h - mouse.rect.left)};
}

bool IsFaceButton(int32_t item) { return item >= kCenterAlongItem && item <= kFlipTopBottomItem; }

// A Center or Flip button: its face at rest, or held down.
void DrawFaceButton(int32_t item, void* target, const Rect16& rect) {
  const int32_t face = State().heldButton == item ? kButtonDownBitmap : kButtonUpBitmap;
  Host().DrawBitmapResourceAt(target, rect.left, rect.top, ModuleInstance, face, platform::SRCCOPY);
}

void DrawFaceButtonNow(DialogWindow* w, int32_t item) {
  ItemDrawState drawing{};
  Rect16 rect{};
  Host().GetDialogItemRect(w, item, &rect);
  if (!Host().BeginItemDrawing(w, item, nullptr, 0, &drawing)) return;
  DrawFaceButton(item, drawing.target, rect);
  Host().EndItemDrawing(w, &drawing);
}

// The button shows held down until the pointer lets go; let go over it, it
// acts.
int32_t PressFaceButton(DialogWindow* w, int32_t item) {
  State().heldButton = item;
  DrawFaceButtonNow(w, item);
  const bool over = ReleasedOverItem(w, item);
  State().heldButton = 0;
  DrawFaceButtonNow(w, item);
  return over ? PanelHit(w, item) : 1;
}

int32_t PanelMouseDown(DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  ArrowPaletteState& s = State();
  s.dragHit = 0;
  if (IsFaceButton(item)) return PressFaceButton(w, item);
  if (item == kStartWell || item == kEndWell) return PressWell(w, item);
  if (item != kEditBoxItem || s.currentPicture == nullptr) return 0;
  s.lastMouse = EditBoxPoint(mouse);
  s.dragHit = ArrowHandleHit(s.lastMouse);
  return 1;
}

int32_t PanelPointerMoved(DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  ArrowPaletteState& s = State();
  if (item != kEditBoxItem || s.dragHit == 0 || s.currentPicture == nullptr) return 0;
  DragArrowHandle(s.dragHit, EditBoxPoint(mouse), Host().IsAltKeyDown() != 0);
  SyncArrowItems(w);
  RedrawArrowItems(w);
  return 1;
}

int32_t PanelDrawItem(DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  switch (item) {
    case kStartWell:
    case kEndWell: DrawArrowWell(item, draw.target, draw.rect); return 1;
    case kEditBoxItem: DrawArrowEditBox(draw.target, draw.rect); return 1;
    case kWellBracketsItem: DrawWellBrackets(draw.target, draw.rect); return 1;
    default:
      if (!IsFaceButton(item)) return 0;
      DrawFaceButton(item, draw.target, draw.rect);
      return 1;
  }
}

int32_t PanelShowStroke(DialogWindow*, int32_t, const StrokeArrowheadsRecord& record) {
  ShowStrokeArrowheads(record.stroke, false);
  return 1;
}

int32_t PanelClosing(DialogWindow*, int32_t) {
  State().panel = nullptr;
  StopSelectionListener();
  return 0;
}

const DialogEvents kPanelEvents = DialogEvents{}
                                      .On<TM_DIALOG_INIT>(&PanelInit)
                                      .On<TM_DIALOG_ITEM_HIT>(&PanelHit)
                                      .On<TM_DIALOG_ITEM_CHANGED>(&PanelHit)
                                      .On<TM_PALETTE_DROP>(&PanelDrop)
                                      .On<TM_PALETTE_DROP_QUERY>(&PanelDropQuery)
                                      .On<TM_PANEL_SHOW_STROKE_ARROWHEADS>(&PanelShowStroke)
                                      .On<TM_DIALOG_DRAW_ITEM>(&PanelDrawItem)
                                      .On<TM_DIALOG_MOUSE_DOWN>(&PanelMouseDown)
                                      .On<TM_DIALOG_ADJUST_CURSOR>(&PanelPointerMoved)
                                      .On<TM_DIALOG_CLOSING>(&PanelClosing);

int32_t SelectionChanged(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code == TM_NOTIFY_SELECTION_CHANGED) ShowSelectionArrowheads();
  return 0;
}

}  // namespace

int32_t ArrowPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPanelEvents.Dispatch(code, extra, 0, window, item);
}

void DescribeArrowPanel(PanelDialogRecord& record) {
  record.dialogProc = reinterpret_cast<void*>(Guarded<&ArrowPaletteProc>);
  record.dialogId = kPanelDialog;
  record.instance = ModuleInstance;
}

void RedrawArrowItems(DialogWindow* w) {
  if (w == nullptr) return;
  for (int32_t item : {kStartWell, kEndWell, kEditBoxItem}) Host().InvalidateDialogItem(w, item);
}

void SyncArrowItems(DialogWindow* w) {
  ArrowPaletteState& s = State();
  if (w == nullptr) return;
  Host().SetDialogItemValue(w, kColorItem, s.useInk);
  Host().SetDialogItemValue(w, kSizeItem, s.useSize);
  Host().SetDialogItemValue(w, kSegmentsItem, s.onSegments);
  Host().SetDialogItemValue(w, kMirrorItem, s.mirror);
  const bool editing = s.currentPicture != nullptr;
  for (int32_t item : {kMirrorItem, kColorItem, kSizeItem, kSegmentsItem, kApplyItem}) {
    editing ? Host().EnableDialogItem(w, item) : Host().DisableDialogItem(w, item);
  }
}

void ApplyArrowheads() {
  ArrowPaletteState& s = State();
  // With objects selected the selected paths change; without, the current settings.
  const ObjectRef target = Host().CountSelectedObjects() > 0 ? kSelectionObject : ObjectRef(0);
  if (s.startArrowhead != nullptr && s.panelMode != kModeEndOnly) {
    Host().SetStartArrowhead(target, s.startArrowhead, StoredArrowheadSize(s.startArrowhead));
  }
  if (s.endArrowhead != nullptr && s.panelMode != kModeStartOnly) {
    Host().SetEndArrowhead(target, s.endArrowhead, StoredArrowheadSize(s.endArrowhead));
  }
}

bool DropObjectOnPanel(DialogWindow* w, ObjectRef object, int16_t v, int16_t h) {
  ArrowPaletteState& s = State();
  s.ignoreNextSelection = 1;
  int32_t target = 0;
  if (ItemHoldsPoint(w, kStartWell, v, h) && s.panelMode != kModeEndOnly) target = kStartWell;
  if (ItemHoldsPoint(w, kEndWell, v, h) && s.panelMode != kModeStartOnly) target = kEndWell;
  if (ItemHoldsPoint(w, kEditBoxItem, v, h)) target = s.selectedWell & 0xFF;
  if (target == 0) return false;
  SelectWell(s, target);
  const bool made = MakeArrowheadFromObject(object, SelectedRecord(s));
  SyncArrowItems(s.panel);
  RedrawArrowItems(s.panel);
  if (s.panel != nullptr)
    Host().SetDialogItemText(s.panel, kMagnificationItem, MagnificationText(s.magnification).c_str());
  return made;
}

void ShowSelectionArrowheads() {
  ArrowPaletteState& s = State();
  if (s.ignoreNextSelection) {
    s.ignoreNextSelection = 0;
    return;
  }
  if (Host().CountSelectedObjects() <= 0) return;
  ObjectList* list = nullptr;
  ObjectRef first = 0;
  if (Services().selection->GetSelectionList(&list) == 0 && Services().selection->GetListCount(list) > 0) {
    first = Services().selection->GetListItem(list, 1);
  }
  if (list != nullptr) Services().selection->DisposeObjectList(list);
  const StrokeRef stroke = first != 0 ? Host().GetObjectStroke(first) : kNoStroke;
  if (stroke != kNoStroke) ShowStrokeArrowheads(stroke, true);
}

void ShowStrokeArrowheads(StrokeRef stroke, bool onlyWhenAny) {
  ArrowPaletteState& s = State();
  MemBlock start = Host().GetStartArrowhead(stroke);
  MemBlock end = Host().GetEndArrowhead(stroke);
  if (onlyWhenAny && start == nullptr && end == nullptr) return;
  const bool startTaken = TakeArrowheadRecord(start, s.startArrowhead);
  const bool endTaken = TakeArrowheadRecord(end, s.endArrowhead);
  if ((start != nullptr && !startTaken) || (end != nullptr && !endTaken)) {
    Host().ShowAlert(ToolString().FromResource(kStrBadArrowhead), ToolString("OK"), ToolString(""), ToolString(""));
  }
  if (SelectedRecord(s) == nullptr) SelectWell(s, s.endArrowhead != nullptr ? kEndWell : kStartWell);
  ShowSelectedWell();
  SyncArrowItems(s.panel);
  RedrawArrowItems(s.panel);
}

void StartSelectionListener() {
  if (gSelectionListener != nullptr) return;
  gSelectionListener = Host().NewListenerWithHandler(Guarded<&SelectionChanged>, 0);
  if (gSelectionListener != nullptr && Host().ListenForMessage(TM_NOTIFY_SELECTION_CHANGED, gSelectionListener) == 0) {
    Host().DisposeProcRecord(gSelectionListener);
    gSelectionListener = nullptr;
  }
}

void StopSelectionListener() {
  if (gSelectionListener == nullptr) return;
  Host().StopListeningForMessage(TM_NOTIFY_SELECTION_CHANGED, gSelectionListener);
  Host().DisposeProcRecord(gSelectionListener);
  gSelectionListener = nullptr;
}

}  // namespace lm::linecaps
