#include "neon_palette.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "neon_apply.h"
#include "neon_params.h"
#include "neon_previews.h"
#include "neon_record.h"
#include "neon_state.h"
#include "sdk/fixed.h"
#include "sdk/gradient_records.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/stroke_effect_drag.h"
#include "sdk/tool_string.h"
#include "shell/command_item.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

constexpr int32_t kPalettesMenu = 1250;
constexpr int32_t kStrManager = 100;
constexpr int32_t kStrPens = 150, kStrMiters = 136;
// The join, cap and tapered-end pop-ups show bitmaps, each named by the string of its number.
constexpr int32_t kJoinPictures = 118, kCapPictures = 121, kTaperPictures = 154;
constexpr double kMiterDegrees[] = {5, 10, 15, 30, 45, 60, 90};
constexpr size_t kNameRoom = 30;

NeonHeader& Current() { return *Header(CurrentNeonState().record); }
NeonLayer& Layer(int32_t index) { return Layers(CurrentNeonState().record)[index]; }

Fixed MiterFromDegrees(double degrees) { return DoubleToFixed(degrees * std::numbers::pi / 180); }
double Value(DialogWindow* w, int16_t item) { return Host().GetDialogItemValue(w, item); }
void Show(DialogWindow* w, int16_t item, bool shown) {
  shown ? Host().ShowDialogItem(w, item) : Host().HideDialogItem(w, item);
}
void SetValue(DialogWindow* w, int16_t item, double value) {
  Host().SetDialogItemValue(w, item, value);
  Host().UpdateDialogItem(w, item);
}

void RedrawPreviews(DialogWindow* w) {
  Host().InvalidateDialogItem(w, kItemSample);
  Host().InvalidateDialogItem(w, kItemNib);
}

void InitField(DialogWindow* w, int16_t item, double maximum) {
  EditItemSetup setup{};
  setup.itemId = item;
  setup.kind = kEditKindNumber;
  setup.decimals = 2;
  setup.minimum = 0;
  setup.maximum = DoubleToFixed(maximum);
  setup.step = 1 << 16;
  Host().InitEditItem(w, &setup);
}

void ShowNibItems(DialogWindow* w) {
  const bool calligraphic = CurrentNeonState().calligraphic;
  Show(w, kItemNib, calligraphic);
  Show(w, kItemZoom, calligraphic);
  Show(w, kItemTaper, !calligraphic);
  Show(w, kItemTaperLabel, !calligraphic);
}

void SetCalligraphic(DialogWindow* w, bool on) {
  for (int16_t item : {kItemHeightLabel, kItemAngleLabel, kItemHeight, kItemAngle}) Show(w, item, on);
  if (!on) {
    Current().height = Current().width;
    Current().nibAngle = 0;
  }
  UpdateNibWorkingCopy();
  Host().InvalidateDialogItem(w, kItemNib);
}

void ShowNeonValues(DialogWindow* w) {
  NeonHeader& h = Current();
  SetValue(w, kItemPartial, h.fullStroke == 0 ? 1 : 0);
  for (int32_t i = 0; i < 2; ++i) {
    const int16_t item = i == 0 ? kItemOuterColor : kItemCoreColor;
    Host().InitColorItem(w, item, &Layer(i).color);
    char name[kNameRoom + 1] = {};
    std::memcpy(name, Layer(i).name, kNameRoom);
    Host().SetDialogItemText(w, item, name);
  }
  SetValue(w, kItemWeight, FixedToDouble(h.width));
  SetValue(w, kItemHeight, FixedToDouble(h.height));
  SetValue(w, kItemAngle, FixedToDouble(h.nibAngle));
  ShowNibItems(w);
}

int32_t MiterEntry(Fixed miter) {
  for (int32_t i = 0; i < 7; ++i) {
    if ((MiterFromDegrees(kMiterDegrees[i]) >> 2) == (miter >> 2)) return i + 1;
  }
  return 1;
}

void ShowNeonChoices(DialogWindow* w) {
  NeonState& s = CurrentNeonState();
  NeonHeader& h = Current();
  SetValue(w, kItemCap, h.cap <= 2 ? h.cap + 1 : 0);
  SetValue(w, kItemJoin, h.join + 1);
  SetValue(w, kItemMiter, MiterEntry(h.miterAngle));
  Show(w, kItemMiter, h.join == 0);
  const bool full = h.fullStroke != 0;
  for (int16_t item : {kItemCap, kItemJoin, kItemFullOuter, kItemFullCore}) Show(w, item, full);
  if (full) Show(w, kItemMiter, h.join == 0);
  for (int16_t item : {kItemPartialOuter, kItemPartialCore}) Show(w, item, !full);
  if (!full) Show(w, kItemMiter, false);
  s.calligraphic = h.width != h.height || h.nibAngle != 0;
  SetValue(w, kItemTaper, h.cap >= 3 && h.cap <= 5 ? h.cap - 1 : 1);
  SetValue(w, kItemPen, s.calligraphic ? 2 : 1);
  SetCalligraphic(w, s.calligraphic);
  ShowNibItems(w);
}

void InitNeonPalette(DialogWindow* w) {
  HostProcs& host = Host();
  InitStringPopupItem(w, kItemPen, kStrPens, 2);
  InitPicturePopupItem(w, kItemTaper, kTaperPictures, kTaperPictures, 4);
  InitField(w, kItemWeight, 255);
  InitField(w, kItemHeight, 255);
  InitField(w, kItemAngle, 360);
  InitField(w, kItemZoom, 800);
  host.InitPushButtonItem(w, kItemApply);
  host.InitCheckBoxItem(w, kItemPartial);
  InitPicturePopupItem(w, kItemJoin, kJoinPictures, kJoinPictures, 3);
  InitPicturePopupItem(w, kItemCap, kCapPictures, kCapPictures, 3);
  InitStringPopupItem(w, kItemMiter, kStrMiters, 7);
  host.InitUserDrawnItem(w, kItemNib);
  host.InitUserDrawnItem(w, kItemSample);
  host.InitPictureButtonItem(w, kItemFullOuter, 167);
  host.InitPictureButtonItem(w, kItemFullCore, 168);
  host.InitPictureButtonItem(w, kItemPartialOuter, 171);
  host.InitPictureButtonItem(w, kItemPartialCore, 172);
  SetValue(w, kItemZoom, 100);
  ShowNeonValues(w);
  ShowNeonChoices(w);
}

void Apply() {
  const void* record = CurrentNeonState().record;
  if (ApplyNeonStroke(record) != 0) return;
  RecordNeonAction(record);
}

// A number field: the value is taken when `accept` says so, else the old
// one is shown again; a taken value shows in both previews.
template <typename Accept>
void TakeField(DialogWindow* w, int16_t item, Fixed& field, Accept accept) {
  const double value = Value(w, item);
  if (accept(value)) {
    field = DoubleToFixed(value);
    UpdateNibWorkingCopy();
    RedrawPreviews(w);
  } else {
    SetValue(w, item, FixedToDouble(field));
  }
}

int32_t HandleNeonItem(NeonState& s, DialogWindow* w, int32_t item) {
  if (s.record == nullptr) return 0;
  NeonHeader& h = Current();
  const int32_t code = int32_t(Value(w, int16_t(item)));
  switch (item) {
    case kItemApply: Apply(); return 1;
    case kItemPen:
      s.calligraphic = code == 2 && h.fullStroke != 0;
      if (code == 2 && !s.calligraphic) SetValue(w, kItemPen, 1);
      SetCalligraphic(w, s.calligraphic);
      ShowNibItems(w);
      return 1;
    case kItemWeight:
      TakeField(w, kItemWeight, h.width, [](double v) { return v >= 0; });
      if (!s.calligraphic) h.height = h.width;
      UpdateNibWorkingCopy();
      RedrawPreviews(w);
      return 1;
    case kItemHeight: TakeField(w, kItemHeight, h.height, [](double v) { return v >= 0; }); return 1;
    case kItemAngle: TakeField(w, kItemAngle, h.nibAngle, [](double v) { return v >= 1; }); return 1;
    case kItemJoin:
      h.join = code - 1;
      Show(w, kItemMiter, h.join == 0);
      if (h.join == 0) {
        h.miterAngle = MiterFromDegrees(10);
        SetValue(w, kItemMiter, 2);
      }
      return 1;
    case kItemMiter: h.miterAngle = code >= 1 && code <= 7 ? MiterFromDegrees(kMiterDegrees[code - 1]) : 0; return 1;
    case kItemCap:
      h.cap = code - 1;
      Host().InvalidateDialogItem(w, kItemSample);
      return 1;
    case kItemTaper:
      h.cap = code >= 2 && code <= 4 ? code + 1 : 0;
      Host().InvalidateDialogItem(w, kItemSample);
      return 1;
    case kItemOuterColor:
    case kItemCoreColor: {
      char name[kNameRoom + 1] = {};
      Host().GetDialogItemText(w, item, name, sizeof name);
      NeonLayer& layer = Layer(item == kItemOuterColor ? 0 : 1);
      std::memset(layer.name, 0, sizeof layer.name);
      std::memcpy(layer.name, name, std::min(std::strlen(name), sizeof layer.name - 1));
      RedrawPreviews(w);
      return 1;
    }
    case kItemZoom:
      s.zoom = DoubleToFixed(Value(w, kItemZoom) / 100);
      UpdateNibWorkingCopy();
      Host().InvalidateDialogItem(w, kItemNib);
      return 1;
    case kItemPartial:
      if (code != 0) {
        h.fullStroke = 0;
        s.calligraphic = false;
        SetCalligraphic(w, false);
      } else {
        h.fullStroke = 1;
      }
      ShowNeonChoices(w);
      RedrawPreviews(w);
      return 1;
    default: return 0;
  }
}

// The sample stroke dragged onto the document gives the object it is let go
// on (or the selection) a copy of the current stroke.
int32_t DragSampleStroke(NeonState& s, DialogWindow* w) {
  if (s.record == nullptr) return 0;
  Point16 screen{};
  Host().GetMousePoint(&screen);
  if (Host().IsScreenPointOverDocument(screen.h, screen.v, 0x7FFFFFFF) == 0) return 1;
  const StrokeEffectDragRecord effect{kNeonOwner, {}, s.record};
  const PaletteDragRecord drag{kDragStrokeEffect, 0, w, nullptr, &effect};
  if (Host().StartPaletteDrag(&drag) == 0) Services().document->MarkDocumentChanged();
  return 1;
}

// A press on a handle of the nib editor picks it; the pointer's moves over
// the editor then drag it, as the palette's other drags go.
int32_t NibMouseDown(NeonState& s, DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  s.dragHandle = 0;
  if (item == kItemSample) return DragSampleStroke(s, w);
  if (item != kItemNib || !s.calligraphic || s.record == nullptr) return 0;
  const double h = mouse.point.h - mouse.rect.left, v = mouse.point.v - mouse.rect.top;
  s.dragHandle = HitNibHandle(h, v);
  if (s.dragHandle == 0) return 1;
  // The grab offset keeps the handle where it was under the pointer.
  const FixedPoint* p = s.nibWorking;
  const int32_t first = s.dragHandle == 1 ? 5 : s.dragHandle == 2 ? 13 : 21;
  const int32_t last = s.dragHandle == 3 ? first + 2 : first + 3;
  s.grabH = std::floor((FixedToDouble(p[first].h) + FixedToDouble(p[last].h)) / 2) - h;
  s.grabV = std::floor((FixedToDouble(p[first].v) + FixedToDouble(p[last].v)) / 2) - v;
  s.dragStarted = false;
  return 1;
}

int32_t NibPointerMoved(NeonState& s, DialogWindow* w, int32_t item, const DialogMouseRecord& mouse) {
  if (item != kItemNib || s.dragHandle == 0 || s.record == nullptr) return 0;
  DragNibHandle(mouse.point.h - mouse.rect.left + s.grabH, mouse.point.v - mouse.rect.top + s.grabV, s.dragHandle);
  UpdateNibWorkingCopy();
  RedrawPreviews(w);
  SetValue(w, kItemWeight, FixedToDouble(Current().width));
  SetValue(w, kItemHeight, FixedToDouble(Current().height));
  SetValue(w, kItemAngle, FixedToDouble(Current().nibAngle));
  return 1;
}

int32_t NeonDrawItem(NeonState&, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  if (item == kItemSample) DrawStrokePreview(draw.target, draw.rect);
  if (item == kItemNib) DrawNibPreview(draw.target, draw.rect);
  return item == kItemSample || item == kItemNib ? 1 : 0;
}

const DialogTable<NeonState> kPaletteEvents = DialogTable<NeonState>{}
                                                  .On<TM_DIALOG_INIT>([](NeonState& s, DialogWindow* w, int32_t) {
                                                    if (s.record == nullptr) return 0;
                                                    InitNeonPalette(w);
                                                    return 1;
                                                  })
                                                  .On<TM_DIALOG_ITEM_HIT>(&HandleNeonItem)
                                                  .On<TM_DIALOG_ITEM_CHANGED>(&HandleNeonItem)
                                                  .On<TM_DIALOG_MOUSE_DOWN>(&NibMouseDown)
                                                  .On<TM_DIALOG_ADJUST_CURSOR>(&NibPointerMoved)
                                                  .On<TM_DIALOG_DRAW_ITEM>(&NeonDrawItem);

}  // namespace

int32_t NeonPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPaletteEvents.Dispatch(window, item, code, extra);
}

void DescribeNeonPanel(PanelDialogRecord& record) {
  record.dialogProc = reinterpret_cast<void*>(Guarded<&NeonPaletteProc>);
  record.dialogId = kPaletteDialog;
  record.instance = ModuleInstance;
}

DialogWindow* OpenNeonPalette() {
  HostProcs& host = Host();
  if (DialogWindow* open = host.FindPalette(kNeonOwner, kPaletteDialog)) {
    host.BringWindowToFront(open);
    return open;
  }
  ToolString title;
  title.FromResource(kStrManager);
  PaletteRecord record{};
  record.dialog = ModuleDialogRecord(kPaletteDialog, Guarded<&NeonPaletteProc>, &CurrentNeonState(), title.Text());
  record.owner = kNeonOwner;
  record.stateId = kPaletteDialog;
  UpdateNibWorkingCopy();
  return host.OpenPaletteDialog(&record, 600, 40);
}

void CloseNeonPalette() {
  if (ModuleHostProcs == nullptr) return;
  if (DialogWindow* open = Host().FindPalette(kNeonOwner, kPaletteDialog)) Host().ClosePalette(open);
}

void AddNeonMenuItem() {
  ToolString text;
  text.FromResource(kStrManager);
  AddModuleCommandToHostMenu(kPalettesMenu, text.Text(), kNeonOwner, kManagerCommand, kManagerCommand);
}

bool LoadNeonStroke(const void* data, uint32_t size) {
  int32_t status = 0;
  MemBlock record = ConvertToNeon2015(data, size, &status);
  if (record == nullptr) return false;
  ReplaceCurrentRecord(record);
  if (DialogWindow* open = Host().FindPalette(kNeonOwner, kPaletteDialog)) {
    ShowNeonValues(open);
    ShowNeonChoices(open);
    RedrawPreviews(open);
  }
  return true;
}

void LoadSelectedNeonStroke() {
  // The palette follows the selection while it is open.
  if (Host().FindPalette(kNeonOwner, kPaletteDialog) == nullptr) return;
  if (Host().HasActiveDocument() == 0 || Services().selection->GetSelectionCount() < 1) return;
  const ObjectRef object = Services().selection->GetSelectedObject(1);
  const StrokeRef stroke = Host().GetObjectStroke(object);
  if (stroke == 0 || uint32_t(Host().GetStrokeType(stroke)) != kNeonOwner) return;
  LoadNeonStroke(Host().GetStrokeData(stroke), Host().GetStrokeDataSize(stroke));
}

}  // namespace lm::neon
