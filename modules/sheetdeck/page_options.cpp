#include "page_options.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fields.h"
#include "layer_dialogs.h"
#include "layer_passwords.h"
#include "layout_ids.h"
#include "layout_items.h"
#include "layout_text.h"
#include "layout_tool_data.h"
#include "layout_visibility.h"
#include "palette/palette_menu.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "sdk/action_replay.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/transition_records.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int16_t kOptionsLabel = 300, kOptionsRightLabel = 301, kOptionsName = 109, kOptionsRightName = 115,
                  kOptionsLocked = 205, kOptionsTransition = 370, kOptionsDuration = 598, kTransitionKinds = 380,
                  kTryTransition = 390, kTransitionOptions = 585, kSlidePicture = 360, kFramePicture = 597;
constexpr uint32_t kKeyName = 29807, kKeyRightName = 29808, kKeyLocked = 29809, kKeyHasPassword = 29810,
                   kKeyPassword = 29811, kKeyTransitionName = 29812, kKeyTransition = 29813, kKeyDuration = 29814;

bool IsSlides() { return Services().document->GetLayoutType() == kLayoutSlides; }

// The spread's other page, 0 when the page stands alone.
PageRef SpreadPartner(PageRef page, bool* pageIsFirst) {
  PageRef first = 0, second = 0;
  *pageIsFirst = Pages().IsFirstSpreadPage(page) != 0;
  if (Pages().GetSpreadPages(page, &first, &second) != 0) return 0;
  return first == page ? second : second == page ? first : 0;
}

int32_t RenameIfChanged(PageRef page, const char* name) {
  char present[kPageNameSize] = {};
  Pages().GetPageName(page, present, sizeof present);
  return std::strncmp(present, name, kPageNameSize) == 0 ? 0 : Pages().SetPageName(page, name);
}

struct TransitionWalk {
  MenuHandle menu;
  int32_t kind;
  int32_t count = 0;
  int32_t found = 0;
};

int32_t AddTransitionEntry(const TransitionEntry* entry, void* state) {
  auto& walk = *static_cast<TransitionWalk*>(state);
  char name[sizeof entry->name] = {};
  std::memcpy(name, entry->name + 1, std::min<size_t>(entry->name[0], sizeof name - 1));
  ++walk.count;
  Host().InsertItemIntoMenu(walk.menu, Host().NewMenuItem(name, 0, walk.count), 0);
  if (entry->kind == walk.kind) walk.found = walk.count;
  return 0;
}

// The host's transitions by name; a kind it does not offer shows as
// "Unknown" after them. With no transition set the first entry is shown,
// but the record keeps none until the box is ticked.
void FillTransitionPopup(DialogWindow* dialog, PageOptionsRecord& record) {
  TransitionWalk walk{Host().NewMenu("Transitions", 0, 0), record.transition.kind};
  if (walk.menu == nullptr) return;
  Host().EnumerateTransitions(&AddTransitionEntry, &walk);
  record.transitionCount = walk.count;
  int32_t shown = walk.found;
  if (record.transition.kind == 0) {
    shown = walk.count > 0 ? 1 : 0;
  } else if (walk.found == 0) {
    Host().InsertItemIntoMenu(walk.menu, Host().NewMenuItem(ModuleText(kStrUnknownTransition), 0, walk.count + 1), 0);
    shown = walk.count + 1;
  }
  ItemSource source{};
  source.menu = walk.menu;
  source.ownsMenu = 1;
  source.itemId = kTransitionKinds;
  Host().InitPopupItem(dialog, kTransitionKinds, &source);
  if (shown > 0) Host().SetDialogItemValue(dialog, kTransitionKinds, double(shown));
  if (walk.count == 0 && record.transition.kind == 0) Host().DisableDialogItem(dialog, kTransitionKinds);
}

// The kind the pop-up shows; 0 for "Unknown" or an empty list.
int32_t ChosenTransitionKind(DialogWindow* dialog) {
  return Host().GetTransitionKindAt(int32_t(Host().GetDialogItemValue(dialog, kTransitionKinds)));
}

// Options... is offered for the kinds whose settings mean something.
bool KindHasOptions(int32_t kind) { return kind != 4 && kind != 5 && kind != 17 && kind != 19; }

void EnableTransitionItems(DialogWindow* dialog, bool on, int32_t kind) {
  for (const int16_t item : {kTransitionKinds, kTryTransition}) EnableItem(dialog, item, on);
  EnableItem(dialog, kTransitionOptions, on && kind > 0 && KindHasOptions(kind));
}

// Plays the record's transition from its page, then gives the page back
// the transition it had.
void TryTransition(const PageOptionsRecord& record) {
  PageService& pages = Pages();
  PageTransition saved{};
  if (record.transition.kind <= 0 || pages.GetPageTransition(record.page, &saved) != 0) return;
  pages.SetPageTransition(record.page, &record.transition);
  TransitionRecord preview{record.transition.kind,
                           record.transition.settings[0],
                           record.transition.settings[1],
                           record.transition.settings[2],
                           0,
                           0,
                           record.page};
  Host().DeliverTransitionMessage(Host().GetTransitionHandler(record.transition.kind), kTransitionPreview, &preview);
  pages.SetPageTransition(record.page, &saved);
}

void InitPageOptionsDialog(DialogWindow* dialog, PageOptionsRecord& record) {
  DocumentService& document = *Services().document;
  const int32_t type = document.GetLayoutType();
  const int32_t facing = document.GetFacingPages();
  InitTextField(dialog, kOptionsName, kPageNameSize - 1, false);
  InitTextField(dialog, kOptionsRightName, kPageNameSize - 1, false);
  InitTextField(dialog, kLayerPasswordField, kLayerPasswordMax, true);
  InitNumberField(dialog, kOptionsDuration, 0, kMaxFrameDuration);
  Host().InitPushButtonItem(dialog, 1);
  Host().InitPushButtonItem(dialog, 2);
  for (const int16_t box : {kOptionsTransition, kOptionsLocked, kLayerPasswordBox})
    Host().InitCheckBoxItem(dialog, box);
  for (const int16_t picture : {208, 209}) Host().InitUserDrawnItem(dialog, picture);
  Host().InitPushButtonItem(dialog, kTryTransition);
  Host().InitPushButtonItem(dialog, kTransitionOptions);
  const bool hadTransition = record.transition.kind > 0;
  if (type == kLayoutSlides) FillTransitionPopup(dialog, record);
  if (type == kLayoutSheets) {
    Host().SetDialogItemText(dialog, kOptionsLabel, ModuleText(kStrSheetNameLabel));
  } else if (type == kLayoutSlides && !document.IsAnimationDocument()) {
    Host().SetDialogItemText(dialog, kOptionsLabel, ModuleText(kStrSlideNameLabel));
    Host().DisableDialogItem(dialog, kOptionsDuration);
  } else if (type == kLayoutSlides) {
    Host().SetDialogItemText(dialog, kOptionsLabel, ModuleText(kStrFrameNameLabel));
    Host().SetDialogItemValue(dialog, kOptionsDuration, record.frameDuration);
    for (const int16_t item : {kSlidePicture, kOptionsTransition, kTransitionKinds, kTransitionOptions, kTryTransition})
      Host().DisableDialogItem(dialog, item);
  } else if (facing == 2) {
    Host().SetDialogItemText(dialog, kOptionsLabel, ModuleText(kStrLeftPageNameLabel));
    Host().SetDialogItemText(dialog, kOptionsRightLabel, ModuleText(kStrRightPageNameLabel));
  } else {
    Host().SetDialogItemText(dialog, kOptionsLabel, ModuleText(kStrPageNameLabel));
  }
  if (type == kLayoutSlides) {
    Host().SetDialogItemValue(dialog, kOptionsTransition, hadTransition ? 1.0 : 0.0);
    const LayoutToolData* data = ToolData();
    const bool noShow = data == nullptr || data->showToolLoaded == 0 || IsMasterPage(Pages().GetCurrentPage());
    if (record.otherCount > 0) {
      Host().DisableDialogItem(dialog, kOptionsName);
      if (record.passwordUniform == 0 || record.locked != 0) {
        for (const int16_t item : {kLayerPasswordBox, kLayerPasswordField, kOptionsLocked})
          Host().DisableDialogItem(dialog, item);
      }
    }
    if (record.otherCount > 0 || noShow) {
      for (const int16_t item :
           {kSlidePicture, kOptionsTransition, kTransitionKinds, kTransitionOptions, kTryTransition})
        Host().DisableDialogItem(dialog, item);
    } else if (document.IsAnimationDocument() == 0) {
      EnableTransitionItems(dialog, hadTransition, record.transition.kind);
    }
  }
  if (record.passwordUniform == 0) {
    for (const int16_t item : {kOptionsLocked, kLayerPasswordBox, kLayerPasswordField})
      Host().DisableDialogItem(dialog, item);
  } else {
    Host().SetDialogItemValue(dialog, kOptionsLocked, record.locked != 0 ? 1.0 : 0.0);
    Host().SetDialogItemValue(dialog, kLayerPasswordBox, record.locked != 0 && record.hasPassword != 0 ? 1.0 : 0.0);
    EnableItem(dialog, kLayerPasswordBox, record.locked != 0);
    EnableItem(dialog, kLayerPasswordField, record.locked != 0 && record.hasPassword != 0);
  }
  // The field starts empty: the host keeps no text to show.
  Host().SetDialogItemText(dialog, kLayerPasswordField, "");
  Host().SetDialogItemText(dialog, kOptionsName, record.name);
  if (facing == 2 && type == kLayoutPages) {
    Host().SetDialogItemText(dialog, kOptionsRightName, record.rightName);
    bool first = true;
    if (SpreadPartner(record.page, &first) == 0) {
      Host().SetDialogItemText(dialog, first ? kOptionsRightName : kOptionsName, "");
      Host().DisableDialogItem(dialog, first ? kOptionsRightName : kOptionsName);
    }
  }
}

// OK: an untouched password field of a page that has a password keeps it;
// a typed one is confirmed. False keeps the dialog open.
bool AcceptPageOptions(DialogWindow* dialog, PageOptionsRecord& record) {
  Host().GetDialogItemText(dialog, kOptionsName, record.name, sizeof record.name);
  if (Services().document->GetFacingPages() == 2)
    Host().GetDialogItemText(dialog, kOptionsRightName, record.rightName, sizeof record.rightName);
  record.frameDuration = int16_t(Host().GetDialogItemValue(dialog, kOptionsDuration));
  ForgetPassword(record.password, sizeof record.password);
  if (record.hasPassword != 0)
    Host().GetDialogItemText(dialog, kLayerPasswordField, record.password, kLayerPasswordSize);
  int32_t had = 0;
  const bool keeps = record.password[0] == '\0' && GetPagePassword(record.page, &had) && had == 1;
  const bool asks = record.hasPassword != 0 && record.locked != 0 && !keeps;
  if (asks && ConfirmNewPassword(dialog, record.password) == 0) return false;
  record.changed = 1;
  return true;
}

// An item pressed or changed: the record follows it; OK checks it first.
int32_t PageOptionsItemChanged(PageOptionsRecord& record, DialogWindow* dialog, int32_t item) {
  const auto value = [&] { return Host().GetDialogItemValue(dialog, item) != 0.0 ? 1 : 0; };
  switch (item) {
    case 1: return AcceptPageOptions(dialog, record) ? 0 : 1;
    case 2: record.changed = 0; return 0;
    case kOptionsName: Host().GetDialogItemText(dialog, kOptionsName, record.name, sizeof record.name); break;
    case kOptionsRightName:
      Host().GetDialogItemText(dialog, kOptionsRightName, record.rightName, sizeof record.rightName);
      break;
    case kLayerPasswordField: break;  // read once, at OK
    case kOptionsLocked:
      record.locked = value();
      if (record.locked == 0) {
        record.hasPassword = 0;
        Host().SetDialogItemValue(dialog, kLayerPasswordBox, 0.0);
        Host().DisableDialogItem(dialog, kLayerPasswordField);
      }
      EnableItem(dialog, kLayerPasswordBox, record.locked != 0);
      break;
    case kLayerPasswordBox:
      record.hasPassword = value();
      EnableItem(dialog, kLayerPasswordField, record.hasPassword != 0 && record.locked != 0);
      break;
    case kOptionsDuration:
      record.frameDuration = int16_t(Host().GetDialogItemValue(dialog, kOptionsDuration));
      return 1;
    case kOptionsTransition: {
      // Without a transition the slide simply follows; ticked again it takes
      // the kind the pop-up shows, with that kind's own settings unless
      // it is the one the slide had.
      const int32_t kind = value() != 0 ? ChosenTransitionKind(dialog) : 0;
      if (kind == 0) {
        record.transition.kind = 0;
        if (value() != 0 && record.shownTransition.kind > 0) record.transition = record.shownTransition;
      } else if (kind == record.shownTransition.kind) {
        record.transition = record.shownTransition;
      } else if (Host().GetDefaultTransition(kind, &record.transition) != 0) {
        record.transition.kind = 0;
      }
      EnableTransitionItems(dialog, value() != 0, record.transition.kind);
      return 1;
    }
    case kTransitionKinds: {
      const int32_t kind = ChosenTransitionKind(dialog);
      // "Unknown" stands for the slide's own transition.
      PageTransition chosen = record.shownTransition;
      if (kind != 0 && Host().GetDefaultTransition(kind, &chosen) != 0) return 1;
      record.transition = chosen;
      EnableTransitionItems(dialog, true, chosen.kind);
      PageTransition present{};
      if (Pages().GetPageTransition(Pages().GetCurrentPage(), &present) == 0) {
        present.kind = chosen.kind;
        Pages().SetPageTransition(Pages().GetCurrentPage(), &present);
      }
      return 1;
    }
    case kTryTransition: TryTransition(record); return 1;
    case kTransitionOptions: {
      PageTransition edited{};
      if (Pages().GetPageTransition(record.page, &edited) != 0) return 1;
      edited.kind = record.transition.kind;
      if (Host().EditTransitionOptions(record.transition.kind, &edited) == 0) record.transition = edited;
      return 1;
    }
    default: return 0;
  }
  record.changed = 1;
  return 1;
}

const DialogTable<PageOptionsRecord> kPageOptionsEvents =
    DialogTable<PageOptionsRecord>{}
        .On<TM_DIALOG_INIT>([](PageOptionsRecord& record, DialogWindow* dialog, int32_t) {
          InitPageOptionsDialog(dialog, record);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawDialogPicture<PageOptionsRecord>)
        .On<TM_DIALOG_ITEM_HIT>(&PageOptionsItemChanged)
        .On<TM_DIALOG_CHANGED>(&PageOptionsItemChanged);

int32_t PageOptionsDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kPageOptionsEvents.Dispatch(dialog, item, code, extra);
}

// A slide keeps only settings the host's slide show can play.
bool TransitionSettingsAllowed(const PageTransition& transition) {
  const int16_t* settings = transition.settings;
  return settings[0] >= kTransitionSpeedMin && settings[0] <= kTransitionSpeedMax && settings[1] >= 0 &&
         settings[1] <= kTransitionDelayMax && settings[2] >= 0 && settings[2] <= kTransitionDirectionMax;
}

// The host's name of a transition kind, for a reader of the recorded step;
// empty when no transition of that kind is offered (the last one wins).
std::string TransitionName(int32_t kind) {
  struct Walk {
    int32_t kind;
    std::string name;
  } walk{kind, {}};
  Host().EnumerateTransitions(
      [](const TransitionEntry* entry, void* state) {
        auto& found = *static_cast<Walk*>(state);
        if (entry->kind == found.kind)
          found.name.assign(reinterpret_cast<const char*>(entry->name + 1), std::min<size_t>(entry->name[0], 255));
        return 0;
      },
      &walk);
  return walk.name;
}

}  // namespace

PageOptionsRecord ReadPageOptions(PageRef page) {
  PageService& pages = Pages();
  PageOptionsRecord record{};
  record.page = page;
  pages.GetPageTransition(page, &record.transition);
  const int32_t facing = Services().document->GetFacingPages();
  if (facing == 2 && Services().document->GetLayoutType() == kLayoutPages) {
    bool first = true;
    const PageRef partner = SpreadPartner(page, &first);
    pages.GetPageName(page, first ? record.name : record.rightName, kPageNameSize);
    if (partner != 0) pages.GetPageName(partner, first ? record.rightName : record.name, kPageNameSize);
  } else {
    pages.GetPageName(page, record.name, sizeof record.name);
  }
  record.locked = AreAllLayersLocked(page) ? 1 : 0;
  record.passwordUniform = GetPagePassword(page, &record.hasPassword) ? 1 : 0;
  record.frameDuration = pages.GetFrameDuration(page);
  return record;
}

int16_t PageOptionsDialogId() {
  DocumentService& document = *Services().document;
  if (document.GetLayoutType() == kLayoutSlides) return kSlideOptionsDialogId;
  const int32_t facing = document.GetFacingPages();
  return facing == 0 ? kPageOptionsDialogId : facing == 2 ? kSpreadOptionsDialogId : 0;
}

uint8_t RunPageOptionsDialog(PageOptionsRecord* record) {
  const int16_t id = PageOptionsDialogId();
  if (id == 0) return 0;
  // What the dialog tries on the slides it shows goes when it closes: OK's
  // change is then the one undoable step.
  const PageRef current = Pages().GetCurrentPage();
  PageTransition onPage{}, onCurrent{};
  const bool kept = Pages().GetPageTransition(record->page, &onPage) == 0;
  const bool keptCurrent = Pages().GetPageTransition(current, &onCurrent) == 0;
  record->shownTransition = record->transition;
  const uint8_t accepted = RunLayoutDialog(id, &PageOptionsDialogProc, record, ModuleText(kStrOptionsTitle));
  if (keptCurrent) Pages().SetPageTransition(current, &onCurrent);
  if (kept) Pages().SetPageTransition(record->page, &onPage);
  return accepted != 0 && record->changed != 0 ? 1 : 0;
}

int32_t ApplyPageOptions(PageRef page, const PageOptionsRecord& record) {
  PageService& pages = Pages();
  DocumentService& document = *Services().document;
  const int32_t facing = document.GetFacingPages();
  int32_t status = 0;
  if (facing == 2 && document.GetLayoutType() == kLayoutPages) {
    bool first = true;
    const PageRef partner = SpreadPartner(page, &first);
    status = RenameIfChanged(page, first ? record.name : record.rightName);
    if (status == 0 && partner != 0) status = RenameIfChanged(partner, first ? record.rightName : record.name);
  } else if (facing == 0 || document.GetLayoutType() != kLayoutPages) {
    if (record.otherCount == 0) status = RenameIfChanged(page, record.name);
  } else {
    status = -1;
  }
  // Unlocking takes the password away; a ticked Password box with an empty
  // field keeps the page's own.
  if (status == 0 && record.passwordUniform == 1) {
    if (record.locked == 0 || record.hasPassword == 0) status = ChangePagePassword(page, nullptr);
    if (status == 0) status = SetPageLocked(page, record.locked, 1);
    if (status == 0 && record.locked != 0 && record.hasPassword != 0 && record.password[0] != '\0')
      status = ChangePagePassword(page, record.password);
  }
  if (status != 0) return status;
  if (pages.GetFrameDuration(page) != record.frameDuration) pages.ChangeFrameDuration(page, record.frameDuration);
  if (document.GetLayoutType() == kLayoutSlides) {
    PageTransition present{};
    pages.GetPageTransition(page, &present);
    if (std::memcmp(&present, &record.transition, sizeof present) != 0)
      status = pages.ChangePageTransition(page, &record.transition);
  }
  return status;
}

namespace {

// The other pages take the first one's duration and transition.
int32_t ApplyToOthers(const PageOptionsRecord& record, int32_t status) {
  const bool slides = IsSlides();
  for (int32_t i = 0; i < record.otherCount && status == 0; ++i) {
    const PageRef other = record.otherPages[i];
    status = Pages().ChangeFrameDuration(other, record.frameDuration);
    if (status == 0 && slides) status = Pages().ChangePageTransition(other, &record.transition);
  }
  return status;
}

}  // namespace

void ShowPageOptions(DialogWindow* palette) {
  if (palette == nullptr) return;
  const int32_t count = SelectionCount(palette);
  LayoutItem item{};
  if (count < 1) return;
  GetSelectedItem(palette, 1, &item);
  if (item.page == 0 || !IsPageItem(item)) return;
  std::vector<PageRef> others;
  for (int32_t n = 2; n <= count; ++n) {
    LayoutItem next{};
    GetSelectedItem(palette, n, &next);
    if (!IsPageItem(next)) continue;
    if (AreAllLayersLocked(next.page)) return;
    others.push_back(next.page);
  }
  const PageRef page = item.page;
  int32_t hasPassword = 0;
  if (GetPagePassword(page, &hasPassword) && CountOwnLayers(page) > 0 && AskLayerPassword(GetOwnLayerAt(page, 1)) != 1)
    return;
  Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
  PageOptionsRecord record = ReadPageOptions(page);
  record.otherPages = others.data();
  record.otherCount = int32_t(others.size());
  if (RunPageOptionsDialog(&record) == 0) {
    ForgetPassword(record.password, sizeof record.password);
    return;
  }
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    status = ApplyToOthers(record, ApplyPageOptions(page, record));
    SetUndoTexts(ModuleText(kStrUndoOptions), ModuleText(kStrRedoOptions));
    status = undo.EndUndoGroup(status);
  }
  if (status == 0) {
    SetPageOptionsAction action(record);
    action.Perform(kActionContextRecordOnly);
    RefreshRowList(palette, 0);
    Host().UpdateDialogItem(palette, kPaletteListItem);
    Services().status->RefreshStatus();
  } else {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrOptionsTitle), "");
  }
  ForgetPassword(record.password, sizeof record.password);
}

SetPageOptionsAction::SetPageOptionsAction() : LayoutStep(kSetPageOptionsActionId, 1) { OnResetParameters(); }

SetPageOptionsAction::SetPageOptionsAction(const PageOptionsRecord& record) : SetPageOptionsAction() {
  options = record;
  // A recorded step names no other pages: it replays on the current one.
  options.otherPages = nullptr;
  options.otherCount = 0;
}

SetPageOptionsAction::~SetPageOptionsAction() { ForgetPassword(options.password, sizeof options.password); }

void SetPageOptionsAction::OnResetParameters() {
  options = PageOptionsRecord{};
  options.page = Pages().GetCurrentPage();
  options.passwordUniform = GetPagePassword(options.page, &options.hasPassword) ? 1 : 0;
}

// Whether a password is set is written, never its text.
int32_t SetPageOptionsAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    ActionService& a = StepActions();
    int32_t status = a.PutText(writer, kKeyName, options.name);
    if (status == 0) status = a.PutText(writer, kKeyRightName, options.rightName);
    if (status == 0) status = a.PutBoolean(writer, kKeyLocked, options.locked != 0 ? 1 : 0);
    if (status == 0) status = a.PutBoolean(writer, kKeyHasPassword, options.hasPassword != 0 ? 1 : 0);
    if (status == 0) status = a.PutText(writer, kKeyTransitionName, TransitionName(options.transition.kind).c_str());
    if (status == 0) status = a.PutPageTransition(writer, kKeyTransition, &options.transition);
    if (status == 0) status = a.PutShort(writer, kKeyDuration, options.frameDuration);
    return status;
  });
}

int32_t SetPageOptionsAction::OnReadParameters(ActionDescriptor* descriptor) {
  PageOptionsRecord read = options;
  const int32_t status = ReadLayoutDescriptor(
      descriptor, {kKeyName, kKeyRightName, kKeyLocked, kKeyHasPassword}, [&](ActionReader* reader, uint32_t key) {
        ActionService& a = StepActions();
        uint8_t flag = 0;
        char scratch[256] = {};
        switch (key) {
          case kKeyName: return a.ReadText(reader, kPageNameSize - 1, read.name) == 0 ? 0 : -1;
          case kKeyRightName: return a.ReadText(reader, kPageNameSize - 1, read.rightName) == 0 ? 0 : -1;
          case kKeyLocked:
            if (a.ReadBoolean(reader, &flag) != 0) return -1;
            read.locked = flag;
            return 0;
          case kKeyHasPassword:
            if (a.ReadBoolean(reader, &flag) != 0) return -1;
            read.hasPassword = flag;
            return 0;
          case kKeyPassword: return a.ReadText(reader, kLayerPasswordMax, read.password) == 0 ? 0 : -1;
          case kKeyTransitionName: return a.ReadText(reader, sizeof scratch - 1, scratch) == 0 ? 0 : -1;
          case kKeyTransition:
            if (a.ReadPageTransition(reader, &read.transition) != 0) return -1;
            return read.transition.kind <= 0 || TransitionSettingsAllowed(read.transition) ? 0 : -1;
          case kKeyDuration: {
            int16_t duration = 0;
            if (a.ReadShort(reader, &duration) != 0 || duration < 0) return -1;
            read.frameDuration = duration;
            return 0;
          }
          default: return -1;
        }
      });
  if (status == 0) options = read;
  ForgetPassword(read.password, sizeof read.password);
  return status;
}

int32_t SetPageOptionsAction::OnRun() {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  status = ApplyPageOptions(options.page, options);
  SetUndoTexts(ModuleText(kStrUndoOptions), ModuleText(kStrRedoOptions));
  return undo.EndUndoGroup(status);
}

int32_t SetPageOptionsAction::OnRunDialog() {
  return RunPageOptionsDialog(&options) != 0 ? OnRun() : kActionDialogNothingDone;
}

bool ReplayPageOptionsAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  if (actionId != kSetPageOptionsActionId) return false;
  SetPageOptionsAction action;
  *result = action.Replay(holder, mode);
  return true;
}

}  // namespace lm::sheetdeck
