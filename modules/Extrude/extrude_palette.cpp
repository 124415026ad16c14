#include "extrude_palette.h"

#include <algorithm>
#include <cmath>

#include "extrude_ids.h"
#include "light_preview.h"
#include "module_state.h"
#include "palette_ids.h"
#include "palette_toolbar.h"
#include "platform/windows.h"
#include "record_access.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

ExtrusionSettings& Working() { return Module().palette.working; }

void ShowItem(DialogWindow* w, int16_t item, bool shown) {
  if (shown) {
    Host().ShowDialogItem(w, item);
    Host().InvalidateDialogItem(w, item);
  } else {
    Host().HideDialogItem(w, item);
  }
}

void EnableItem(DialogWindow* w, int16_t item, bool enabled) {
  enabled ? Host().EnableDialogItem(w, item) : Host().DisableDialogItem(w, item);
}

double ItemValue(DialogWindow* w, int16_t item) { return Host().GetDialogItemValue(w, item); }

// A number field of the palette: range and step in 16.16, whole numbers shown.
void InitNumberField(DialogWindow* w, int16_t item, double minimum, double maximum, int32_t kind = kEditKindNumber) {
  EditItemSetup setup{};
  setup.itemId = item;
  setup.minimum = DoubleToFixed(minimum);
  setup.maximum = DoubleToFixed(maximum);
  setup.step = DoubleToFixed(1.0);
  setup.decimals = 0;
  setup.word32 = 1;
  setup.kind = kind;
  setup.word84 = 1;
  Host().InitEditItem(w, &setup);
}

void InitLightSlider(DialogWindow* w, int16_t item) {
  SliderItemSetup setup{};
  setup.style22 = 2;
  setup.style24 = 5;
  setup.minimum = DoubleToFixed(0.0);
  setup.maximum = DoubleToFixed(1.0);
  Host().InitSliderItem(w, item, &setup);
}

// The platform window that holds the palette's controls: its frame.
platform::HWND FrameWindow(DialogWindow* w) {
  auto* item = static_cast<platform::HWND>(Host().GetDialogItemWindow(w, kItemExpander));
  return item != nullptr ? platform::GetParent(item) : nullptr;
}

void MeasureFrame(DialogWindow* w) {
  ExtrudePalette& palette = Module().palette;
  platform::HWND frame = FrameWindow(w);
  platform::RECT outer{}, expander{};
  auto* item = static_cast<platform::HWND>(Host().GetDialogItemWindow(w, kItemExpander));
  if (frame == nullptr || !platform::GetWindowRect(frame, &outer) || !platform::GetWindowRect(item, &expander)) return;
  palette.expandedWidth = int16_t(outer.right - outer.left);
  palette.expandedHeight = int16_t(outer.bottom - outer.top);
  palette.collapseAmount = int16_t(palette.expandedHeight - (expander.bottom - outer.top) - 2);
}

// The number fields' new values, clamped as the fields show them.
void SetLightCoordinate(DialogWindow* w, int16_t item) {
  const double typed = std::clamp(ItemValue(w, item), -32768.0, 32767.0);
  const Fixed v = std::max<Fixed>(std::min(Fixed(typed * 65536.0), DoubleToFixed(100.0)), 0);
  Vector3& p = Working().light.position;
  const double coordinate = FixedToDouble(v) / 100.0;
  (item == kItemLightX ? p.x : item == kItemLightY ? p.y : p.z) = coordinate;
  RedrawLightPreview(w);
  if (item == kItemLightZ) Host().SetDialogItemValue(w, kItemLightDepth, coordinate);
}

int32_t HandleItem(ExtrudePalette&, DialogWindow* w, int32_t item) {
  ExtrusionSettings& s = Working();
  const double value = ItemValue(w, int16_t(item));
  switch (item) {
    case kItemApply: ApplyPalette(w); return 0;
    case kItemExpander: ExpandPalette(w, value != 0); return 0;
    case kItemType:
      s.type = int16_t(value);
      SyncTypeControls(w, s.type, false);
      Host().InvalidateDialogItem(w, kItemTypePicture);
      SyncPaletteToSelection(false);
      return 0;
    case kItemSweepAngle: s.sweepAngle = std::min(value, 360.0); return 0;
    case kItemSteps: s.steps = int32_t(std::clamp(value, 6.0, 150.0)); return 0;
    case kItemSmoothing: s.smoothness = value / 10.0; return 0;
    case kItemLightDepth:
      s.light.position.z = value;
      ShowLightPosition(w, s);
      RedrawLightPreview(w);
      return 0;
    case kItemDiffuse:
      s.material.diffuse = value;
      RedrawLightPreview(w);
      return 0;
    case kItemAmbient:
      s.material.ambient = value;
      RedrawLightPreview(w);
      return 0;
    case kItemLightColor: RedrawLightPreview(w); return 0;
    case kItemLightX:
    case kItemLightY:
    case kItemLightZ: SetLightCoordinate(w, int16_t(item)); return 0;
    default: return 0;
  }
}

void SetupPaletteControls(DialogWindow* w) {
  HostProcs& host = Host();
  host.InitPushButtonItem(w, kItemApply);
  InitStringPopupItem(w, kItemType, kStrParallel, 3);
  host.SetDialogItemValue(w, kItemType, 1);
  host.InitUserDrawnItem(w, kItemTypePicture);
  InitNumberField(w, kItemSweepAngle, 10, 360);
  InitNumberField(w, kItemSteps, 6, 150);
  InitNumberField(w, kItemSmoothing, 1, 100);
  host.SetDialogItemValue(w, kItemSweepAngle, 180);
  host.SetDialogItemValue(w, kItemSteps, 30);
  host.SetDialogItemValue(w, kItemSmoothing, 10);
  for (int16_t slider : {kItemLightDepth, kItemDiffuse, kItemAmbient}) InitLightSlider(w, slider);
  // The light colour starts white at every opening, whatever the
  // preference block held.
  const RGBColor16 white{65535, 65535, 65535};
  host.SetColorRGB(&white, &Working().lightColorRecord);
  host.InitColorItem(w, kItemLightColor, &Working().lightColorRecord);
  host.InitUserDrawnItem(w, kItemLightPreview);
  for (int16_t field : {kItemLightX, kItemLightY, kItemLightZ}) InitNumberField(w, field, 0, 100);
  // The rotation fields may be left empty (Apply then takes the default
  // turn), so they hold text that Apply reads and checks itself.
  InitNumberField(w, kItemRotationX, -180, 180, kEditKindText);
  InitNumberField(w, kItemRotationY, -90, 90, kEditKindText);
  InitNumberField(w, kItemRotationZ, -180, 180, kEditKindText);
  host.InitCheckBoxItem(w, kItemExpander);
  CreatePaletteToolbar(w);
  MeasureFrame(w);
  // A palette that was never closed before opens whole; afterwards it
  // opens as it was left.
  WindowState state{};
  const bool expanded = host.GetWindowState(kExtrudeOwner, kPaletteStateId, &state) == 0 || state.userWord != 0;
  ExpandPalette(w, expanded);
  const ExtrusionSettings shown = Working();
  ShowSettingsInPalette(w, shown);
  SyncPaletteToSelection(false);
}

int32_t SelectionListenerProc(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code == TM_NOTIFY_SELECTION_CHANGED && Module().palette.window != nullptr) SyncPaletteToSelection(false);
  return 0;
}

void ListenToSelection(ExtrudePalette& palette) {
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return;
  ProcHandle handle = Host().NewProcHandle(Guarded<&SelectionListenerProc>);
  if (handle == nullptr || Host().SetListenerProc(listener, handle) != 0 ||
      Host().ListenForMessage(TM_NOTIFY_SELECTION_CHANGED, listener) == 0) {
    if (handle != nullptr) Host().DisposeProcHandle(handle);
    Host().DisposeProcRecord(listener);
    return;
  }
  palette.paletteListener = listener;
}

void StopListeningToSelection(ExtrudePalette& palette) {
  Listener* listener = palette.paletteListener;
  if (listener == nullptr) return;
  Host().StopListeningForMessage(TM_NOTIFY_SELECTION_CHANGED, listener);
  if (ProcHandle handle = Host().GetListenerProc(listener)) Host().DisposeProcHandle(handle);
  Host().DisposeProcRecord(listener);
  palette.paletteListener = nullptr;
}

int32_t InitPalette(ExtrudePalette& palette, DialogWindow* w, int32_t) {
  palette.window = w;
  LoadSettingsPreference(palette.working);
  SetupPaletteControls(w);
  ListenToSelection(palette);
  return 1;
}

int32_t ClosingPalette(ExtrudePalette& palette, DialogWindow* w, int32_t) {
  Host().SaveWindowStateWithValue(w, kExtrudeOwner, kPaletteStateId, int32_t(ItemValue(w, kItemExpander)), 0, 0, 0, 0);
  SaveSettingsPreference(palette.working);
  StopListeningToSelection(palette);
  DestroyPaletteToolbar();
  palette.window = nullptr;
  return 1;
}

int32_t DrawPaletteItem(ExtrudePalette&, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  return item == kItemLightPreview ? DrawLightPreviewItem(draw) : 0;
}

int32_t PressPaletteItem(ExtrudePalette& palette, DialogWindow* w, int32_t item, const DialogMouseRecord& press) {
  if (item != kItemLightPreview || palette.window != w) return 0;
  PressLightPreview(w, press);
  return 1;
}

int32_t PaletteCursor(ExtrudePalette&, DialogWindow*, int32_t item, const DialogMouseRecord& at) {
  if (item != kItemLightPreview) return 0;
  AdjustLightPreviewCursor(at);
  return 1;
}

int32_t PaletteDropDown(ExtrudePalette& palette, DialogWindow* w, int32_t item, const ToolbarDropDownRecord& press) {
  if (item != kItemToolbar || palette.window != w) return 0;
  return OnPaletteDropDown(w, press.button);
}

const DialogTable<ExtrudePalette> kPaletteEvents = DialogTable<ExtrudePalette>{}
                                                       .On<TM_DIALOG_DRAW_ITEM>(&DrawPaletteItem)
                                                       .On<TM_DIALOG_MOUSE_DOWN>(&PressPaletteItem)
                                                       .On<TM_DIALOG_ADJUST_CURSOR>(&PaletteCursor)
                                                       .On<TM_DIALOG_TOOLBAR_DROPDOWN>(&PaletteDropDown)
                                                       .On<TM_DIALOG_INIT>(&InitPalette)
                                                       .On<TM_DIALOG_CLOSING>(&ClosingPalette)
                                                       .On<TM_DIALOG_ITEM_HIT>(&HandleItem)
                                                       .On<TM_DIALOG_CHANGED>(&HandleItem);

}  // namespace

int32_t PaletteEventProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  // The toolbar's press names its button in the event's data, which the
  // table's item handlers do not read; its change notice is not a press.
  if (item == kItemToolbar && (code == TM_DIALOG_ITEM_HIT || code == TM_DIALOG_CHANGED)) {
    return code == TM_DIALOG_ITEM_HIT && Module().palette.window == window ? OnPaletteToolbar(window, extra) : 0;
  }
  return kPaletteEvents.Dispatch(window, item, code, extra);
}

DialogWindow* FindExtrudePalette() { return Host().FindPalette(kExtrudeOwner, kPaletteStateId); }

DialogWindow* OpenPalette() {
  if (DialogWindow* open = FindExtrudePalette()) {
    Host().BringWindowToFront(open);
    return open;
  }
  ToolString title;
  title.FromResource(kStrPaletteTitle);
  PaletteRecord record{};
  record.dialog = ModuleDialogRecord(kPaletteDialog, Guarded<&PaletteEventProc>, &Module().palette, title.Text());
  record.owner = kExtrudeOwner;
  record.stateId = kPaletteStateId;
  return Host().OpenPaletteDialog(&record, 600, 40);
}

void CloseExtrudePalette() {
  if (ModuleHostProcs == nullptr) return;
  if (DialogWindow* open = FindExtrudePalette()) Host().ClosePalette(open);
}

void ShowLightPosition(DialogWindow* w, const ExtrusionSettings& s) {
  const Vector3& p = s.light.position;
  const double coordinates[3] = {p.x, p.y, p.z};
  const int16_t items[3] = {kItemLightX, kItemLightY, kItemLightZ};
  for (int i = 0; i < 3; ++i) Host().SetDialogItemValue(w, items[i], std::clamp(coordinates[i] * 100, 0.0, 100.0));
}

void ShowRotationAngles(const Matrix4& matrix) {
  DialogWindow* w = Module().palette.window;
  if (w == nullptr) return;
  double angles[3];
  MatrixToRotationAngles(angles, matrix);
  const int16_t items[3] = {kItemRotationX, kItemRotationY, kItemRotationZ};
  for (int i = 0; i < 3; ++i) Host().SetDialogItemValue(w, items[i], angles[i] * 180 / 3.141592653589793);
}

void ShowSettingsInPalette(DialogWindow* w, const ExtrusionSettings& s) {
  if (Module().palette.window == nullptr || w == nullptr) return;
  ShowLightPosition(w, s);
  Host().SetDialogItemValue(w, kItemLightDepth, s.light.position.z);
  Host().SetDialogItemValue(w, kItemDiffuse, s.material.diffuse);
  Host().SetDialogItemValue(w, kItemAmbient, s.material.ambient);
  Host().InitColorItem(w, kItemLightColor, &Working().lightColorRecord);
  RedrawLightPreview(w);
  Host().SetDialogItemValue(w, kItemType, s.type);
  Host().InvalidateDialogItem(w, kItemType);
  Host().UpdateDialogItem(w, kItemType);
  SyncTypeControls(w, s.type, true);
  Host().InvalidateDialogItem(w, kItemTypePicture);
}

void SyncTypeControls(DialogWindow* w, int16_t type, bool fromSettings) {
  ExtrusionSettings& s = Working();
  if (fromSettings) {
    Host().SetDialogItemValue(w, kItemSmoothing, s.smoothness * 10.0);
  } else {
    s.smoothness = ItemValue(w, kItemSmoothing) / 10.0;
  }
  const bool revolved = type == kExtrudeCircular || type == kExtrudeSweep;
  ShowItem(w, kItemSteps, !revolved);
  ShowItem(w, kItemStepsLabel, !revolved);
  if (revolved) {
    s.steps = std::clamp(s.steps, 6, 150);
    if (fromSettings) {
      Host().SetDialogItemValue(w, kItemSteps, s.steps);
    } else {
      s.steps = int16_t(ItemValue(w, kItemSteps));
    }
  }
  ShowItem(w, kItemSweepAngle, type != kExtrudeSweep);
  ShowItem(w, kItemDegreeMark, type != kExtrudeSweep);
  if (type == kExtrudeSweep) {
    s.sweepAngle = std::min(s.sweepAngle, 360.0);
    if (fromSettings) {
      Host().SetDialogItemValue(w, kItemSweepAngle, s.sweepAngle);
    } else {
      s.sweepAngle = ItemValue(w, kItemSweepAngle);
    }
  }
}

void UpdatePaletteControls(DialogWindow* w) {
  ExtrudePalette& palette = Module().palette;
  if (palette.window == nullptr || w == nullptr) return;
  const bool editing = Host().GetSharedSlotValue(Host().FindSharedSlot(kExtrudeOwner, 1)) != nullptr;
  const ObjectRef object = palette.currentObject;
  if (object != kNoObject && !editing) {
    const bool locked = IsObjectLocked(object);
    const bool open = ItemValue(w, kItemExpander) != 0 && !locked;
    EnableItem(w, kItemSmoothing, open && !IsExtrudedObject(object));
    EnableItem(w, kItemApply, open);
    if (IsExtrudedObject(object) && Host().GetObjectField(object, kFieldDataSize) > 0) {
      Matrix4 orientation;
      GetExtrusionOrientation(object, &orientation);
      ShowRotationAngles(orientation);
    } else {
      for (int16_t item : {kItemRotationX, kItemRotationY, kItemRotationZ}) Host().SetDialogItemText(w, item, "");
    }
    return;
  }
  if (Host().GetSharedSlotValue(Host().FindSharedSlot(kExtrudeOwner, 0)) == nullptr) {
    EnableItem(w, kItemApply, false);
    for (int16_t item : {kItemRotationX, kItemRotationY, kItemRotationZ}) Host().SetDialogItemText(w, item, "");
  }
  EnableItem(w, kItemSmoothing, Host().CountSelectedObjects() <= 1);
}

void ExpandPalette(DialogWindow* w, bool expanded) {
  const ExtrudePalette& palette = Module().palette;
  if (platform::HWND frame = FrameWindow(w); frame != nullptr && palette.expandedHeight > 0) {
    const int height = palette.expandedHeight - (expanded ? 0 : palette.collapseAmount);
    platform::SetWindowPos(frame, nullptr, 0, 0, palette.expandedWidth, height,
                           platform::SWP_NOMOVE | platform::SWP_NOZORDER);
    if (expanded) platform::InvalidateRect(frame, nullptr, 0);
  }
  Host().SetDialogItemValue(w, kItemExpander, expanded ? 1.0 : 0.0);
  UpdatePaletteControls(w);
}

}  // namespace lm::extrude
