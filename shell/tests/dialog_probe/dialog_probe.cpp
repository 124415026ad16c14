// A test-only module: one options dialog from its own template, a command
// item in a host menu and a long job with progress.
#include <cstring>

#include "dialog_probe_messages.h"
#include "dialog_probe_panels.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/dialog_template.h"
#include "sdk/procs/list_highlight_events.h"
#include "sdk/resource_bitmap.h"
#include "shell/module_globals.h"

namespace {

using lm::Host;

using dialogprobe::Settings;
using Kind = lm::DialogItemKind;

constexpr lm::DialogItemTemplate kItems[] = {
    {Kind::kButton, dialogprobe::kOk, {150, 100, 170, 160}, "OK"},
    {Kind::kButton, dialogprobe::kCancel, {150, 20, 170, 80}, "Cancel"},
    {Kind::kEdit, dialogprobe::kRadius, {10, 80, 30, 160}, ""},
    {Kind::kEdit, dialogprobe::kName, {40, 80, 60, 160}, ""},
    {Kind::kCheckBox, dialogprobe::kSmooth, {70, 20, 90, 160}, "Smooth"},
    {Kind::kPopup, dialogprobe::kMode, {100, 80, 120, 160}, ""},
    {Kind::kSlider, dialogprobe::kStrength, {125, 20, 145, 160}, ""},
    {Kind::kText, dialogprobe::kLabel, {10, 10, 30, 70}, "Radius:"},
};
constexpr lm::DialogTemplate kOptions = {dialogprobe::kOptionsDialog, "Probe Options", 180, 180,
                                         lm::ResourceList(kItems)};
constexpr lm::DialogItemTemplate kPanelItems[] = {
    {Kind::kButton, dialogprobe::kOk, {150, 100, 170, 160}, "OK"},
    {Kind::kButton, dialogprobe::kCancel, {150, 20, 170, 80}, "Cancel"},
    {Kind::kTab, dialogprobe::kTabs, {10, 10, 140, 190}, ""},
    {Kind::kToolbar, dialogprobe::kToolbar, {40, 20, 62, 120}, ""},
};
constexpr lm::DialogTemplate kPanels = {dialogprobe::kPanelsDialog, "Probe Panels", 200, 180,
                                        lm::ResourceList(kPanelItems)};
constexpr lm::DialogItemTemplate kListItems[] = {
    {Kind::kButton, dialogprobe::kOk, {150, 100, 170, 160}, "OK"},
    {Kind::kButton, dialogprobe::kCancel, {150, 20, 170, 80}, "Cancel"},
    {Kind::kUserDrawn, dialogprobe::kList, {10, 10, 90, 170}, ""},
    {Kind::kPopup, dialogprobe::kListMenu, {100, 10, 120, 100}, ""},
};
constexpr lm::DialogTemplate kListDialog = {dialogprobe::kListDialog, "Probe List", 180, 180,
                                            lm::ResourceList(kListItems)};
constexpr lm::DialogItemTemplate kPopupItems[] = {
    {Kind::kButton, dialogprobe::kPopupLeft, {5, 5, 25, 40}, "Left"},
    {Kind::kButton, dialogprobe::kPopupRight, {5, 45, 25, 85}, "Right"},
};
constexpr lm::DialogTemplate kPopup = {dialogprobe::kPopupDialog, "", 90, 30, lm::ResourceList(kPopupItems)};
constexpr auto kPicture = lm::MakeResourceBitmap<dialogprobe::kPictureWidth, dialogprobe::kPictureHeight>(
    [](int32_t x, int32_t y) { return x == 0 && y == 0 ? 0xFF0000u : 0x0000FFu; });
constexpr auto kOnPicture = lm::MakeResourceBitmap<dialogprobe::kPictureWidth, dialogprobe::kPictureHeight>(
    [](int32_t, int32_t) { return 0x00FF00u; });
constexpr auto kDisabledPicture = lm::MakeResourceBitmap<dialogprobe::kPictureWidth, dialogprobe::kPictureHeight>(
    [](int32_t, int32_t) { return 0x000000u; });
constexpr lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kOptions),
    lm::DialogBlob(kPanels),
    lm::DialogBlob(kListDialog),
    lm::DialogBlob(kPopup),
    {"BITMAP", dialogprobe::kPictureBitmap, kPicture.data(), kPicture.size()},
    {"BITMAP", dialogprobe::kOnPictureBitmap, kOnPicture.data(), kOnPicture.size()},
    {"BITMAP", dialogprobe::kDisabledPictureBitmap, kDisabledPicture.data(), kDisabledPicture.size()}};

Settings gSettings;
dialogprobe::EventLog gEvents;
dialogprobe::EventLog gCommands;
bool gDisableCommand = false;

void InitItems(lm::DialogWindow* window, const Settings& settings) {
  lm::EditItemSetup radius{};
  radius.minimum = lm::IntToFixed(1);
  radius.maximum = lm::IntToFixed(100);
  radius.step = lm::IntToFixed(1);
  radius.kind = lm::kEditKindNumber;
  radius.itemId = dialogprobe::kRadius;
  Host().InitEditItem(window, &radius);
  lm::EditItemSetup name{};
  name.kind = lm::kEditKindText;
  name.itemId = dialogprobe::kName;
  Host().InitEditItem(window, &name);
  Host().InitCheckBoxItem(window, dialogprobe::kSmooth);
  lm::MenuHandle modes = Host().NewMenu("MNU68", 0, 0);
  Host().InsertItemIntoMenu(modes, Host().NewMenuItem("Fast", 0, 0), 0);
  Host().InsertItemIntoMenu(modes, Host().NewMenuItem("Best", 0, 0), 0);
  lm::ItemSource source{};
  source.menu = modes;
  source.ownsMenu = 1;
  Host().InitPopupItem(window, dialogprobe::kMode, &source);
  lm::SliderItemSetup slider{};
  slider.maximum = lm::kFixedOne;
  Host().InitSliderItem(window, dialogprobe::kStrength, &slider);

  Host().SetDialogItemValue(window, dialogprobe::kRadius, settings.radius);
  Host().SetDialogItemText(window, dialogprobe::kName, settings.name);
  Host().SetDialogItemValue(window, dialogprobe::kSmooth, settings.smooth ? 1.0 : 0.0);
  Host().SetDialogItemValue(window, dialogprobe::kMode, settings.mode);
  Host().SetDialogItemValue(window, dialogprobe::kStrength, settings.strength);
  // Strength means nothing for the fast mode.
  if (settings.mode == 1) Host().DisableDialogItem(window, dialogprobe::kStrength);
}

void ReadItems(lm::DialogWindow* window, Settings& settings) {
  Host().CommitDialogEdits(window, 1);
  settings.radius = Host().GetDialogItemValue(window, dialogprobe::kRadius);
  Host().GetDialogItemText(window, dialogprobe::kName, settings.name, sizeof settings.name);
  settings.smooth = Host().GetDialogItemValue(window, dialogprobe::kSmooth) == 1.0;
  settings.mode = int32_t(Host().GetDialogItemValue(window, dialogprobe::kMode));
  settings.strength = Host().GetDialogItemValue(window, dialogprobe::kStrength);
}

int32_t OptionsProc(lm::DialogWindow* window, int32_t item, uint32_t code, void* /*extra*/) {
  gEvents.codes.push_back(code);
  gEvents.items.push_back(item);
  auto* settings = static_cast<Settings*>(Host().GetDialogUserData(window));
  switch (code) {
    case lm::TM_DIALOG_INIT: InitItems(window, *settings); return 1;
    case lm::TM_DIALOG_CHANGED: gEvents.changedValues.push_back(Host().GetDialogItemValue(window, item)); return 0;
    case lm::TM_DIALOG_ITEM_HIT:
      if (item == dialogprobe::kMode) {
        const bool best = Host().GetDialogItemValue(window, dialogprobe::kMode) == 2.0;
        best ? Host().EnableDialogItem(window, dialogprobe::kStrength)
             : Host().DisableDialogItem(window, dialogprobe::kStrength);
        return 1;
      }
      if (item == dialogprobe::kOk) {
        // The module takes the values only when the user accepts them.
        Settings accepted = *settings;
        ReadItems(window, accepted);
        *settings = accepted;
      }
      return 0;  // OK and Cancel close through the host's own handling
    default: return 0;
  }
}

platform::HWND ItemWindow(lm::DialogWindow* window, int16_t item) {
  return static_cast<platform::HWND>(Host().GetDialogItemWindow(window, item));
}

dialogprobe::WindowReadings* gReadings = nullptr;

// The same dialog, with the procedure talking to its items as platform windows.
int32_t WindowsProc(lm::DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  using namespace platform;
  switch (code) {
    case lm::TM_DIALOG_INIT:
      OptionsProc(window, item, code, extra);
      SetWindowTextA(ItemWindow(window, dialogprobe::kName), "from window");
      SendMessageA(ItemWindow(window, dialogprobe::kSmooth), BM_SETCHECK, BST_CHECKED, 0);
      return 1;
    case lm::TM_DIALOG_OPENED:
      if (gReadings->clickCancel) SendMessageA(ItemWindow(window, dialogprobe::kCancel), BM_CLICK, 0, 0);
      return 1;
    case lm::TM_DIALOG_ITEM_HIT:
      if (item == dialogprobe::kOk) {
        GetWindowTextA(ItemWindow(window, dialogprobe::kRadius), gReadings->radius, sizeof gReadings->radius);
        gReadings->smoothChecked = int32_t(SendMessageA(ItemWindow(window, dialogprobe::kSmooth), BM_GETCHECK, 0, 0));
        gReadings->modeSelection = int32_t(SendMessageA(ItemWindow(window, dialogprobe::kMode), CB_GETCURSEL, 0, 0));
        gReadings->strengthEnabled = IsWindowEnabled(ItemWindow(window, dialogprobe::kStrength)) != 0;
      }
      return OptionsProc(window, item, code, extra);
    default: return OptionsProc(window, item, code, extra);
  }
}

void Click(platform::HWND window, int x, int y) {
  platform::SendMessageA(window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MAKELPARAM(x, y));
  platform::SendMessageA(window, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(x, y));
}

int32_t PanelsProc(lm::DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  using namespace platform;
  gEvents.codes.push_back(code);
  gEvents.items.push_back(item);
  switch (code) {
    case lm::TM_DIALOG_INIT: {
      lm::MenuHandle names = Host().NewMenu("tabs", 0, 0);
      for (const char* name : {"General", "Colour", "Extras"})
        Host().InsertItemIntoMenu(names, Host().NewMenuItem(name, 0, 0), 0);
      lm::ItemSource source{};
      source.menu = names;
      source.ownsMenu = 1;
      Host().InitTabItem(window, dialogprobe::kTabs, &source);
      const HWND bar = ItemWindow(window, dialogprobe::kToolbar);
      SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(20, 20));
      const TBBUTTON button{0, dialogprobe::kToolButton, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, -1};
      SendMessageA(bar, TB_ADDBUTTONSA, 1, LPARAM(&button));
      return 1;
    }
    case lm::TM_DIALOG_OPENED: {
      Click(ItemWindow(window, dialogprobe::kToolbar), 5, 5);
      RECT second{};
      SendMessageA(ItemWindow(window, dialogprobe::kTabs), TCM_GETITEMRECT, 1, LPARAM(&second));
      Click(ItemWindow(window, dialogprobe::kTabs), second.left + 2, second.top + 5);
      return 1;
    }
    case lm::TM_DIALOG_TAB_CHANGED: gEvents.changedValues.push_back(Host().GetDialogItemValue(window, item)); return 1;
    case lm::TM_DIALOG_ITEM_HIT:
      if (item == dialogprobe::kToolbar) {
        gEvents.changedValues.push_back(*static_cast<int32_t*>(extra));
        return 1;
      }
      return 0;
    default: return 0;
  }
}

int32_t ListProc(lm::DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  switch (code) {
    case lm::TM_DIALOG_INIT: {
      lm::ListItemSetup setup{};
      setup.itemId = dialogprobe::kList;
      setup.rowProc = ListProc;
      setup.style = 0x400;
      setup.cellHeight = dialogprobe::kListRowHeight;
      setup.cellWidth = 150;
      setup.rowCount = int16_t(dialogprobe::kListRows);
      Host().InitListItem(window, &setup);
      lm::ItemSource source{};
      source.menu = Host().NewMenu("Probe", 0, 0);
      source.ownsMenu = 1;
      const char* texts[] = {"First", "Second", "Third"};
      for (int32_t k = 0; k < 3; ++k) Host().InsertItemIntoMenu(source.menu, Host().NewMenuItem(texts[k], 0, k + 1), 0);
      Host().InitPopupItem(window, dialogprobe::kListMenu, &source);
      return 1;
    }
    case lm::TM_DIALOG_POPUP_OPENING: {
      gEvents.codes.push_back(code);
      lm::MenuHandle menu = static_cast<lm::PaletteMenuRecord*>(extra)->menu;
      Host().DisableMenuItem(Host().GetMenuItem(menu, 2));
      return 1;
    }
    case lm::TM_DIALOG_POPUP_COMMAND:
      gEvents.codes.push_back(code);
      gEvents.changedValues.push_back(static_cast<const lm::PaletteMenuCommandRecord*>(extra)->command);
      return 1;
    case lm::TM_DIALOG_OPENED:
      Host().InvalidateListRow(window, dialogprobe::kList, 3);
      Host().UpdateDialogItem(window, dialogprobe::kList);
      return 1;
    case lm::TM_DIALOG_DRAW_LIST_ROW: {
      const auto& draw = *static_cast<const lm::ListRowDrawRecord*>(extra);
      gEvents.items.push_back(draw.row);
      const bool selected = Host().GetDialogItemValue(window, dialogprobe::kList) == draw.row;
      const uint8_t red[3] = {255, 0, 0};
      const uint8_t blue[3] = {0, 0, 255};
      Host().FillRectWithColor(draw.target, &draw.rect, selected ? red : blue, 0);
      return 1;
    }
    case lm::TM_DIALOG_LIST_SELECT:
    case lm::TM_DIALOG_LIST_MOUSE_UP:
    case lm::TM_DIALOG_LIST_DOUBLE_CLICK:
    case lm::TM_DIALOG_LIST_HILITE_ROW:
    case lm::TM_DIALOG_LIST_UNHILITE_ROW:
    case lm::TM_DIALOG_LIST_ROW_CHOSEN: {
      gEvents.codes.push_back(code);
      const auto& record = *static_cast<const lm::ListRowRecord*>(extra);
      const int32_t row = record.row;
      gEvents.changedValues.push_back(row);
      gEvents.rowModifiers.push_back(record.modifiers);
      gEvents.rowPointsH.push_back(record.point.h);
      if (code == lm::TM_DIALOG_LIST_DOUBLE_CLICK) {
        using namespace platform;
        const HWND list = ItemWindow(window, dialogprobe::kList);
        HDC dc = GetDC(list);
        for (int32_t shown = Host().GetListTopRow(window, item); shown < Host().GetListTopRow(window, item) + 4;
             ++shown) {
          lm::Rect16 cell{};
          Host().GetListRowRect(window, item, shown, &cell);
          lm::Rect16 whole{};
          Host().GetDialogItemRect(window, item, &whole);
          gEvents.pixels.push_back(
              GetPixel(dc, (cell.left + cell.right) / 2 - whole.left, (cell.top + cell.bottom) / 2 - whole.top));
        }
        ReleaseDC(list, dc);
        Host().SetListRowCount(window, item, Host().GetListRowCount(window, item) - 1);
      }
      return 1;
    }
    case lm::TM_DIALOG_LIST_CONTEXT_CLICK: {
      // Rows after the first offer one entry; changedValues logs the row and
      // the command chosen (0 none), rowPointsH the point's h.
      const auto& click = *static_cast<const lm::ListContextClickRecord*>(extra);
      gEvents.codes.push_back(code);
      gEvents.changedValues.push_back(click.row);
      gEvents.rowPointsH.push_back(click.point.h);
      if (click.row < 2) return 1;
      lm::MenuHandle menu = Host().NewMenu("RowMenu", 0, 0);
      Host().InsertItemIntoMenu(menu, Host().NewMenuItem("Rename", 0, dialogprobe::kRenameCommand), 0);
      lm::MenuHandle chosen = Host().PopUpMenuAt(menu, click.point, 0);
      gEvents.changedValues.push_back(chosen != nullptr ? Host().GetMenuItemCommand(chosen) : 0);
      Host().DisposeMenu(menu);
      return 1;
    }
    default: return 0;
  }
}

int32_t RunOptions(lm::DialogProc proc = OptionsProc, int16_t id = dialogprobe::kOptionsDialog) {
  lm::DialogRecord record{};
  record.instance = lm::ModuleInstance;
  record.id = id;
  record.proc = proc;
  record.data = &gSettings;
  std::strcpy(record.title, "Probe Options");
  record.placement1 = 1;
  record.sizes[0] = record.sizes[2] = 3000;
  record.sizes[1] = record.sizes[3] = 180;
  record.flags[2] = 1;
  return Host().RunModalDialog(&record);
}

int32_t AddCommand(int32_t menu) {
  lm::CommandItemRecord record{};
  record.appInstance = lm::ModuleHostGlobals->appInstance;
  record.text = "Probe Command";
  record.owner = dialogprobe::kCode;
  record.number = dialogprobe::kCommandNumber;
  record.one = 1;
  record.command = 11506;
  lm::MenuHandle item = Host().NewCommandItem(&record);
  if (item == nullptr) return 0;
  const uint8_t placed = Host().AddToHostMenu(menu, item);
  if (!placed) Host().DisposeMenu(item);
  return placed;
}

void LongWork(dialogprobe::LongWork& work) {
  Host().BeginProgress("Probing");
  Host().SetProgressRange(0, work.steps);
  for (work.done = 0; work.done < work.steps;) {
    ++work.done;
    if (Host().UpdateProgress(1) != 0) {
      work.stopped = true;
      break;
    }
  }
  Host().EndProgress();
  Host().SetStatusText(work.stopped ? "Stopped" : "Done", 3, 1);
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  if (int32_t answer = 0; PanelMessage(params, &answer)) return answer;
  switch (params.messageCode) {
    case dialogprobe::kRunOptions: return RunOptions();
    case dialogprobe::kRunThroughWindows:
      gReadings = static_cast<dialogprobe::WindowReadings*>(params.messageData);
      return RunOptions(WindowsProc);
    case dialogprobe::kRunPanels: return RunOptions(PanelsProc, dialogprobe::kPanelsDialog);
    case dialogprobe::kRunList: return RunOptions(ListProc, dialogprobe::kListDialog);
    case dialogprobe::kGetSettings: *static_cast<Settings*>(params.messageData) = gSettings; return 0;
    case dialogprobe::kTakeEvents:
      *static_cast<dialogprobe::EventLog*>(params.messageData) = gEvents;
      gEvents = {};
      return 0;
    case dialogprobe::kAddCommand: return AddCommand(int32_t(params.messageData2));
    case dialogprobe::kTakeCommands:
      *static_cast<dialogprobe::EventLog*>(params.messageData) = gCommands;
      gCommands = {};
      return 0;
    case dialogprobe::kDisableCommand: gDisableCommand = params.messageData2 != 0; return 0;
    case dialogprobe::kLongWork: LongWork(*static_cast<dialogprobe::LongWork*>(params.messageData)); return 0;
    case lm::TM_MENU_ENABLE:
    case lm::TM_MENU_COMMAND: {
      auto& record = *static_cast<lm::MenuCommandRecord*>(params.messageData);
      gCommands.codes.push_back(params.messageCode);
      gCommands.items.push_back(record.command);
      if (params.messageCode == lm::TM_MENU_ENABLE && gDisableCommand) Host().DisableMenuItem(record.item);
      return params.messageCode == lm::TM_MENU_COMMAND ? 42 : 0;
    }
    default: return 0;
  }
}

LM_MODULE_RESOURCES({
    .name = "dialogprobe",
    .toolList = lm::ModuleTool(dialogprobe::kCode),
    .strings = {},
    .blobs = lm::ResourceList(kBlobs),
});
