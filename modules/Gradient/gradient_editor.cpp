#include "gradient_editor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "editor_changes.h"
#include "editor_drawing.h"
#include "geometry_preview.h"
#include "gradient_objects.h"
#include "gradient_selection.h"
#include "gradient_state.h"
#include "gradient_steps.h"
#include "ink_data.h"
#include "ramp_bar_stops.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr int32_t kEditorUntitledString = 19003, kFirstStyleString = 10, kLastStyleString = 14;
constexpr size_t kEditorNameBytes = 30;

// What a press on the ramp bar or the preview started, followed until the
// button is let go.
struct EditorDrag {
  int32_t item = 0;
  int32_t stop = -1;
  DragStep last{-1, 0};
  PreviewDrag preview = PreviewDrag::None;
  FixedPoint offset{};
  PreviewPoint from{};  // the press, and the box it found
  PreviewBox box{};
};
EditorDrag gEditorDrag;

std::optional<GradientInk> EditedInk() {
  const MemBlock block = State().currentGradient;
  if (block == nullptr) return std::nullopt;
  return ReadGradientInk(block, Host().GetBlockSize(block));
}

// The edited gradient, its colour table rebuilt, replaces the current one;
// a failure keeps the current one.
bool StoreEditedInk(GradientInk& ink) {
  StoreGradientColorTable(ink);
  void* block = nullptr;
  if (NewBlockWith(WriteGradientInk(ink), &block) != 0) return false;
  if (State().currentGradient != nullptr) Host().FreeMemBlock(State().currentGradient);
  State().currentGradient = block;
  return true;
}

std::string EditorUntitledName() {
  ToolString text;
  return text.FromResource(kEditorUntitledString).Text();
}

void ShowEditorItem(DialogWindow* w, int32_t item, bool shown) {
  shown ? Host().ShowDialogItem(w, item) : Host().HideDialogItem(w, item);
}

void InvalidateEditorPreviews(DialogWindow* w) {
  for (int32_t item : {kEditorSwatch, kEditorPreview, kEditorRamp}) Host().InvalidateDialogItem(w, item);
}

// The rainbow's direction radios show only with Rainbow on.
void SyncRainbowDirection(DialogWindow* w, const GradientInk& ink) {
  const bool rainbow = (ink.header.flags & kGradientRainbow) != 0;
  const bool clockwise = (ink.header.flags & kGradientHueClockwise) != 0;
  Host().SetDialogItemValue(w, kEditorClockwise, clockwise ? 1 : 0);
  Host().SetDialogItemValue(w, kEditorCounterClockwise, clockwise ? 0 : 1);
  ShowEditorItem(w, kEditorClockwise, rainbow);
  ShowEditorItem(w, kEditorCounterClockwise, rainbow);
}

// "360°" only for radial and spiral gradients; its direction only while on.
void SyncFullTurn(DialogWindow* w, const GradientInk& ink) {
  const bool offered = OffersFullTurn(ink.header.kind);
  const bool on = (ink.header.flags & kGradientFullTurn) != 0;
  ShowEditorItem(w, kEditorFullTurn, offered);
  Host().SetDialogItemValue(w, kEditorFullTurn, on ? 1 : 0);
  ShowEditorItem(w, kEditorTurnDirection, offered && on);
  Host().SetDialogItemValue(w, kEditorTurnDirection, (ink.header.flags & kGradientCounterClockwise) != 0 ? 1 : 0);
}

// The selected stop, brought into range.
int32_t& SelectedEditorStop(const GradientInk& ink) {
  int32_t& index = State().currentStopIndex;
  if (index < 0 || index >= int32_t(ink.stops.size())) index = 0;
  return index;
}

// The colour item shows the selected stop's colour.
void ShowStopColor(DialogWindow* w, const GradientInk& ink) {
  if (ink.stops.empty()) return;
  State().currentStopColor = ink.stops[size_t(SelectedEditorStop(ink))].color;
  Host().InitColorItem(w, kEditorStopColor, &State().currentStopColor);
}

void SyncEditorControls(DialogWindow* w, const GradientInk& ink, bool withAngle) {
  Host().SetDialogItemValue(w, kEditorStyle, ink.header.kind);
  Host().SetDialogItemValue(w, kEditorRainbow, (ink.header.flags & kGradientRainbow) != 0 ? 1 : 0);
  const bool angled = IsAngleKind(ink.header.kind);
  ShowEditorItem(w, kEditorAngle, angled);
  ShowEditorItem(w, kEditorDegreeSign, angled);
  if (withAngle) Host().SetDialogItemValue(w, kEditorAngle, angled ? FixedToDouble(GetGradientAngle(ink)) : 0.0);
  SyncRainbowDirection(w, ink);
  SyncFullTurn(w, ink);
  ShowStopColor(w, ink);
  SyncEditButton(w);
  InvalidateEditorPreviews(w);
}

int32_t ApplyEditedGradient() {
  std::optional<GradientInk> ink = EditedInk();
  if (!ink) return kResultRefused;
  ink->header.flags &= ~uint32_t(kGradientEditorPoints);
  if (!StoreEditedInk(*ink)) return kResultRefused;
  const std::string name = State().currentGradientName;
  return ApplyGradientInkToTarget(State().currentGradient, Host().GetBlockSize(State().currentGradient), name.c_str(),
                                  Host().GetInkPaletteTarget(0));
}

int32_t EditorItemChanged(DialogWindow* w, int32_t item) {
  std::optional<GradientInk> ink = EditedInk();
  if (!ink) return 0;
  const auto on = [w, item] { return Host().GetDialogItemValue(w, item) != 0; };
  bool withAngle = true;
  switch (item) {
    case kEditorName: {
      char name[kEditorNameBytes + 1]{};
      Host().GetDialogItemText(w, kEditorName, name, int32_t(sizeof name));
      State().currentGradientName = name;
      return 1;
    }
    case kEditorStopColor:
      if (ink->stops.empty()) return 1;
      ink->stops[size_t(SelectedEditorStop(*ink))].color = State().currentStopColor;
      break;
    case kEditorRainbow: SetRainbow(*ink, on(), Host().GetDialogItemValue(w, kEditorClockwise) != 0); break;
    case kEditorClockwise: SetFlag(*ink, kGradientHueClockwise, on()); break;
    case kEditorCounterClockwise: SetFlag(*ink, kGradientHueClockwise, !on()); break;
    case kEditorAngle:
      Host().SetDialogItemValue(w, kEditorAngle, EnterAngle(*ink, Host().GetDialogItemValue(w, kEditorAngle)));
      withAngle = false;
      break;
    case kEditorStyle: {
      const double chosen = Host().GetDialogItemValue(w, kEditorStyle);
      if (!(chosen >= 1 && chosen <= 5)) return 1;  // the pop-up's radial to elliptical
      if (!ChooseStyle(*ink, int32_t(chosen))) return 1;
      break;
    }
    case kEditorFullTurn: SetFullTurn(*ink, on()); break;
    case kEditorTurnDirection: SetFlag(*ink, kGradientCounterClockwise, on()); break;
    case kEditorEdit: {
      SelectionService& selection = *Services().selection;
      if (SelectionTakesGradientTool() && selection.GetSelectionCount() == 1 &&
          ObjectHasEditableGradient(selection.GetSelectedObject(1))) {
        ReturnToGradientTool(selection.GetSelectedObject(1));
      }
      return 1;
    }
    case kEditorApply: ApplyEditedGradient(); return 1;
    default: return 0;
  }
  if (StoreEditedInk(*ink)) SyncEditorControls(w, *ink, withAngle);
  return 1;
}

PreviewSize ItemSize(const Rect16& r) { return {r.right - r.left, r.bottom - r.top}; }
PreviewPoint ItemPoint(const DialogMouseRecord& m) { return {m.point.v - m.rect.top, m.point.h - m.rect.left}; }

// One step of the drag a press began, to the pointer in `mouse`.
void FollowEditorDrag(DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  std::optional<GradientInk> ink = EditedInk();
  if (!ink) return;
  const bool alt = Host().IsAltKeyDown() != 0;
  if (item == kEditorRamp) {
    if (gEditorDrag.stop < 1) return;
    const int32_t width = mouse.rect.right - mouse.rect.left, x = mouse.point.h - mouse.rect.left;
    gEditorDrag.last = DragStopTo(*ink, gEditorDrag.stop, width, x, SelectedEditorStop(*ink));
    gEditorDrag.stop = gEditorDrag.last.index;
  } else if (gEditorDrag.preview == PreviewDrag::Centre) {
    DragCentreTo(*ink, ItemSize(mouse.rect), ItemPoint(mouse), gEditorDrag.offset, alt);
  } else if (gEditorDrag.preview == PreviewDrag::End || gEditorDrag.preview == PreviewDrag::Direction) {
    DragEndTo(*ink, ItemSize(mouse.rect), ItemPoint(mouse), alt);
  } else if (gEditorDrag.preview != PreviewDrag::None) {
    DragBoxTo(*ink, ItemSize(mouse.rect), gEditorDrag.preview, gEditorDrag.from, gEditorDrag.box, ItemPoint(mouse),
              alt);
  } else {
    return;
  }
  if (StoreEditedInk(*ink)) SyncEditorControls(w, *ink, true);
}

// The end of a stop's drag: stops that met are merged and the stop under
// the pointer is selected.
void FinishEditorDrag(DialogWindow* w, const DialogMouseRecord& mouse) {
  if (gEditorDrag.item != kEditorRamp || gEditorDrag.last.index < 1) return;
  std::optional<GradientInk> ink = EditedInk();
  if (!ink) return;
  const int32_t width = mouse.rect.right - mouse.rect.left, x = mouse.point.h - mouse.rect.left;
  FinishStopDrag(*ink, gEditorDrag.last, width, x, SelectedEditorStop(*ink));
  if (StoreEditedInk(*ink)) SyncEditorControls(w, *ink, true);
}

// A press on the swatch drags the gradient: let go over the drawing, it is
// dropped there as an ink of the current gradient, named as the panel
// names it.
int32_t DragSwatch(const GradientInk& ink) {
  Point16 screen{};
  Host().GetMousePoint(&screen);
  if (Host().IsScreenPointOverDocument(screen.h, screen.v, 0x7FFFFFFF) == 0) return 1;
  GradientInk dropped = ink;
  dropped.header.flags &= ~uint32_t(kGradientEditorPoints);
  if (!StoreEditedInk(dropped)) return 1;
  InkDropPayload payload{};
  payload.type = kGradientToolCode;
  payload.data = State().currentGradient;
  payload.size = Host().GetBlockSize(State().currentGradient);
  const std::string name = State().currentGradientName.empty() ? EditorUntitledName() : State().currentGradientName;
  std::snprintf(payload.name, sizeof payload.name, "%s", name.c_str());
  InkDropRecord drop{};
  drop.event = kInkDropEvent;
  drop.window = State().editorDialog;
  drop.payload = &payload;
  Host().DropInkOnDocument(&drop);
  return 1;
}

// A press on the ramp bar selects the stop under it, or inserts one there;
// on the preview it starts a drag of what lies under it. The drag is
// followed until the button is let go.
int32_t EditorMouseDown(DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  std::optional<GradientInk> ink = EditedInk();
  if (ink && item == kEditorSwatch) return DragSwatch(*ink);
  if (!ink || (item != kEditorRamp && item != kEditorPreview)) return 0;
  gEditorDrag = EditorDrag{item};
  if (item == kEditorRamp) {
    const int32_t width = mouse.rect.right - mouse.rect.left, x = mouse.point.h - mouse.rect.left;
    int32_t& selected = SelectedEditorStop(*ink);
    if (HitTestStop(*ink, width, x) < 0) {
      if (InsertStopAt(*ink, width, x, selected) != 0) return 1;
    } else if (PressOnStop(*ink, width, x, selected)) {
      gEditorDrag.stop = selected;
    }
  } else {
    const PreviewSize size = ItemSize(mouse.rect);
    gEditorDrag.preview = PressOnPreview(*ink, size, ItemPoint(mouse));
    gEditorDrag.from = ItemPoint(mouse);
    gEditorDrag.box = GradientBoxToPreview(*ink, {0, 0, size.height, size.width});
    gEditorDrag.offset = {ink->header.endPoint.v - ink->header.startPoint.v,
                          ink->header.endPoint.h - ink->header.startPoint.h};
  }
  if (StoreEditedInk(*ink)) SyncEditorControls(w, *ink, true);
  DialogMouseRecord at = mouse;
  while (Host().IsMouseButtonDown() != 0) {
    Point16 next{};
    Host().GetMousePoint(&next);
    Host().GlobalToItemPoint(w, item, &next);
    if (next.v == at.point.v && next.h == at.point.h) continue;
    at.point = next;
    FollowEditorDrag(w, item, at);
  }
  FinishEditorDrag(w, at);
  gEditorDrag = EditorDrag{};
  return 1;
}

// A double click on the swatch applies; on the preview it centres the
// gradient's centre or box, or sets its end towards the point.
int32_t EditorDoubleClick(DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  if (item == kEditorSwatch) {
    ApplyEditedGradient();
    return 1;
  }
  std::optional<GradientInk> ink = EditedInk();
  if (!ink || item != kEditorPreview) return 0;
  ResetGeometryAt(*ink, ItemSize(mouse.rect), ItemPoint(mouse));
  if (StoreEditedInk(*ink)) SyncEditorControls(w, *ink, true);
  return 1;
}

// A right click on the ramp bar removes the interior stop under it.
int32_t EditorContextClick(DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  std::optional<GradientInk> ink = EditedInk();
  if (!ink || item != kEditorRamp) return 0;
  const int32_t width = mouse.rect.right - mouse.rect.left, x = mouse.point.h - mouse.rect.left;
  if (RemoveStopAt(*ink, width, x, SelectedEditorStop(*ink)) && StoreEditedInk(*ink)) SyncEditorControls(w, *ink, true);
  return 1;
}

// The style pop-up lists the kinds a user makes, in kind order from 1.
void InitStylePopup(DialogWindow* w) {
  MenuHandle menu = Host().NewMenu("ObFl", 0, 0);
  for (int32_t id = kFirstStyleString; id <= kLastStyleString; ++id) {
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(ToolString().FromResource(id).Text(), 0, 0), 0);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kEditorStyle;
  Host().InitPopupItem(w, kEditorStyle, &source);
}

int32_t EditorInit(DialogWindow* w, int32_t) {
  State().editorDialog = w;
  gEditorDrag = EditorDrag{};
  InitStylePopup(w);
  // A double click on the swatch applies.
  Host().HideDialogItem(w, kEditorApply);
  Host().SetDialogItemText(w, kEditorName, State().currentGradientName.c_str());
  if (std::optional<GradientInk> ink = EditedInk()) SyncEditorControls(w, *ink, true);
  return 0;
}

int32_t EditorDrawItem(DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  std::optional<GradientInk> ink = EditedInk();
  if (!ink) return 0;
  switch (item) {
    case kEditorRamp: DrawRampBar(draw.target, draw.rect, *ink, SelectedEditorStop(*ink)); return 1;
    case kEditorSwatch: DrawSwatchPreview(draw.target, draw.rect, *ink); return 1;
    case kEditorPreview: DrawGeometryPreview(draw.target, draw.rect, *ink); return 1;
    default: return 0;
  }
}

int32_t EditorInkChosen(DialogWindow*, int32_t, const int32_t& entry) {
  State().currentStopIndex = 0;
  if (Host().GetPaletteInkKind(entry) != kGradientToolCode) return 0;
  const std::optional<GradientInk> chosen = GradientOfInk(entry);
  if (!chosen) return 0;
  char name[64]{};
  Host().GetPaletteInkName(entry, name, int32_t(sizeof name));
  const std::vector<uint8_t> bytes = WriteGradientInk(*chosen);
  LoadGradientIntoEditor(bytes.data(), uint32_t(bytes.size()), name);
  return 0;
}

const DialogEvents kEditorEvents = DialogEvents{}
                                       .On<TM_DIALOG_INIT>(&EditorInit)
                                       .On<TM_DIALOG_ITEM_HIT>(&EditorItemChanged)
                                       .On<TM_DIALOG_ITEM_CHANGED>(&EditorItemChanged)
                                       .On<TM_DIALOG_MOUSE_DOWN>(&EditorMouseDown)
                                       .On<TM_DIALOG_INK_CHOICE>(&EditorInkChosen)
                                       .On<TM_DIALOG_DRAW_ITEM>(&EditorDrawItem)
                                       .On<TM_DIALOG_CONTEXT_CLICK>(&EditorContextClick)
                                       .On<TM_DIALOG_ITEM_DOUBLE_CLICK>(&EditorDoubleClick)
                                       .On<TM_DIALOG_CLOSING>([](DialogWindow*, int32_t) {
                                         State().editorDialog = nullptr;
                                         return 0;
                                       });

}  // namespace

void SyncEditButton(DialogWindow* w) {
  if (CanEditSelectedGradient()) {
    Host().EnableDialogItem(w, kEditorEdit);
  } else {
    Host().DisableDialogItem(w, kEditorEdit);
  }
}

std::optional<GradientInk> CurrentGradientInk() { return EditedInk(); }
bool StoreCurrentGradient(GradientInk& ink) { return StoreEditedInk(ink); }

int32_t GradientEditorProc(DialogWindow* panel, int32_t item, uint32_t code, void* extra) {
  return kEditorEvents.Dispatch(code, extra, 0, panel, item);
}

void DescribeEditorPanel(PanelDialogRecord& record) {
  record.dialogProc = reinterpret_cast<void*>(&GradientEditorProc);
  record.dialogId = kEditorDialog;
  record.instance = ModuleInstance;
}

int32_t LoadGradientIntoEditor(const void* data, uint32_t size, const char* name) {
  if (data == nullptr) return 0;
  std::optional<GradientInk> ink = ReadGradientInk(data, size);
  if (!ink) ink = OldToCurrentInk(data, size);
  if (!ink) return kResultRefused;
  if (!StoreEditedInk(*ink)) return kResultRefused;
  SelectedEditorStop(*ink);
  if (name != nullptr) State().currentGradientName = *name != '\0' ? std::string(name) : EditorUntitledName();
  if (DialogWindow* w = State().editorDialog) {
    if (name != nullptr) Host().SetDialogItemText(w, kEditorName, State().currentGradientName.c_str());
    ShowGradientInPalette(w, true);
  }
  return 0;
}

void ShowGradientInPalette(DialogWindow* panel, bool withAngle) {
  if (panel == nullptr) return;
  if (std::optional<GradientInk> ink = EditedInk()) SyncEditorControls(panel, *ink, withAngle);
}

}  // namespace lm::gradient
