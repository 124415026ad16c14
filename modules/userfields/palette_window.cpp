#include "palette_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "define_dialog.h"
#include "palette_editors.h"
#include "palette_rows.h"
#include "platform/gdi.h"
#include "property_edits.h"
#include "recorded_steps.h"
#include "sdk/host_services.h"
#include "sdk/procs/dialog_resize_events.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/notice_listener.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

constexpr int16_t kRowHeight = 16;
constexpr int16_t kRowWidth = 205;
constexpr int32_t kLabelColumnWidth = 100;
constexpr int32_t kTextInset = 5;
constexpr size_t kShortTip = 41;
constexpr uint32_t kTipBlockFlags = 66;
// The smallest frame the palette is resized to, in pixels.
constexpr int32_t kMinimumWidth = 80, kMinimumHeight = 60;
// The host's notice that the palettes look at their state again.
constexpr uint32_t kNotifyPaletteState = 0x2C000015;
// The notifications the palette follows while it is open, in this order.
constexpr uint32_t kFollowed[] = {TM_NOTIFY_SELECTION_CHANGED, kNotifyPaletteState, TM_NOTIFY_DOCUMENT_SETUP,
                                  TM_NOTIFY_DOCUMENT_CHANGED};

// The open palette's rows and state; one palette per module.
struct PaletteRows {
  PaletteShowState state = kNothingSelected;
  std::vector<LabelValue> rows;
  Listener* listener = nullptr;
};
PaletteRows gPalette;

UserfieldsToolData* PaletteToolData() {
  return static_cast<UserfieldsToolData*>(Host().GetToolDataBlock(ModuleToolId));
}

void SetPaletteWindow(DialogWindow* window) {
  if (UserfieldsToolData* data = PaletteToolData()) data->paletteWindow = window;
}

WindowState SavedState() {
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kUserfieldsOwner, kPaletteStateId, &state);
  return state;
}

// The hint row is as tall as the list; property rows are 16 pixels.
void FitListCells(DialogWindow* window) {
  Rect16 list{};
  Host().GetDialogItemRect(window, kPaletteListItem, &list);
  const int16_t height = gPalette.state == kNothingShared ? int16_t(list.bottom - list.top) : kRowHeight;
  Host().SetListCellSize(window, kPaletteListItem, height, int16_t(list.right - list.left));
}

void DrawCell(platform::HDC dc, const platform::RECT& cell, const std::string& text) {
  using namespace platform;
  RECT place{cell.left + kTextInset, cell.top, cell.right, cell.bottom};
  DrawTextA(dc, text.c_str(), int(text.size()), &place, DT_SINGLELINE);
  HBRUSH frame = CreateSolidBrush(RGB(100, 100, 100));
  FrameRect(dc, &cell, frame);
  DeleteObject(HGDIOBJ(frame));
}

// The hint, centred; in the narrow mode a text wider than the row is
// broken into lines 16 pixels apart.
void DrawHint(platform::HDC dc, const platform::RECT& row) {
  using namespace platform;
  const std::string hint = ToolString().FromResource(kStrDefineHint).Text();
  const int width = row.right - row.left;
  const int height = row.bottom - row.top;
  SIZE whole{};
  GetTextExtentPoint32A(dc, hint.c_str(), int(hint.size()), &whole);
  const bool narrow = ModuleHostGlobals->hostModeValue == 2 && whole.cx > width;
  const std::vector<std::string> lines = HintLines(hint, narrow);
  for (size_t i = 0; i < lines.size(); ++i) {
    SIZE size{};
    GetTextExtentPoint32A(dc, lines[i].c_str(), int(lines[i].size()), &size);
    const int x = row.left + (width - int(size.cx)) / 2;
    const int y = row.top + (height - kRowHeight) / 2 + kRowHeight * int(i);
    TextOutA(dc, x, y, lines[i].c_str(), int(lines[i].size()));
  }
}

int32_t DrawPropertyRow(DialogWindow*, int32_t item, const ListRowDrawRecord& record) {
  using namespace platform;
  if (item != kPaletteListItem || record.target == nullptr) return 0;
  auto* dc = static_cast<HDC>(record.target);
  const RECT row{record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
  const HGDIOBJ before = SelectObject(dc, HGDIOBJ(Host().GetUIFont()));
  SetBkMode(dc, TRANSPARENT);
  if (gPalette.state == kNothingShared) {
    DrawHint(dc, row);
  } else if (gPalette.state == kPropertiesListed && record.row >= 1 && size_t(record.row) <= gPalette.rows.size()) {
    const LabelValue& shown = gPalette.rows[size_t(record.row - 1)];
    DrawCell(dc, RECT{row.left, row.top, row.left + kLabelColumnWidth, row.bottom}, shown.label);
    // The open editor covers the value cell.
    const std::string value = record.row == EditRow() ? std::string() : shown.value;
    DrawCell(dc, RECT{row.left + kLabelColumnWidth, row.top, row.right, row.bottom}, value);
  }
  if (before != nullptr) SelectObject(dc, before);
  return 1;
}

// The selection or the document changed: the open palette lists anew. Its
// state alone is looked at again when the host asks; a setup change (the
// units the values show in) renews the row texts of the state it has.
int32_t ListAnew() {
  RefreshPalette(PaletteWindow());
  return 1;
}
const MessageTable kNotices = MessageTable{}
                                  .On<TM_NOTIFY_SELECTION_CHANGED>(&ListAnew)
                                  .On<TM_NOTIFY_DOCUMENT_CHANGED>(&ListAnew)
                                  .On<kNotifyPaletteState>([] {
                                    if (PaletteWindow() != nullptr) gPalette.state = ComputePaletteState();
                                    return 1;
                                  })
                                  .On<TM_NOTIFY_DOCUMENT_SETUP>([] {
                                    RenewRowTexts(PaletteWindow());
                                    return 1;
                                  });

int32_t OnNotice(ProcRecord*, int32_t, uint32_t code, void* data) { return kNotices.Dispatch(code, data); }

int32_t InitPropertiesPalette(DialogWindow* window, int32_t) {
  Host().InitDrawnListItem(window, kPaletteListItem, Guarded<&PropertiesPaletteProc>, 0, kRowWidth, kRowHeight, 0);
  // The list follows the frame's right and bottom edges.
  if (void* frame = Host().GetFrameWindow(window)) {
    Host().RegisterNamedControl(frame, window, kPaletteListItem, "kGridItemID", 0, 0, 1, 1);
    Host().SetWindowData(frame, kFrameMinimumWidth, kMinimumWidth);
    Host().SetWindowData(frame, kFrameMinimumHeight, kMinimumHeight);
  }
  InitRowEditors(window);
  const std::string title = ToolString().FromResource(kStrPaletteTitle).Text();
  Host().SetDialogItemText(window, 0, title.c_str());
  if (gPalette.listener == nullptr) gPalette.listener = StartNoticeListener(Guarded<&OnNotice>, kFollowed);
  RefreshPalette(window);
  return 1;
}

int32_t OnPaletteClosing(DialogWindow* window, int32_t) {
  CloseRowEditor(window);
  StopNoticeListener(gPalette.listener, kFollowed);
  Host().SaveWindowState(window, kUserfieldsOwner, kPaletteStateId, 0, 0, 0, 0, 0);
  SetPaletteWindow(nullptr);
  gPalette = PaletteRows{};
  return 1;
}

// A click in the value column of a listed property opens its editor; any
// click closes the one open.
int32_t OnListSelect(DialogWindow* window, int32_t item, const ListRowRecord& record) {
  if (item != kPaletteListItem) return 0;
  CloseRowEditor(window);
  Host().InvalidateDialogItem(window, kPaletteListItem);
  if (gPalette.state != kPropertiesListed || record.point.h - record.rect.left < kLabelColumnWidth) return 1;
  BeginRowEdit(window, record.row);
  return 1;
}

// A double click defines the selection's properties in the Define
// Properties dialog, on the clicked row when properties are listed; OK
// applies the list and records it as a step.
int32_t OnListDoubleClick(DialogWindow* window, int32_t item, const ListRowRecord& record) {
  if (item != kPaletteListItem) return 0;
  CloseRowEditor(window);
  SelectionService& selection = *ModuleHostGlobals->hostServices->selection;
  if (selection.GetSelectionCount() <= 0) return 1;
  PropertyList common;
  if (BuildCommonList(&common) != kResultOk) return 1;
  PropertyList before;
  before.CopyFrom(common);
  const int32_t row = gPalette.state == kPropertiesListed ? record.row : 0;
  DefineDialogData data{&common, selection.GetSelectedObject(1), row};
  bool ok = false;
  RunDefinePropertiesDialog(&data, &ok);
  if (ok && ApplyDefinitions(common, &before) == kResultOk) DoDefineProperties(common);
  RefreshPalette(PaletteWindow());
  return 1;
}

// Resting on a listed property's row shows its prompt as the row's tip; an
// empty prompt gives an empty tip. The prompt is read anew from the objects.
int32_t OnRowTip(DialogWindow* window, int32_t item, ListTipRecord& tip) {
  if (item != kPaletteListItem) return 0;
  // The point is in the list's pixels.
  Rect16 list{};
  Host().GetDialogItemRect(window, kPaletteListItem, &list);
  const int32_t row = Host().GetListCellAtPoint(window, item, int16_t(tip.h + list.left), int16_t(tip.v + list.top));
  if (row <= 0 || gPalette.state != kPropertiesListed) return 1;
  PropertyList common;
  BuildCommonList(&common);
  const PropertyRecord* record = nullptr;
  uint32_t position = 0;
  if (common.GetShown(uint32_t(row - 1), &record, &position) != kResultOk || record == nullptr) return 1;
  const std::string& prompt = record->fields.prompt;
  auto* text = static_cast<char*>(Host().AllocMemBlock(uint32_t(prompt.size() + 1), kTipBlockFlags));
  if (text == nullptr) return kResultOutOfMemory;
  std::memcpy(text, prompt.c_str(), prompt.size() + 1);
  tip.text = text;
  tip.length = int16_t(prompt.size());
  // A short tip takes the host's own width.
  if (prompt.size() < kShortTip) tip.width = -1;
  tip.row = row;
  tip.shown = 1;
  return 1;
}

const DialogEvents kPaletteEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>(&InitPropertiesPalette)
        .On<TM_DIALOG_LIST_SELECT>(&OnListSelect)
        .On<TM_DIALOG_LIST_DOUBLE_CLICK>(&OnListDoubleClick)
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
          CommitFromEditor(window, item, kTextEditor);
          return 1;
        })
        .On<TM_DIALOG_CHANGED>([](DialogWindow* window, int32_t item) {
          // The combo box commits each change it reports.
          if (item == kComboEditor) CommitFromEditor(window, item, 0);
          return 1;
        })
        .On<TM_DIALOG_KEY_DOWN>([](DialogWindow* window, int32_t, const DialogKeyRecord& key) {
          OnPaletteKey(window, key);
          return 1;
        })
        .On<TM_DIALOG_RESIZED>([](DialogWindow* window, int32_t, const DialogResizedRecord&) {
          FitListCells(window);
          return 1;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>(&DrawPropertyRow)
        .On<TM_DIALOG_LIST_TIP>(&OnRowTip)
        .On<TM_DIALOG_CLOSING>(&OnPaletteClosing);

DialogWindow* CreatePropertiesPalette(const WindowState& state, bool activate) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kPaletteDialog;
  record.dialog.proc = Guarded<&PropertiesPaletteProc>;
  record.dialog.placement0 = 1;
  record.dialog.placement1 = 3000;
  record.dialog.sizes[0] = 180;
  record.dialog.sizes[1] = 3000;
  record.dialog.sizes[2] = 180;
  record.dialog.flags[0] = 1;
  record.owner = kUserfieldsOwner;
  record.stateId = kPaletteStateId;
  DialogWindow* window = Host().OpenPaletteDialog(&record, int16_t(state.left), int16_t(state.top));
  if (window == nullptr) return nullptr;
  if (state.activate != 0 && activate) Host().ActivateWindowState(window);
  SetPaletteWindow(window);
  return window;
}

}  // namespace

int32_t PropertiesPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPaletteEvents.Dispatch(code, extra, 0, window, item);
}

int32_t RefreshPalette(DialogWindow* window) {
  if (window == nullptr) return kResultOk;
  CloseRowEditor(window);
  gPalette.state = ComputePaletteState();
  int32_t status = kResultOk;
  int32_t count = 0;
  if (gPalette.state == kPropertiesListed) {
    status = BuildRowTexts(&gPalette.rows);
    count = int32_t(gPalette.rows.size());
  } else {
    gPalette.rows.clear();
    count = gPalette.state == kNothingShared ? 1 : 0;
  }
  Host().SetListRowCount(window, kPaletteListItem, count);
  // The rows are new: none is chosen, so that a click on any is heard.
  Host().SetDialogItemValue(window, kPaletteListItem, 0);
  FitListCells(window);
  Host().InvalidateDialogItem(window, kPaletteListItem);
  return status;
}

int32_t RenewRowTexts(DialogWindow* window) {
  if (window == nullptr || gPalette.state != kPropertiesListed) return kResultOk;
  const int32_t status = BuildRowTexts(&gPalette.rows);
  Host().InvalidateDialogItem(window, kPaletteListItem);
  return status;
}

const std::vector<LabelValue>& PaletteRowTexts() { return gPalette.rows; }
int32_t PaletteState() { return gPalette.state; }

DialogWindow* PaletteWindow() {
  const UserfieldsToolData* data = PaletteToolData();
  return data != nullptr ? data->paletteWindow : nullptr;
}

int32_t OpenPropertiesPalette(bool activateWhenCreated, bool show) {
  const WindowState state = SavedState();
  DialogWindow* window = PaletteWindow();
  if (window == nullptr) window = CreatePropertiesPalette(state, activateWhenCreated);
  if (window == nullptr) return kResultRefused;
  if (show) Host().ShowDialogItem(window, 0);
  if (state.activate != 0) Host().ActivateWindowState(window);
  return kResultOk;
}

int32_t ShowPropertiesPalette() {
  if (DialogWindow* window = PaletteWindow()) {
    Host().BringWindowToFront(window);
    return kResultOk;
  }
  return OpenPropertiesPalette(false, true);
}

void RestorePropertiesPalette() {
  if (SavedState().open != 0) OpenPropertiesPalette(false, true);
}

}  // namespace lm::userfields
