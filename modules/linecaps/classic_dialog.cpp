#include "classic_dialog.h"

#include "arrow_state.h"
#include "arrowhead_record.h"
#include "classic_preview.h"
#include "classic_shapes.h"
#include "edit_box.h"
#include "linecaps_ids.h"
#include "platform/strings.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

constexpr int32_t kTypeItems[5] = {kTriangleItem, kPieItem, kDiamondItem, kCircleItem, kLineItem};
constexpr int32_t kPartItems[3] = {kFullItem, kTopItem, kBottomItem};

void SetItem(DialogWindow* w, int32_t item, double value) { Host().SetDialogItemValue(w, item, value); }
void Enable(DialogWindow* w, int32_t item, bool on) {
  on ? Host().EnableDialogItem(w, item) : Host().DisableDialogItem(w, item);
}

// The radios, boxes and enabling after a type is chosen.
void ShowShape(ClassicShapes& shapes, DialogWindow* w) {
  const ClassicShape& s = shapes.Current();
  for (int i = 0; i < 5; ++i) SetItem(w, kTypeItems[i], i == shapes.current ? 1 : 0);
  const bool parts = s.classicType != kCircle && s.classicType != kLine;
  const bool boxes = s.classicType != kLine;
  for (int32_t item : kPartItems) Enable(w, item, parts);
  Enable(w, kWitnessItem, boxes);
  Enable(w, kHollowItem, boxes);
  for (int i = 0; i < 3; ++i) SetItem(w, kPartItems[i], s.part == i + 1 ? 1 : 0);
  SetItem(w, kHollowItem, s.hollow);
  SetItem(w, kWitnessItem, s.witness);
}

int32_t ClassicInit(ClassicShapes& shapes, DialogWindow* w, int32_t) {
  Host().InitPushButtonItem(w, 1);
  Host().InitPushButtonItem(w, 2);
  Host().InitCheckBoxItem(w, kHollowItem);
  Host().InitCheckBoxItem(w, kWitnessItem);
  for (int32_t item = kPieItem; item <= kBottomItem; ++item) Host().InitRadioButtonItem(w, item);
  Host().InitUserDrawnItem(w, kPreviewItem);
  shapes.current = 1;
  ShowShape(shapes, w);
  return 1;
}

int32_t ClassicHit(ClassicShapes& shapes, DialogWindow* w, int32_t item) {
  ClassicShape& s = shapes.Current();
  switch (item) {
    case 1:
    case 2: Host().CloseDialog(w, item == 1 ? 1 : 0); return 1;
    case kPieItem: shapes.current = 1; break;
    case kTriangleItem: shapes.current = 0; break;
    case kDiamondItem:
      shapes.current = 2;
      shapes.Current().notch = shapes.Current().box.right / 2;
      break;
    case kCircleItem: shapes.current = 3; break;
    case kLineItem: shapes.current = 4; break;
    case kFullItem:
    case kTopItem:
    case kBottomItem: SetClassicPart(s, item - kFullItem + 1); break;
    case kHollowItem: s.hollow = Host().GetDialogItemValue(w, kHollowItem) != 0; break;
    case kWitnessItem: {
      s.witness = Host().GetDialogItemValue(w, kWitnessItem) != 0;
      const Fixed h = s.classicType == kPie ? s.box.right / 2 : 0;
      s.witnessLine[0] = {0, h};
      s.witnessLine[1] = {s.box.bottom, h};
      break;
    }
    default: return 0;
  }
  BuildClassicPolygon(shapes.Current());
  ShowShape(shapes, w);
  Host().InvalidateDialogItem(w, kPreviewItem);
  return 1;
}

// Follows the pointer while the button is down: the shape as it was at the
// press, dragged by the pointer's movement at the preview's scale.
void TrackClassicDrag(ClassicShapes& shapes, DialogWindow* w, int32_t kind, const Rect16& preview) {
  const ClassicShape atPress = shapes.Current();
  const Point16 press = shapes.lastPointer;
  const double scale = FixedToDouble(shapes.previewScale);
  while (Host().IsMouseButtonDown()) {
    Point16 p{};
    Host().GetMousePoint(&p);
    Host().GlobalToItemPoint(w, kPreviewItem, &p);
    p = KeepPointerForHandle(kind, preview, p);
    if (p.v == shapes.lastPointer.v && p.h == shapes.lastPointer.h) continue;
    shapes.lastPointer = p;
    DragClassicHandle(shapes.Current(), atPress, kind, (p.v - press.v) / scale, (p.h - press.h) / scale);
    Host().InvalidateDialogItem(w, kPreviewItem);
  }
}

int32_t ClassicPointerMoved(ClassicShapes& shapes, DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  if (item != kPreviewItem) return 0;
  shapes.lastPointer = mouse.point;
  shapes.handleKind = ClassicHandleAt(shapes.Current(), PreviewToShape(shapes, mouse.rect, mouse.point));
  Host().InvalidateDialogItem(w, kPreviewItem);
  return 1;
}

int32_t ClassicMouseDown(ClassicShapes& shapes, DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  if (ClassicPointerMoved(shapes, w, item, mouse) == 0) return 0;
  if (shapes.handleKind != 0) TrackClassicDrag(shapes, w, shapes.handleKind, mouse.rect);
  return 1;
}

int32_t ClassicDrawItem(ClassicShapes& shapes, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  if (item != kPreviewItem) return 0;
  DrawClassicPreview(shapes, draw.target, draw.rect);
  return 1;
}

const DialogTable<ClassicShapes> kClassicEvents = DialogTable<ClassicShapes>{}
                                                      .On<TM_DIALOG_INIT>(&ClassicInit)
                                                      .On<TM_DIALOG_ITEM_HIT>(&ClassicHit)
                                                      .On<TM_DIALOG_ITEM_CHANGED>(&ClassicHit)
                                                      .On<TM_DIALOG_ADJUST_CURSOR>(&ClassicPointerMoved)
                                                      .On<TM_DIALOG_MOUSE_DOWN>(&ClassicMouseDown)
                                                      .On<TM_DIALOG_DRAW_ITEM>(&ClassicDrawItem);

}  // namespace

int32_t ClassicArrowsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kClassicEvents.Dispatch(window, item, code, extra);
}

int32_t ClassicArrowsDialog() {
  ClassicShapes shapes = MakeClassicShapes();
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kClassicDialog;
  record.proc = Guarded<&ClassicArrowsDialogProc>;
  record.data = &shapes;
  platform::LoadStringA(ModuleInstance, kStrDialogTitle, record.title, sizeof record.title - 1);
  if (Host().RunModalDialog(&record) != 1) return 0;
  ArrowPaletteState& state = State();
  const bool start = StartSelected(state);
  MemBlock picture = CaptureClassicShape(shapes.Current(), start);
  MemBlock made = ClassicShapeToArrowhead(shapes.Current(), picture, start);
  FreeBlock(picture);
  if (made == nullptr) {
    Host().ShowAlert(ToolString().FromResource(kStrCaptureFailed), ToolString("OK"), ToolString(""), ToolString(""));
    return 0;
  }
  MemBlock& well = SelectedRecord(state);
  FreeBlock(well);
  well = made;
  ShowArrowhead(well);
  StoreArrowheadGeometry();
  return 1;
}

}  // namespace lm::linecaps
