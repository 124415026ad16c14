#include "url_palette.h"

#include <cstring>
#include <string>
#include <vector>

#include "curve_text_links.h"
#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "server_aliases.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_links.h"
#include "url_assignment.h"
#include "url_grid.h"
#include "url_prefix.h"
#include "url_search.h"
#include "url_suite.h"
#include "url_table.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

SelectionService& Selection() { return *ModuleHostGlobals->hostServices->selection; }
UrlToolData* ToolData() { return static_cast<UrlToolData*>(Host().GetToolDataBlock(ModuleToolId)); }

constexpr uint32_t kFollowedNotices[] = {TM_NOTIFY_DOCUMENT_CHANGED, TM_NOTIFY_ATTRIBUTES_CHANGED};

// Where the palette was when it was last closed.
constexpr int32_t kUrlPaletteState = 1069;

DialogWindow* OpenWindow() { return Host().FindPalette(kOwner, kUrlPaletteId); }

// Word 2 of the tool data says whether the palette is open (1) or not (0):
// the window itself is found again through the host.
void MarkOpen(bool open) {
  if (UrlToolData* data = ToolData()) data->paletteWindow = open ? 1 : 0;
}

std::string ObjectUrl(ObjectRef object) {
  int32_t number = 0;
  SuiteGetObjectUrlIndex(object, &number);
  const char* text = number != 0 ? UrlEntryText(CurrentUrlTable(), number) : nullptr;
  return text != nullptr ? text : "";
}

void RefreshField(DialogWindow* window);

// The link style's controls: the switch, the colour and the face buttons.
constexpr int32_t kLinkStyleSwitch = 3002;
constexpr int32_t kLinkColorItem = 3000;
constexpr int32_t kUnderlineItem = 3003;
constexpr int32_t kBoldItem = 3006;
constexpr int32_t kItalicItem = 3010;
constexpr int32_t kLinkStyleItems[] = {kLinkColorItem, kUnderlineItem, kBoldItem, kItalicItem};

// The colour the link colour item edits in place; blue when the palette is
// set up (the palette is open once at most).
ColorRecord gLinkColor{};

bool ItemOn(DialogWindow* window, int32_t item) { return Host().GetDialogItemValue(window, item) != 0; }

// The switch is hidden and on from the set-up: the face and colour controls
// then stay hidden, and every assignment takes the link style.
void ShowLinkStyleGroup(DialogWindow* window) {
  const bool show = !ItemOn(window, kLinkStyleSwitch);
  for (const int32_t item : kLinkStyleItems) {
    if (show) {
      Host().ShowDialogItem(window, item);
    } else {
      Host().HideDialogItem(window, item);
    }
  }
}

// What Assign gives: the field's URL with the link style when the switch is
// on (the colour and the face buttons' bits), none when it is off.
UrlAssignment ReadUrlAssignment(DialogWindow* window) {
  UrlAssignment record{};
  Host().GetDialogItemText(window, kUrlFieldItem, record.url, kMaxLinkText);
  record.linkStyleOn = ItemOn(window, kLinkStyleSwitch) ? 1 : 0;
  if (record.linkStyleOn != 0) {
    record.linkColor = gLinkColor;
    record.styleBits =
        uint8_t((ItemOn(window, kUnderlineItem) ? kFaceUnderline : 0) | (ItemOn(window, kBoldItem) ? kFaceBold : 0) |
                (ItemOn(window, kItalicItem) ? kFaceItalic : 0));
  }
  return record;
}

void SetUpLinkStyle(DialogWindow* window) {
  gLinkColor = ColorRecord{};
  gLinkColor.model = FourCC("rgb ");
  gLinkColor.tint = 65535;
  gLinkColor.components[2] = 65535;
  Host().InitColorItem(window, kLinkColorItem, &gLinkColor);
  for (const int32_t item : {kLinkStyleSwitch, kUnderlineItem, kBoldItem, kItalicItem})
    Host().InitCheckBoxItem(window, item);
  Host().HideDialogItem(window, kLinkStyleSwitch);
  Host().SetDialogItemValue(window, kLinkStyleSwitch, 1.0);
  Host().SetDialogItemValue(window, kUnderlineItem, 1.0);
  ShowLinkStyleGroup(window);
}

// Each selected object gets the URL in an undo step of its own; each
// failure is shown for its object and the others still get the URL.
void Assign(DialogWindow* window) {
  const UrlAssignment record = ReadUrlAssignment(window);
  const bool slices = SelectSlicesForUrl();
  const int32_t count = Selection().GetSelectionCount();
  if (count < 1) AssignUrl(-1, record);
  for (int32_t i = 1; i <= count; ++i) AssignUrl(Selection().GetSelectedObject(i), record);
  RefreshField(window);
  if (Services().action->IsRecording() != 0) RecordUrlAssignment(record);
  RestoreSelectionAfterSlices(slices);
}

void Unassign(DialogWindow* window) {
  const bool slices = SelectSlicesForUrl();
  const int32_t count = Selection().GetSelectionCount();
  int32_t status = count < 1 ? UnassignUrl(-1) : 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (UnassignUrl(Selection().GetSelectedObject(i)) != 0) status = -1;
  }
  if (status == 0) Host().SetDialogItemText(window, kUrlFieldItem, "");
  RefreshField(window);
  RestoreSelectionAfterSlices(slices);
}

// The pop-up's entries in their order; 0 marks a separator.
constexpr int32_t kPopupStrings[] = {kStrHttpWww, kStrHttp,          kStrFtp, kStrMailto,
                                     0,           kStrUnassignEntry, 0,       kStrDirectoriesEntry};

void SetUpPopup(DialogWindow* window) {
  MenuHandle menu = Host().NewMenu("kPagesPopUpID", 0, 0);
  for (const int32_t id : kPopupStrings) AppendMenuText(menu, id != 0 ? ToolString().FromResource(id).Text() : "-");
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = int16_t(kUrlPopupItem);
  Host().InitPopupItem(window, int16_t(kUrlPopupItem), &source);
}

void SetUp(DialogWindow* window) {
  EditItemSetup field{};
  field.kind = 1;
  field.itemId = int16_t(kUrlFieldItem);
  Host().InitEditItem(window, &field);
  Host().InitPushButtonItem(window, kAssignItem);
  Host().InitPushButtonItem(window, kBrowseItem);
  Host().InitPushButtonItem(window, kFindItem);
  SetUpPopup(window);
  SetUpLinkStyle(window);
  SetUpUrlGrid(window);
  // The field and the grid follow the document and the text attributes.
  for (const uint32_t code : kFollowedNotices) Host().ListenForMessageInWindow(window, code);
  RefreshField(window);
}

// The entry of the pop-up's menu that `item` is, from 1; 0 when none.
int32_t PopupEntry(DialogWindow* window, MenuHandle item) {
  MenuHandle menu = Host().GetDialogItemMenu(window, kUrlPopupItem);
  const int32_t count = menu != nullptr ? Host().CountMenuItems(menu) : 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (Host().GetMenuItem(menu, i) == item) return i;
  }
  return 0;
}

void FieldTyped(DialogWindow* window) {
  // The field takes no more than a URL may hold.
  char text[kMaxLinkText] = {};
  Host().GetDialogItemText(window, kUrlFieldItem, text, sizeof text);
  if (std::strlen(text) <= kMaxFieldUrl) return;
  text[kMaxFieldUrl] = 0;
  Host().SetDialogItemText(window, kUrlFieldItem, text);
}

void PopupChosen(DialogWindow* window, MenuHandle item) {
  const int32_t entry = PopupEntry(window, item);
  if (entry >= 1 && entry <= 4) {
    char text[kMaxLinkText] = {};
    Host().GetDialogItemText(window, kUrlFieldItem, text, sizeof text);
    std::string changed = WithUrlPrefix(text, entry);
    if (changed.size() > kMaxFieldUrl) changed.resize(kMaxFieldUrl);
    Host().SetDialogItemText(window, kUrlFieldItem, changed.c_str());
  } else if (entry == kUnassignEntry) {
    Unassign(window);
  } else if (entry == kDirectoriesEntry) {
    if (const int32_t status = RunServerAliasDialog())
      Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrPopupOperation), ToolString(""));
  }
}

}  // namespace

DialogWindow* OpenUrlPalette(int16_t left, int16_t top) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kUrlPaletteId;
  record.dialog.proc = Guarded<&UrlPaletteProc>;
  const std::string title = ToolString().FromResource(kStrUrlPaletteTitle).Text();
  std::strncpy(record.dialog.title, title.c_str(), sizeof record.dialog.title - 1);
  record.owner = kOwner;
  record.stateId = kUrlPaletteId;
  return Host().OpenPaletteDialog(&record, left, top);
}

void ShowUrlPalette() {
  if (DialogWindow* open = OpenWindow()) {
    Host().BringWindowToFront(open);
    return;
  }
  WindowState saved{};
  saved.left = 40;
  saved.top = 40;
  Host().GetWindowState(kOwner, kUrlPaletteState, &saved);
  OpenUrlPalette(int16_t(saved.left), int16_t(saved.top));
}

void RestoreUrlPalette() {
  WindowState saved{};
  saved.version = 1;
  if (Host().GetWindowState(kOwner, kUrlPaletteState, &saved) != 0 && saved.open != 0) ShowUrlPalette();
}

void RefreshUrlField() {
  if (DialogWindow* window = OpenWindow()) RefreshField(window);
}

namespace {

// The URL members share: none when none has one, the text of string 2013
// when they differ.
std::string CommonUrl(const std::vector<ObjectRef>& members) {
  int32_t common = -1;
  for (const ObjectRef member : members) {
    int32_t number = 0;
    SuiteGetObjectUrlIndex(member, &number);
    if (common == -1) common = number;
    if (number != common) return ToolString().FromResource(kStrUrlsDiffer).Text();
  }
  const char* text = common > 0 ? UrlEntryText(CurrentUrlTable(), common) : nullptr;
  return text != nullptr ? text : "";
}

void RefreshField(DialogWindow* window) {
  const int32_t count = Selection().GetSelectionCount();
  std::string text;
  bool shown = false;
  const ObjectRef first = count >= 1 ? Selection().GetSelectedObject(1) : -1;
  const int16_t kind = first != -1 ? Host().GetObjectKind(first) : 0;
  const bool inEdit = ModuleHostGlobals->hostContext->editObject != -1;
  bool styleReported = false;
  const bool curveText = count == 1 && IsCurveTextObject(first);
  if (count == 1 && (kind == kObjectText || curveText) && !inEdit) {
    // A text's links are on its runs (on its characters for curve text):
    // one URL over all of it is shown, otherwise how many there are.
    const TextLinkSummary summary = curveText ? SummariseCurveTextLinks(first) : SummariseTextObjectLinks(first);
    if (summary.count == 1 && summary.wholeTextLinked && !summary.text.empty()) {
      text = summary.text;
      shown = true;
    } else if (summary.count != 0) {
      text = ToolString().FromResource(kStrUrlsInText).Text() + std::to_string(summary.count);
    }
  } else if (count == 1 && kind != kObjectGroup && kind != kObjectComposite) {
    text = ObjectUrl(first);
    shown = !text.empty();
  } else if (count < 1) {
    if (inEdit) {
      text = GetEditedSelectionLink();
    } else {
      styleReported = GetCurrentStyleLink(&text);
    }
    shown = !text.empty();
  } else if (count >= 1) {
    // A group shows what its members share, several objects what they share.
    std::vector<ObjectRef> members;
    if (count == 1) {
      for (int32_t n = 0; n < Host().CountMemberObjects(first); ++n)
        members.push_back(Host().GetMemberObject(first, n));
    } else {
      for (int32_t i = 1; i <= count; ++i) members.push_back(Selection().GetSelectedObject(i));
    }
    text = CommonUrl(members);
    shown = true;
  }
  // With nothing selected the URL goes to the edited text, or to the style
  // of new text when the host tells it.
  if (count >= 1 || inEdit || styleReported) {
    Host().EnableDialogItem(window, kAssignItem);
  } else {
    Host().DisableDialogItem(window, kAssignItem);
    text.clear();
  }
  Host().SetDialogItemText(window, kUrlFieldItem, text.c_str());
  RefreshUrlGrid(window);
  // Unassign is offered while the field shows the selection's URL.
  MenuHandle menu = Host().GetDialogItemMenu(window, kUrlPopupItem);
  if (menu != nullptr && Host().CountMenuItems(menu) >= kUnassignEntry) {
    MenuHandle entry = Host().GetMenuItem(menu, kUnassignEntry);
    if (!shown) {
      Host().DisableMenuItem(entry);
    } else {
      Host().SetMenuItemEnabled(entry, 1);
    }
  }
}

}  // namespace

namespace {

const DialogEvents kUrlPaletteEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([] {
          MarkOpen(true);
          return 1;
        })
        .On<TM_DIALOG_OPENED>([](DialogWindow* window, int32_t) {
          SetUp(window);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
          if (item == kAssignItem) {
            Assign(window);
            return 1;
          }
          if (item == kFindItem) {
            OpenUrlSearch(window);
            return 1;
          }
          if (item == kLinkStyleSwitch) {
            ShowLinkStyleGroup(window);
            return 1;
          }
          if (item == kBrowseItem) {
            // Browse tells of its own failures.
            BrowseForUrlFile(window);
            return 1;
          }
          return item == kUrlFieldItem ? 1 : 0;
        })
        .On<TM_DIALOG_CHANGED>([](DialogWindow* window, int32_t item) {
          if (item != kUrlFieldItem) return 0;
          FieldTyped(window);
          UrlFieldChanged(window);
          return 1;
        })
        .On<TM_DIALOG_POPUP_COMMAND>([](DialogWindow* window, int32_t item, const PaletteMenuCommandRecord& chosen) {
          if (item != kUrlPopupItem) return 0;
          PopupChosen(window, chosen.item);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* window, int32_t) {
          Host().SaveWindowState(window, kOwner, kUrlPaletteState, 0, 0, 0, 0, 0);
          for (const uint32_t code : kFollowedNotices) Host().StopListeningInWindow(window, code);
          MarkOpen(false);
          ClearUrlGrid();
          return 1;
        });

}  // namespace

int32_t UrlPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  if (code == TM_NOTIFY_DOCUMENT_CHANGED || code == TM_NOTIFY_ATTRIBUTES_CHANGED) {
    RefreshField(window);
    return 1;
  }
  if (item == kUrlGridItem && UrlGridEvent(window, code, extra) != 0) return 1;
  return kUrlPaletteEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace lm::linkmarks
