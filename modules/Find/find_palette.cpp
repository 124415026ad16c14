// The Find palette's frame and panes: opening and closing, the tabs, which
// items show in which state, the enabling of Find, Change and Change all,
// and what the Text page and the control bar do.
#include "find_palette.h"

#include <cstring>
#include <string>

#include "find_actions.h"
#include "find_change.h"
#include "find_criteria_rows.h"
#include "find_ids.h"
#include "find_objects_page.h"
#include "find_options_panel.h"
#include "find_records.h"
#include "find_search.h"
#include "find_type_chooser.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/item_help.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

struct PaletteWindows {
  DialogWindow* frame = nullptr;
  DialogWindow* text = nullptr;
  DialogWindow* objects = nullptr;
  DialogWindow* bar = nullptr;
};
PaletteWindows gWindows;

DialogWindow* OpenPane(DialogWindow* frame, int16_t id, const ChildPaneRecord& place) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = Guarded<&FindPaletteDialogProc>;
  return Host().CreateChildPane(frame, &record, &place);
}

void SetValue(int32_t item, double value) {
  if (DialogWindow* pane = PaneOfItem(item)) Host().SetDialogItemValue(pane, item, value);
}

double ValueOf(int32_t item) {
  DialogWindow* pane = PaneOfItem(item);
  return pane != nullptr ? Host().GetDialogItemValue(pane, item) : 0.0;
}

// At most 255 characters of a field: a longer text is cut there, as the
// stored record holds no more.
void CopyFieldText(int32_t item, char* stored) {
  char text[256] = {};
  if (DialogWindow* pane = PaneOfItem(item)) Host().GetDialogItemText(pane, item, text, sizeof text);
  std::memset(stored, 0, 256);
  std::memcpy(stored, text, std::strlen(text));
}

void InitTabs(DialogWindow* frame) {
  MenuHandle menu = Host().NewMenu("FINDTABS", 0, 0);
  for (int32_t label : {kStrTextTab, kStrObjectsTab}) {
    const std::string text = ToolString().FromResource(label).Text();
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text.c_str(), 0, label), -1);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kItemTabs;
  Host().InitTabItem(frame, kItemTabs, &source);
}

void InitTextPage(DialogWindow* page) {
  for (int32_t item : {kItemFindText, kItemChangeText}) {
    EditItemSetup setup{};
    setup.kind = 1;
    setup.itemId = int16_t(item);
    Host().InitEditItem(page, &setup);
  }
  Host().InitCheckBoxItem(page, kItemWholeWord);
  Host().InitCheckBoxItem(page, kItemMatchCase);
  Host().InitPushButtonItem(page, kItemFindSpecial);
  Host().InitPushButtonItem(page, kItemChangeSpecial);
}

void InitControlBar(DialogWindow* bar) {
  for (int32_t item : {kItemChange, kItemChangeAll, kItemFind, kItemSelect, kItemNextPage})
    Host().InitPushButtonItem(bar, item);
  Host().InitCheckBoxItem(bar, kItemOptions);
}

void ShowItems(std::initializer_list<int32_t> items, bool shown) {
  for (int32_t item : items) SetPaletteItemShown(item, shown);
}

void ShowRange(int32_t first, int32_t last, bool shown) {
  for (int32_t item = first; item <= last; ++item) SetPaletteItemShown(item, shown);
}

// Which items show: the tab's pane and buttons, and the part of the options
// panel that belongs to the tab.
void ApplyPaletteMode() {
  const FindPrefs* prefs = GetFindPrefs();
  const FindTextSpec* spec = GetFindTextSpec();
  if (prefs == nullptr || gWindows.frame == nullptr) return;
  const bool objects = prefs->objectMode == 1;
  const bool open = prefs->expanded != 0;
  if (gWindows.text != nullptr) (objects ? Host().HideDialogItem : Host().ShowDialogItem)(gWindows.text, 0);
  if (gWindows.objects != nullptr) (objects ? Host().ShowDialogItem : Host().HideDialogItem)(gWindows.objects, 0);
  ShowItems({kItemSelect, kItemNextPage, 1051, 1054, 1055, 1056, 1057, 1058, 1059}, objects);
  ShowItems({kItemChange, kItemChangeAll, kItemFind}, !objects);
  SetPaletteItemShown(kItemOptions, true);
  if (objects) {
    ShowRange(kItemCriteriaList, kItemClear, open);
    ShowRange(kItemFindAttributesLabel, kItemLastAttribute, false);
    if (DialogWindow* bar = gWindows.bar) Host().CommitDialogEdits(bar, 1);
  } else {
    ShowRange(kItemClear, kItemLastAttribute, open);
    ShowItems({kItemCriteriaList, kItemOr, kItemCopy}, false);
    const bool changeable =
        (spec != nullptr && HasChangeAttributes(*spec) && open) || (spec != nullptr && spec->changeText[0] != 0);
    SetPaletteItemEnabled(kItemChange, changeable);
    SetPaletteItemEnabled(kItemChangeAll, changeable);
  }
}

// The page of `mode` (0 Text, 1 Objects) comes forward; a panel that was
// open when the palette last closed opens again.
void ActivatePage(int16_t mode) {
  FindPrefs* prefs = GetFindPrefs();
  if (prefs == nullptr) return;
  prefs->objectMode = mode;
  if (prefs->expandedAtClose != 0 && prefs->expanded == 0) {
    prefs->expanded = 1;
    prefs->expandedAtClose = 0;
    SetValue(kItemOptions, 1);
  } else if (prefs->expanded == 0) {
    SetValue(kItemOptions, 0);
  }
  ApplyPaletteMode();
}

void ExpandOptions() {
  FindPrefs* prefs = GetFindPrefs();
  if (prefs == nullptr || prefs->expanded != 0) return;
  prefs->expanded = 1;
  SetValue(kItemOptions, 1);
  CreateOptionsPanel(gWindows.frame);
  ApplyPaletteMode();
  if (prefs->objectMode == 0) ShowAttributeCriteria();
  UpdateClearButton();
}

void CollapseOptions() {
  FindPrefs* prefs = GetFindPrefs();
  if (prefs == nullptr || prefs->expanded == 0) return;
  prefs->expanded = 0;
  SetValue(kItemOptions, 0);
  DestroyOptionsPanel();
}

void BuildContent(DialogWindow* frame) {
  // What the user types goes into the document's record, made here when the
  // host never told of the document.
  EnsureFindTextSpec();
  if (!HasFindObjectList()) CreateFindObjectList();
  FindPrefs* prefs = GetFindPrefs();
  gWindows.frame = frame;
  if (prefs == nullptr) return;
  // The window itself is found again through the host: the mark says a
  // palette is open.
  prefs->paletteWindow = 1;
  prefs->paletteOpen = 1;
  InitTabs(frame);
  // The two pages share the place under the tabs; the control bar stands
  // under the pages.
  const ChildPaneRecord page = MakeChildPane("", kPanePlacedUnderTabs);
  gWindows.text = OpenPane(frame, kTextPageDialog, page);
  gWindows.objects = OpenPane(frame, kObjectsPageDialog, page);
  gWindows.bar = OpenPane(frame, kControlBarDialog, MakeChildPane("CONTROLDLG", kPanePlacedAt, 0, 250));
  if (gWindows.text != nullptr) InitTextPage(gWindows.text);
  if (gWindows.objects != nullptr) InitObjectsPage(gWindows.objects);
  if (gWindows.bar != nullptr) InitControlBar(gWindows.bar);
  RefreshFindPalette();
  Host().SetDialogItemValue(frame, kItemTabs, prefs->objectMode + 1);
  ActivatePage(prefs->objectMode == 1 ? 1 : 0);
  if (prefs->expanded != 0 && prefs->expandedAtClose == 0) {
    CreateOptionsPanel(frame);
    ApplyPaletteMode();
    if (prefs->objectMode == 0) ShowAttributeCriteria();
    UpdateClearButton();
  }
}

void ClosePaletteState() {
  if (FindPrefs* prefs = GetFindPrefs()) {
    prefs->expandedAtClose = prefs->expanded != 0 ? 1 : 0;
    prefs->expanded = 0;
    prefs->paletteOpen = 0;
    prefs->paletteWindow = 0;
  }
  ForgetOptionsPanel();
  gWindows = PaletteWindows{};
}

// The caret code a special-character menu item stands for, in menu order.
constexpr const char* kCaretCodes[] = {"^t", "^p", "^l", "^h", "^^"};

void FieldChanged(int32_t item);

// The special-character menu of a field's button: the chosen item's caret
// code goes into that field (the change field for the change button).
void RunSpecialCharacterMenu(int32_t button) {
  MenuHandle menu = Host().NewMenu("FINDSPECIAL", 0, 0);
  for (int32_t i = 0; i < 5; ++i) {
    const std::string text = ToolString().FromResource(kStrTabCharacter + i).Text();
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text.c_str(), 0, kStrTabCharacter + i), -1);
  }
  DialogWindow* page = gWindows.text;
  Rect16 rect{};
  if (page != nullptr) Host().GetDialogItemRect(page, button, &rect);
  MenuHandle chosen = Host().PopUpMenuAt(menu, Point16{rect.top, rect.right}, 0);
  const int32_t field = button == kItemFindSpecial ? kItemFindText : kItemChangeText;
  const int32_t index = chosen != nullptr ? Host().GetMenuItemCommand(chosen) - kStrTabCharacter : -1;
  Host().DisposeMenu(menu);
  if (page == nullptr || index < 0 || index > 4) return;
  // At the field's caret, over what is selected there; the search takes
  // the field's first 255 characters.
  if (Host().ReplaceEditItemSelection(page, field, kCaretCodes[index]) != 0) return;
  FieldChanged(field);
  Host().SetDialogItemFocus(page, field);
}

void FieldChanged(int32_t item) {
  FindTextSpec* spec = GetFindTextSpec();
  if (spec == nullptr) return;
  if (item == kItemFindText) {
    CopyFieldText(item, spec->findText);
    UpdateTextButtons();
    MarkSearchRestart();
  } else {
    CopyFieldText(item, spec->changeText);
    UpdateTextButtons();
  }
}

void CheckBoxHit(int32_t item) {
  FindTextSpec* spec = GetFindTextSpec();
  if (spec == nullptr) return;
  uint8_t& field = item == kItemWholeWord ? spec->wholeWord : spec->matchCase;
  field = ValueOf(item) == 1.0 ? 1 : 0;
  // These test the find text only: attributes alone do not keep Find enabled.
  SetPaletteItemEnabled(kItemFind, spec->findText[0] != 0);
  MarkSearchRestart();
}

// The step runs with the palette's settings and is handed to the
// recording as they were when it started.
void RunTextStep(int32_t item) {
  const FindTextSpec* spec = GetFindTextSpec();
  const FindPrefs* prefs = GetFindPrefs();
  if (spec == nullptr || prefs == nullptr) return;
  const FindTextSpec settings = *spec;
  const uint8_t restart = prefs->restartSearch;
  if (item == kItemFind) {
    FindNext(gWindows.frame);
    DoTextAction(kFindTextActionId, settings, restart, kActionContextRecordOnly);
  } else if (item == kItemChange) {
    ChangeCurrent(gWindows.frame);
    DoTextAction(kChangeTextActionId, settings, 0, kActionContextRecordOnly);
  } else {
    ChangeAll(gWindows.frame);
    DoTextAction(kChangeAllTextActionId, settings, 0, kActionContextRecordOnly);
  }
}

bool Committed() { return gWindows.bar == nullptr || Host().CommitDialogEdits(gWindows.bar, 1) != 0; }

int32_t ItemHit(DialogWindow*, int32_t item) {
  const FindPrefs* prefs = GetFindPrefs();
  switch (item) {
    case kItemWholeWord:
    case kItemMatchCase: CheckBoxHit(item); return 1;
    case kItemFind:
    case kItemChange:
    case kItemChangeAll:
      if (Committed()) RunTextStep(item);
      return 1;
    case kItemOptions:
      if (prefs != nullptr && (prefs->objectMode == 0 || prefs->objectMode == 1))
        ValueOf(kItemOptions) > 0 ? ExpandOptions() : CollapseOptions();
      return 1;
    case kItemFindSpecial:
    case kItemChangeSpecial: RunSpecialCharacterMenu(item); return 1;
    default: return ObjectsItemHit(item) || OptionsItemHit(item) ? 1 : 0;
  }
}

int32_t ItemChanged(DialogWindow*, int32_t item) {
  if (item == kItemFindText || item == kItemChangeText) {
    FieldChanged(item);
    return 1;
  }
  return ObjectsItemChanged(item) || OptionsItemChanged(item) ? 1 : 0;
}

const DialogEvents kPaletteEvents =
    DialogEvents{}
        .On<TM_DIALOG_ITEM_HIT>(&ItemHit)
        .On<TM_DIALOG_CHANGED>(&ItemChanged)
        .On<TM_DIALOG_TAB_CHANGED>([](DialogWindow* window, int32_t item) {
          if (item != kItemTabs) return 0;
          ActivatePage(Host().GetDialogItemValue(window, kItemTabs) == 2 ? 1 : 0);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow* window, int32_t item, const DialogDrawItemRecord& record) {
          return item == kItemTypeChooser ? DrawTypeChooser(window, item, record) : 0;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow*, int32_t item, const ListRowDrawRecord& record) {
          return item == kItemCriteriaList ? DrawCriteriaRow(record) : 0;
        })
        // Without memory the host hears so and the palette goes on.
        .On<TM_DIALOG_ITEM_HELP>([](DialogWindow*, int32_t item, DialogItemHelpRecord& record) {
          if (item != kItemTypeChooser) return 0;
          return AnswerItemHelp(record, kStrTypeChooserTip) == kResultOk ? 1 : kResultOutOfMemory;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* window, int32_t) {
          if (window == gWindows.frame) {
            Host().SaveWindowState(window, kFindCode, kPaletteStateId, 0, 0, 0, 0, 0);
            ClosePaletteState();
          }
          return 0;
        });

}  // namespace

int32_t FindPaletteDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPaletteEvents.Dispatch(code, extra, 0, window, item);
}

DialogWindow* FindPaletteWindow() { return Host().FindPalette(kFindCode, kPaletteStateId); }

DialogWindow* PaneOfItem(int32_t item) {
  if (gWindows.frame == nullptr) return nullptr;
  if (item == kItemTabs) return gWindows.frame;
  if (item == 1026 || (item >= 1030 && item <= 1039) || item == 1041) return gWindows.objects;
  if (item >= 1004 && item <= 1039) return gWindows.text;
  if (item == kItemOptions || item == kItemSelect || item == kItemNextPage || (item >= 1061 && item <= 1063))
    return gWindows.bar;
  if (item >= 1040 && item <= 1059) return gWindows.objects;
  if (item >= kItemCriteriaList && item <= kItemLastAttribute) return OptionsPanelWindow();
  return nullptr;
}

void SetPaletteItemEnabled(int32_t item, bool enabled) {
  DialogWindow* pane = PaneOfItem(item);
  if (pane == nullptr) return;
  enabled ? Host().EnableDialogItem(pane, item) : Host().DisableDialogItem(pane, item);
}

void SetPaletteItemShown(int32_t item, bool shown) {
  DialogWindow* pane = PaneOfItem(item);
  if (pane == nullptr) return;
  shown ? Host().ShowDialogItem(pane, item) : Host().HideDialogItem(pane, item);
}

void UpdateTextButtons() {
  const FindTextSpec* spec = GetFindTextSpec();
  if (spec == nullptr) return;
  SetPaletteItemEnabled(kItemFind, HasFindCriteria(*spec));
  SetPaletteItemEnabled(kItemChange, HasChangeCriteria(*spec));
  SetPaletteItemEnabled(kItemChangeAll, HasChangeCriteria(*spec));
  UpdateClearButton();
}

void RefreshFindPalette() {
  const FindPrefs* prefs = GetFindPrefs();
  const FindTextSpec* spec = GetFindTextSpec();
  if (gWindows.frame == nullptr || prefs == nullptr) return;
  if (spec != nullptr) {
    SetValue(kItemMatchCase, spec->matchCase == 1 ? 1 : 0);
    SetValue(kItemWholeWord, spec->wholeWord == 1 ? 1 : 0);
    char text[256] = {};
    std::memcpy(text, spec->findText, 255);
    if (gWindows.text != nullptr) Host().SetDialogItemText(gWindows.text, kItemFindText, text);
    std::memcpy(text, spec->changeText, 255);
    if (gWindows.text != nullptr) Host().SetDialogItemText(gWindows.text, kItemChangeText, text);
    SetPaletteItemEnabled(kItemFind, HasFindCriteria(*spec));
    SetPaletteItemEnabled(kItemChange, spec->changeText[0] != 0);
    SetPaletteItemEnabled(kItemChangeAll, spec->changeText[0] != 0);
  }
  SetPaletteItemEnabled(kItemAllLayers, true);
  SetValue(kItemAllLayers, prefs->allLayers == 1 ? 1 : 0);
  PageService& pages = *Services().page;
  const int32_t count = pages.GetPageCount();
  // Next Page goes while a page follows the current one.
  const int32_t current = pages.GetPageIndex(pages.GetCurrentPage());
  SetPaletteItemEnabled(kItemNextPage, count > 1 && current >= 1 && current < count);
  SetValue(kItemOptions, prefs->expanded);
  ShowObjectCriteria();
}

DialogWindow* OpenFindPalette(int16_t left, int16_t top, bool show) {
  if (FindPaletteWindow() != nullptr) return nullptr;
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kFrameDialog;
  record.dialog.proc = Guarded<&FindPaletteDialogProc>;
  const std::string title = ToolString().FromResource(kStrFindTitle).Text();
  std::strncpy(record.dialog.title, title.c_str(), sizeof record.dialog.title - 1);
  record.owner = kFindCode;
  record.stateId = kPaletteStateId;
  DialogWindow* frame = Host().OpenPaletteDialog(&record, left, top);
  if (frame == nullptr) return nullptr;
  BuildContent(frame);
  show ? Host().ShowDialogItem(frame, 0) : Host().HideDialogItem(frame, 0);
  return frame;
}

void OnFindMenuCommand() {
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kFindCode, kPaletteStateId, &state);
  if (DialogWindow* open = FindPaletteWindow()) {
    Host().BringWindowToFront(open);
    return;
  }
  OpenFindPalette(int16_t(state.left), int16_t(state.top), true);
}

}  // namespace lm::find
