// The Type dialog's frame, pages, strip and notices.
#include "type_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "character_page.h"
#include "fontstyler_ids.h"
#include "page_separators.h"
#include "paragraph_icon.h"
#include "paragraph_pages.h"
#include "platform/windows.h"
#include "read_attributes.h"
#include "sdk/messages.h"
#include "sdk/procs/messages_types.h"
#include "sdk/tool_string.h"
#include "settings_actions.h"
#include "shell/guard.h"
#include "shell/item_help.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/notice_listener.h"
#include "style_files.h"
#include "style_lists.h"
#include "style_sheet_entries.h"
#include "style_strip.h"
#include "type_changes.h"
#include "type_description.h"
#include "type_dialog_items.h"
#include "type_sample.h"
#include "type_storage.h"
#include "type_string.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

struct PageEntry {
  int16_t dialog;
  int32_t label;
};
constexpr PageEntry kPages[kPaneCount] = {{kCharacterPage, kStrTabCharacter}, {kParagraphPage, kStrTabParagraph},
                                          {kIndentPage, kStrTabIndent},       {kHyphensPage, kStrTabHyphens},
                                          {kSpacingPage, kStrTabSpacing},     {kStylesPage, kStrTabStyles}};
// Items of the strip shown on the Styles page only.
constexpr int32_t kFullStripItems[] = {kItemCharStyles, kItemParaStyles, kItemStyleFiles, kItemDeleteStyle,
                                       kItemCreateStyle};
constexpr uint32_t kNotices[] = {TM_NOTIFY_SELECTION_CHANGED, TM_NOTIFY_ATTRIBUTES_CHANGED, TM_NOTIFY_DOCUMENT_CHANGED};

struct DialogState {
  Listener* listener = nullptr;
  bool filling = false;  // values put into the items are not the user's
  bool styling = false;  // a style is being made or deleted: its notices wait
  int32_t depth = 0;
};
DialogState& State() {
  static DialogState state;
  return state;
}

TypeAttributes& Working() { return Module().defaults; }

int32_t DialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
void UpdateDescription();
void DrawExample(const DialogDrawItemRecord& draw);

TypePane CurrentPane() {
  const int32_t tab = int32_t(ItemValue(kItemDialogTabs));
  return TypePane(std::clamp(tab - 1, 0, int32_t(kPaneCount) - 1));
}

void FillPane(const TypeAttributes& record, TypePane pane) {
  if (DialogWindows().pages[pane] == nullptr) return;
  State().filling = true;
  if (pane == kPaneCharacter) {
    FillCharacterPane(record);
  } else {
    FillParagraphPane(record, pane);
  }
  State().filling = false;
}

// The strip's style buttons show on the Styles page only.
void SetStripMode(bool full) {
  for (int32_t item : kFullStripItems) SetItemShown(item, full);
}

void ShowPage(TypePane pane) {
  TypeDialogWindows& windows = DialogWindows();
  for (size_t i = 0; i < kPaneCount; ++i) {
    if (windows.pages[i] == nullptr) continue;
    (TypePane(i) == pane ? Host().ShowDialogItem : Host().HideDialogItem)(windows.pages[i], 0);
  }
  Working().dialogPane = pane;
  SetStripMode(pane == kPaneStyles);
  if (pane != kPaneStyles) FillPane(Working(), pane);
  ShowCurrentStyle(Working());
  UpdateDeleteButton();
  UpdateDescription();
}

// The Styles page's description of what the strip shows, and its example.
void UpdateDescription() {
  DialogWindow* styles = DialogWindows().pages[kPaneStyles];
  if (styles == nullptr) return;
  SetItemText(kItemDescription, DescribeTypeAttributes(Working()));
  Host().InvalidateDialogItem(styles, kItemExample);
}

// The example item: framed, the sample inside the frame.
void DrawExample(const DialogDrawItemRecord& draw) {
  Host().FrameRectWithColor(draw.target, &draw.rect, nullptr, kStandardBlack);
  const Rect16 inside{int16_t(draw.rect.top + 2), int16_t(draw.rect.left + 2), int16_t(draw.rect.bottom - 2),
                      int16_t(draw.rect.right - 2)};
  DrawTypeSample(Working(), inside, draw.target);
}

void FillEveryPane(const TypeAttributes& record) {
  for (size_t i = 0; i < kPaneCount; ++i) FillPane(record, TypePane(i));
}

// The selection read again into the working record, and the page shown.
void ReadSelection() {
  TypeAttributes& record = Working();
  const int16_t pane = record.dialogPane;
  const int32_t styleIndex = record.styleListIndex;
  const int16_t charStyle = record.isCharStyle;
  Module().wantTabs = true;
  ReadTypeAttributes(record, false);
  Module().wantTabs = false;
  record.dialogPane = pane;
  record.styleListIndex = styleIndex;
  record.isCharStyle = charStyle;
  FillPane(record, CurrentPane());
  ShowCurrentStyle(record);
  UpdateDeleteButton();
  UpdateDescription();
}

int32_t DialogNotice(ProcRecord*, int32_t, uint32_t code, void*) {
  if (DialogWindows().frame == nullptr || State().styling) return 0;
  if (code == TM_NOTIFY_SELECTION_CHANGED || code == TM_NOTIFY_ATTRIBUTES_CHANGED ||
      code == TM_NOTIFY_DOCUMENT_CHANGED) {
    ReadSelection();
  }
  return 0;
}

// Apply: the typed texts taken first; a field that holds no number keeps
// the user editing.
bool ApplyWorkingRecord() {
  DialogWindow* page = DialogWindows().pages[CurrentPane()];
  if (page != nullptr && Host().CommitDialogEdits(page, 1) == 0) return false;
  TypeAttributes copy = Working();
  if (SubmitTypeChange(copy, true)) DoApplyTypeSettings(copy, kActionContextRecordOnly);
  return true;
}

// A style chosen in the popup: its attributes loaded for the next Apply
// ("None": no style of either kind).
void ChooseStyle(int32_t value) {
  TypeAttributes& record = Working();
  record.styleListIndex = value;
  const std::string entry = StripEntryText();
  if (entry.find('+') != std::string::npos) return;
  RemoveModifiedStyleEntries();
  const int32_t c = FindStyleIdOfEntry(entry, 0);
  const int32_t p = FindStyleIdOfEntry(entry, 1);
  // A style of one kind shows the list of that kind.
  if (c != 0 && p == 0) record.isCharStyle = 1;
  if (p != 0 && c == 0) record.isCharStyle = 0;
  SetItemValue(kItemCharStyles, record.isCharStyle != 0 ? 1 : 0);
  SetItemValue(kItemParaStyles, record.isCharStyle != 0 ? 0 : 1);
  TypeAttributes copy = record;
  SetTypeStyleIds(copy, p, c, value == 1);
  record = copy;
  FillEveryPane(record);
  UpdateDescription();
}

int32_t StripHit(int32_t item) {
  TypeAttributes& record = Working();
  switch (item) {
    case kItemApply: return ApplyWorkingRecord() ? 1 : 0;
    case kItemCharStyles:
    case kItemParaStyles:
      record.isCharStyle = item == kItemCharStyles ? 1 : 0;
      SetItemValue(kItemCharStyles, item == kItemCharStyles ? 1 : 0);
      SetItemValue(kItemParaStyles, item == kItemParaStyles ? 1 : 0);
      ShowCurrentStyle(record);
      UpdateDescription();
      return 1;
    case kItemStylePopup: ChooseStyle(int32_t(ItemValue(kItemStylePopup))); return 1;
    case kItemCreateStyle: {
      TypeAttributes copy = record;
      int32_t kind = 0;
      bool apply = false;
      State().styling = true;
      const bool made = CreateStyle(copy, kind, apply);
      State().styling = false;
      if (!made) return 1;
      record = copy;
      if (apply) ApplyWorkingRecord();
      ChooseStyle(StripValue());
      UpdateDeleteButton();
      return 1;
    }
    case kItemDeleteStyle:
      State().styling = true;
      DeleteStyle();
      State().styling = false;
      ReadSelection();
      return 1;
    case kItemStyleFiles:
      // "Load style..." or "Save style...": the sample text they make is
      // not the selection, so the dialog reads the selection once after.
      State().styling = true;
      if (ItemValue(kItemStyleFiles) == 2) {
        SaveStyleFile(DialogWindows().strip);
      } else {
        LoadStyleFile(DialogWindows().strip);
      }
      State().styling = false;
      ReadSelection();
      return 1;
    default: return 0;
  }
}

int32_t ItemChanged(DialogWindow* window, int32_t item) {
  if (State().filling) return 1;
  if (window == DialogWindows().strip) return StripHit(item);
  const double value = ItemValue(item);
  TypeAttributes& record = Working();
  if (!CharacterItemChanged(record, item, value) && !ParagraphItemChanged(record, item, value)) return 0;
  // The working record is the stored default record: it keeps the edits.
  SetDefaultTypeAttributes(record);
  MarkStyleModified();
  return 1;
}

void InitStrip(DialogWindow* strip) {
  HostProcs& host = Host();
  FillStripPopup(2, false);
  host.SetDialogItemValue(strip, kItemStylePopup, 1);
  InitStringPopup(strip, kItemStyleFiles, 19424, 2);
  host.InitRadioButtonItem(strip, kItemCharStyles);
  host.InitRadioButtonItem(strip, kItemParaStyles);
  for (int32_t button : {kItemCreateStyle, kItemDeleteStyle, kItemApply}) host.InitPushButtonItem(strip, button);
  host.SetDialogItemValue(strip, kItemCharStyles, Working().isCharStyle != 0 ? 1 : 0);
  host.SetDialogItemValue(strip, kItemParaStyles, Working().isCharStyle != 0 ? 0 : 1);
}

void InitTabs(DialogWindow* frame) {
  std::vector<std::string> labels;
  for (const PageEntry& page : kPages) labels.emplace_back(ToolString().FromResource(page.label).Text());
  ItemSource source = EntriesSource(kItemDialogTabs, labels);
  Host().InitTabItem(frame, kItemDialogTabs, &source);
  // The paragraph-level pages but the Paragraph page itself carry its sign.
  for (TypePane pane : {kPaneIndent, kPaneHyphens, kPaneSpacing}) {
    Host().SetTabItemIcon(frame, kItemDialogTabs, int32_t(pane) + 1, ModuleInstance, kParagraphIcon);
  }
}

// A page carries its entry as its user data, so that it knows itself while it
// opens (and paints for the first time).
// The pages share the place under the tabs, the style strip stands under
// them.
DialogWindow* OpenPane(DialogWindow* frame, int16_t id, const PageEntry* page = nullptr) {
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = id;
  record.proc = Guarded<&DialogProc>;
  record.data = const_cast<PageEntry*>(page);
  const ChildPaneRecord place =
      page != nullptr ? MakeChildPane("", kPanePlacedUnderTabs) : MakeChildPane("SAVAPPDLG", kPanePlacedBelow);
  return Host().CreateChildPane(frame, &record, &place);
}

void BuildDialog(DialogWindow* frame) {
  TypeDialogWindows& windows = DialogWindows();
  windows.frame = frame;
  InitTabs(frame);
  for (size_t i = 0; i < kPaneCount; ++i) windows.pages[i] = OpenPane(frame, kPages[i].dialog, &kPages[i]);
  windows.strip = OpenPane(frame, kStyleStrip);
  if (windows.strip != nullptr) InitStrip(windows.strip);
  if (windows.pages[kPaneCharacter] != nullptr) InitCharacterPage(windows.pages[kPaneCharacter]);
  for (TypePane pane : {kPaneParagraph, kPaneIndent, kPaneHyphens, kPaneSpacing}) {
    if (windows.pages[pane] != nullptr) InitParagraphPage(windows.pages[pane], pane);
  }
  if (DialogWindow* styles = windows.pages[kPaneStyles]) {
    Host().InitUserDrawnItem(styles, kItemExample);
    Host().InitTextItem(styles, kItemDescription);
  }
  State().listener = StartNoticeListener(Guarded<&DialogNotice>, kNotices);
  if (Module().data != nullptr) Module().data->typeDialogListening = 1;
  // The selection read, the edits of an earlier opening given up.
  TypeAttributes& record = Working();
  Module().wantTabs = true;
  ReadTypeAttributes(record, false);
  Module().wantTabs = false;
  ClearChanged(record);
  record.dialogPane = kPaneCharacter;
  Host().SetDialogItemValue(frame, kItemDialogTabs, 1);
  FillEveryPane(record);
  ShowPage(kPaneCharacter);
  const TypeDialogState state = GetTypeDialogState();
  TypeDialogState opened = state;
  opened[0] = 1;
  SetTypeDialogState(opened);
}

void CloseDialog(DialogWindow* frame) {
  if (!Module().savingPalettes) {
    // Where the frame stood on the screen.
    platform::RECT place{};
    auto* tabs = static_cast<platform::HWND>(Host().GetDialogItemWindow(frame, kItemDialogTabs));
    if (tabs != nullptr) platform::GetWindowRect(platform::GetParent(tabs), &place);
    SetTypeDialogState(MakeTypeDialogState(false, int16_t(place.top), int16_t(place.left)));
  }
  StopNoticeListener(State().listener, kNotices);
  if (Module().data != nullptr) Module().data->typeDialogListening = 0;
  Host().SaveWindowState(frame, kTypeOwner, kTypeDialogState, 0, 0, 0, 0, 0);
  DialogWindows() = TypeDialogWindows{};
}

int32_t PaletteInfo(DialogWindow* window, int32_t, PaletteInfoRecord& info) {
  if (window != DialogWindows().frame) return 0;
  const std::string title = ToolString().FromResource(kStrDialogTitle).Text();
  std::memset(info.title, 0, sizeof info.title);
  std::memcpy(info.title, title.data(), std::min<size_t>(title.size(), 49));
  info.owner = kTypeOwner;
  info.id = 1;
  info.one = 1;
  return 1;
}

int32_t DrawDialogItem(DialogWindow* window, int32_t item, DialogDrawItemRecord& draw) {
  if (item == 0) {
    // The page's own background: the lines that group its items.
    const auto* page = static_cast<const PageEntry*>(Host().GetDialogUserData(window));
    if (page == nullptr) return 0;
    DrawPageSeparators(draw.target, page->dialog, DoubleByteText());
    return 1;
  }
  if (window != DialogWindows().pages[kPaneStyles] || item != kItemExample) return 0;
  DrawExample(draw);
  return 1;
}

int32_t PageItemChanged(DialogWindow* window, int32_t item) {
  const DialogWindow* frame = DialogWindows().frame;
  if (frame == nullptr || window == frame) return 0;
  return ItemChanged(window, item);
}

using TypeDialogEvents = ContextMessageTable<DialogWindow*, int32_t>;
const TypeDialogEvents kTypeDialogEvents =
    TypeDialogEvents{}
        .On<TM_DIALOG_ITEM_HIT>(&PageItemChanged)
        .On<TM_DIALOG_CHANGED>(&PageItemChanged)
        .On<TM_DIALOG_TAB_CHANGED>([](DialogWindow* window, int32_t item) {
          if (window != DialogWindows().frame || item != kItemDialogTabs) return 0;
          ShowPage(CurrentPane());
          return 1;
        })
        // The style popup names what it shows; without memory for the text the
        // host is handed none, its size 0.
        .On<TM_DIALOG_ITEM_HELP>([](DialogWindow* window, int32_t item, DialogItemHelpRecord& help) {
          if (window != DialogWindows().strip || item != kItemStylePopup) return 0;
          AnswerItemHelp(help, kStrStylePopupTip);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawDialogItem)
        .On<TM_GET_PALETTE_INFO>(&PaletteInfo)
        .On<TM_DIALOG_CLOSING>([](DialogWindow* window, int32_t) {
          if (window == DialogWindows().frame) CloseDialog(window);
          return 0;
        });

int32_t DialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kTypeDialogEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace

DialogWindow* TypeDialogFrame() { return DialogWindows().frame; }

DialogWindow* OpenTypeDialog() {
  HostProcs& host = Host();
  if (DialogWindow* open = DialogWindows().frame) {
    host.BringWindowToFront(open);
    return open;
  }
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kTypeDialogFrame;
  record.dialog.proc = Guarded<&DialogProc>;
  const std::string title = ToolString().FromResource(kStrDialogTitle).Text();
  std::strncpy(record.dialog.title, title.c_str(), sizeof record.dialog.title - 1);
  record.owner = kTypeOwner;
  record.stateId = kTypeDialogState;
  DialogWindow* frame = host.OpenPaletteDialog(&record, 0, 0);
  if (frame != nullptr) BuildDialog(frame);
  return frame;
}

}  // namespace lm::fontstyler
