#include "specs_palette.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data_page.h"
#include "info_page.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "specs_apply.h"
#include "specs_creation.h"
#include "specs_read.h"
#include "specs_record.h"
#include "specsheet_ids.h"
#include "style_page.h"
#include "trap_page.h"

namespace lm::specsheet {
namespace {

struct PaletteWindows {
  DialogWindow* frame = nullptr;
  DialogWindow* data = nullptr;
  DialogWindow* info = nullptr;
  DialogWindow* trap = nullptr;
  DialogWindow* style = nullptr;
  DialogWindow* bar = nullptr;
};
PaletteWindows gWindows;

constexpr int32_t kBarItems[] = {kItemApply, kItemCreate,      kItemDelete,
                                 kItemEdit,  kItemCreateStyle, kItemKeepProportions};

// The frame is 180 pixels wide; its edges take 6.
constexpr int kFixedTabWidth = (180 - 6) / 4;
// The tabs in the order they show, with the value each keeps in `currentTab`.
struct TabEntry {
  int32_t label;
  int16_t tab;
};
constexpr TabEntry kTabs[] = {
    {kStrDataTab, kTabData}, {kStrInfoTab, kTabInfo}, {kStrTrapTab, kTabTrap}, {kStrStyleTab, kTabStyle}};

int32_t PaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

DialogWindow* OpenPane(DialogWindow* frame, int16_t id) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = Guarded<&PaletteProc>;
  return Host().CreateChildDialog(frame, &record);
}

void InitTabs(DialogWindow* frame) {
  MenuHandle menu = Host().NewMenu("SPECSTABS", 0, 0);
  for (const TabEntry& entry : kTabs) {
    const std::string text = ToolString().FromResource(entry.label).Text();
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text.c_str(), 0, entry.label), -1);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kItemTabs;
  Host().InitTabItem(frame, kItemTabs, &source);
  // In host mode 1 the four tabs share the frame's width less its edges;
  // otherwise each is as wide as its label.
  if (ModuleHostGlobals->hostModeValue == 1) {
    auto* tabs = static_cast<platform::HWND>(Host().GetDialogItemWindow(frame, kItemTabs));
    if (tabs != nullptr)
      platform::SendMessageA(tabs, platform::TCM_SETITEMSIZE, 0, platform::MAKELPARAM(kFixedTabWidth, 0));
  }
}

void InitButtonBar(DialogWindow* bar) {
  for (int32_t item : {kItemApply, kItemCreate, kItemDelete, kItemEdit, kItemCreateStyle})
    Host().InitPushButtonItem(bar, item);
  Host().InitCheckBoxItem(bar, kItemKeepProportions);
  // No style list yet: Edit and Delete wait for a selected style.
  Host().DisableDialogItem(bar, kItemEdit);
  Host().DisableDialogItem(bar, kItemDelete);
  SaveBarCaptions();
  State().current.keepProportions = Host().GetDialogItemValue(bar, kItemKeepProportions) != 0 ? 1 : 0;
}

// The page of a tab comes forward; the others hide.
void ShowTab(int16_t tab) {
  EndPolygonCreation();
  State().current.currentTab = tab;
  const struct {
    DialogWindow* page;
    int16_t tab;
  } pages[] = {
      {gWindows.data, kTabData}, {gWindows.info, kTabInfo}, {gWindows.trap, kTabTrap}, {gWindows.style, kTabStyle}};
  for (const auto& entry : pages) {
    if (entry.page == nullptr) continue;
    (entry.tab == tab ? Host().ShowDialogItem : Host().HideDialogItem)(entry.page, 0);
  }
  if (tab == kTabTrap) ReadTrapPage();
  if (tab == kTabStyle) LoadStyles();
  if (tab == kTabInfo) ReadInfoPage();
  UpdateButtonBar();
}

void BuildContent(DialogWindow* frame) {
  gWindows.frame = frame;
  InitTabs(frame);
  gWindows.data = OpenPane(frame, kDataPageDialog);
  gWindows.info = OpenPane(frame, kInfoPageDialog);
  gWindows.trap = OpenPane(frame, kTrapPageDialog);
  gWindows.style = OpenPane(frame, kStylePageDialog);
  gWindows.bar = OpenPane(frame, kButtonBarDialog);
  if (gWindows.bar != nullptr) InitButtonBar(gWindows.bar);
  if (gWindows.data != nullptr) InitDataPage();
  if (gWindows.info != nullptr) InitInfoPage();
  if (gWindows.trap != nullptr) InitTrapPage();
  if (gWindows.style != nullptr) InitStylePage();
  Host().SetDialogItemValue(frame, kItemTabs, 1);
  ShowTab(kTabData);
}

// The page of the current tab takes the bar's Apply.
int32_t ForwardPageCommand() {
  Services().document->MarkDocumentChanged();
  int32_t answer = 0;
  if (State().current.currentTab == kTabData) {
    // The polygon's Create makes the object through the host's tool: the
    // changes it brings are told as one.
    char caption[200] = {};
    Host().GetDialogItemText(gWindows.bar, kItemApply, caption, sizeof caption);
    const bool polygon = PolygonCreationPending() && SpecsText(kStrCreate) == caption;
    if (polygon) Host().BeginObjectChanges();
    answer = ApplyDataPage();
    if (polygon) Host().EndObjectChanges();
  }
  if (State().current.currentTab == kTabTrap) answer = ApplyTrapSettings();
  if (State().current.currentTab == kTabStyle) answer = ApplyStyleToSelection();
  Host().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  return answer;
}

int32_t BarHit(int32_t item) {
  switch (item) {
    case kItemApply:
      // The host may refuse it now (it tells the user why): Apply waits.
      if (Host().IsOperationBlocked("apply new attributes ") != 0) {
        Host().DisableDialogItem(gWindows.bar, kItemApply);
        return 1;
      }
      return ForwardPageCommand();
    case kItemCreate:
      CreateObjectFromSpecs();
      Host().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
      return 1;
    case kItemCreateStyle: return DefineStyle();
    case kItemEdit: return EditStyle();
    case kItemDelete:
      if (InCreationMode() && State().current.currentTab == kTabData) return SendToolRecord(false);
      return DeleteStyle();
    case kItemKeepProportions:
      State().current.keepProportions = ItemValue(kItemKeepProportions) != 0 ? 1 : 0;
      KeepProportions(0);
      return 1;
    default: return 0;
  }
}

int32_t ItemHit(DialogWindow* window, int32_t item) {
  if (window == gWindows.bar) return BarHit(item);
  if (window == gWindows.data) return DataPageHit(item);
  if (window == gWindows.trap) return TrapPageHit(item);
  if (window == gWindows.info) return InfoPageHit(item);
  return 0;
}

int32_t ItemChanged(DialogWindow* window, int32_t item) {
  if (window == gWindows.data) return DataPageChanged(item);
  if (window == gWindows.style) return StylePageChanged(item);
  if (window == gWindows.info) return InfoPageChanged(item);
  return 0;
}

const DialogEvents kPaletteEvents =
    DialogEvents{}
        .On<TM_DIALOG_ITEM_HIT>(&ItemHit)
        .On<TM_DIALOG_CHANGED>(&ItemChanged)
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow* window, int32_t item, const DialogDrawItemRecord& record) {
          if (window == gWindows.info) return DrawInfoSwatch(item, record) ? 1 : 0;
          if (window != gWindows.style || item != kItemStylePreview) return 0;
          DrawStylePreview(record);
          return 1;
        })
        .On<TM_DIALOG_TAB_CHANGED>([](DialogWindow* window, int32_t item) {
          if (item != kItemTabs) return 0;
          const int32_t at = int32_t(Host().GetDialogItemValue(window, kItemTabs));
          if (at < 1 || at > 4) return 0;
          ShowTab(kTabs[at - 1].tab);
          return 1;
        })
        .On<TM_GET_PALETTE_INFO>([](DialogWindow* window, int32_t, PaletteInfoRecord& info) {
          if (window != gWindows.frame) return 0;
          // The title as the menu shows it, cut at 50 characters.
          const std::string title = ToolString().FromResource(kStrTitle).Text();
          std::memset(info.title, 0, sizeof info.title);
          std::memcpy(info.title, title.data(), std::min<size_t>(title.size(), 50));
          info.owner = kSpecsCode;
          info.id = 1;
          info.one = 1;
          return 0;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* window, int32_t) {
          if (window == gWindows.frame) {
            Host().SaveWindowState(window, kSpecsCode, kPaletteStateId, 0, 0, 0, 0, 0);
            gWindows = PaletteWindows{};
          }
          return 0;
        });

int32_t PaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPaletteEvents.Dispatch(code, extra, 0, window, item);
}

DialogWindow* OpenFrame(int16_t left, int16_t top) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kFrameDialog;
  record.dialog.proc = Guarded<&PaletteProc>;
  const std::string title = ToolString().FromResource(kStrTitle).Text();
  std::strncpy(record.dialog.title, title.c_str(), sizeof record.dialog.title - 1);
  record.owner = kSpecsCode;
  record.stateId = kPaletteStateId;
  DialogWindow* frame = Host().OpenPaletteDialog(&record, left, top);
  if (frame != nullptr) BuildContent(frame);
  return frame;
}

WindowState SavedState(int32_t id) {
  WindowState state{};
  state.version = 1;
  state.reserved1 = 1;
  Host().GetWindowState(kSpecsCode, id, &state);
  return state;
}

}  // namespace

void SetItemMenu(int32_t item, MenuHandle menu) {
  DialogWindow* pane = PaneOf(item);
  if (pane == nullptr) return;
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().InitPopupItem(pane, item, &source);
}

DialogWindow* SpecsPalette() { return gWindows.frame; }

DialogWindow* PaneOf(int32_t item) {
  if (gWindows.frame == nullptr) return nullptr;
  if (item == kItemTabs) return gWindows.frame;
  for (int32_t bar : kBarItems) {
    if (bar == item) return gWindows.bar;
  }
  if ((item >= kItemNoPrint && item <= kItemTrap) || item == kItemOutputBox) return gWindows.trap;
  if (item == kItemStyleList || item == kItemStyleText || item == kItemStylePreview) return gWindows.style;
  if ((item >= kItemInfoFill && item <= kItemInfoArrows) || item == kItemInfoOpacity || item == kItemInfoMode)
    return gWindows.info;
  return gWindows.data;
}

void SetItemShown(int32_t item, bool shown) {
  if (DialogWindow* pane = PaneOf(item)) (shown ? Host().ShowDialogItem : Host().HideDialogItem)(pane, item);
}

void SetItemEnabled(int32_t item, bool enabled) {
  if (DialogWindow* pane = PaneOf(item)) (enabled ? Host().EnableDialogItem : Host().DisableDialogItem)(pane, item);
}

bool IsItemEnabled(int32_t item) {
  DialogWindow* pane = PaneOf(item);
  return pane != nullptr && Host().IsDialogItemEnabled(pane, item) != 0;
}

void SetItemValue(int32_t item, double value) {
  if (DialogWindow* pane = PaneOf(item)) Host().SetDialogItemValue(pane, item, value);
}

double ItemValue(int32_t item) {
  DialogWindow* pane = PaneOf(item);
  return pane != nullptr ? Host().GetDialogItemValue(pane, item) : 0.0;
}

void SetItemText(int32_t item, const char* text) {
  if (DialogWindow* pane = PaneOf(item)) Host().SetDialogItemText(pane, item, text);
}

void SetItemRange(int32_t item, double minimum, double maximum) {
  if (DialogWindow* pane = PaneOf(item)) Host().SetDialogItemRange(pane, item, minimum, maximum);
}

void UpdateButtonBar() {
  if (gWindows.bar == nullptr) return;
  const SpecsRecord& s = State().current;
  const bool locked = SelectionLocked();
  const auto show = [](std::initializer_list<int32_t> items, bool shown) {
    for (int32_t item : items) SetItemShown(item, shown);
  };
  switch (s.currentTab) {
    case kTabData:
      SetItemShown(kItemKeepProportions, s.mode == kModeSizes && !InCreationMode());
      show({kItemCreateStyle, kItemEdit, kItemDelete}, false);
      if (InCreationMode()) {
        ShowToolButtons();
        return;
      }
      if (s.selectionState == 0) {
        SetItemShown(kItemApply, false);
        SetItemShown(kItemCreate, true);
        SetItemEnabled(kItemCreate, s.kind != kSpecNone);
      } else {
        SetItemShown(kItemApply, true);
        SetItemShown(kItemCreate, false);
        SetItemEnabled(kItemCreate, false);
      }
      return;
    case kTabTrap:
      SetItemShown(kItemCreate, false);
      SetItemShown(kItemApply, true);
      show({kItemKeepProportions, kItemDelete, kItemCreateStyle, kItemEdit}, false);
      SetItemEnabled(kItemApply, s.selectionState != 0 && !locked);
      return;
    case kTabStyle:
      SetItemShown(kItemCreate, false);
      SetItemShown(kItemApply, true);
      show({kItemDelete, kItemCreateStyle, kItemEdit}, true);
      SetItemShown(kItemKeepProportions, false);
      SetItemEnabled(kItemCreateStyle, s.object != kNoObject && s.kind != kSpecGroup);
      SetItemEnabled(kItemApply, s.selectionState != 0 && SelectedStyle() != 0);
      SetItemEnabled(kItemEdit, SelectedStyle() != 0);
      SetItemEnabled(kItemDelete, SelectedStyle() != 0);
      return;
    default:
      show({kItemCreate, kItemApply, kItemKeepProportions, kItemDelete, kItemCreateStyle, kItemEdit}, false);
      SetItemEnabled(kItemApply, false);
      return;
  }
}

DialogWindow* OpenSpecsPalette() {
  SpecsRecord& s = State().current;
  s.object = kNoObject;
  if (Host().CountMemberObjects(kSelectionObject) == 1) ReadObjectSpecs(Host().GetMemberObject(kSelectionObject, 0));
  if (DialogWindow* open = gWindows.frame) {
    Host().SaveWindowState(open, kSpecsCode, kRaiseStateId, 0, 0, 0, 0, 0);
    if (SavedState(kRaiseStateId).activate != 0) Host().ActivateWindowState(open);
    Host().BringWindowToFront(open);
    RefreshFromSelection();
    return open;
  }
  const WindowState state = SavedState(kPaletteStateId);
  DialogWindow* frame = OpenFrame(int16_t(state.left), int16_t(state.top));
  if (frame != nullptr) RefreshFromSelection();
  return frame;
}

void RestoreSpecsPalette() {
  const WindowState state = SavedState(kPaletteStateId);
  if (state.open == 0) return;
  DialogWindow* frame = OpenSpecsPalette();
  if (frame != nullptr && state.activate != 0) Host().ActivateWindowState(frame);
}

void CreateSpecsPalette(CreatePaletteRecord& record) {
  DialogWindow* frame = OpenFrame(-1000, -1000);
  if (frame == nullptr) return;
  Host().HideDialogItem(frame, 0);
  record.opened = 1;
  record.window = frame;
}

}  // namespace lm::specsheet
