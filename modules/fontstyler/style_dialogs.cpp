// Create Type Style, Replace Style, Invalid Style Name and Delete Type Style.
#include "style_dialogs.h"

#include <vector>

#include "fontstyler_ids.h"
#include "platform/windows.h"
#include "read_attributes.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "style_lists.h"
#include "style_sheet_entries.h"
#include "type_dialog_items.h"
#include "type_tool.h"

namespace lm::fontstyler {
namespace {

struct CreateDialogState {
  CreateStyleOptions options;
  std::vector<std::string> basedOn;  // the popup's entries
};

void Shown(DialogWindow* window, int32_t item, bool on) {
  HostProcs& host = Host();
  (on ? host.EnableDialogItem : host.DisableDialogItem)(window, item);
  (on ? host.ShowDialogItem : host.HideDialogItem)(window, item);
}

int32_t IndexOf(const std::vector<std::string>& entries, const std::string& text) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == text) return int32_t(i + 1);
  }
  return 0;
}

std::string EntryAt(const std::vector<std::string>& entries, int32_t index) {
  return index >= 1 && size_t(index) <= entries.size() ? entries[size_t(index - 1)] : std::string();
}

void LoadBasedOn(DialogWindow* window, CreateDialogState& state, int32_t kind) {
  state.basedOn = BasedOnEntries(kind, true, state.options.name);
  ItemSource source = EntriesSource(kItemBasedOn, state.basedOn);
  Host().InitPopupItem(window, kItemBasedOn, &source);
}

void TakeBasedOn(CreateDialogState& state) {
  const std::string entry = EntryAt(state.basedOn, state.options.basedOnIndex);
  state.options.charBasedOnId = FindStyleIdOfEntry(entry, 0);
  state.options.paraBasedOnId = FindStyleIdOfEntry(entry, 1);
}

// The Based on list of the other kind, the user's entry kept when it is offered.
void SwitchKind(DialogWindow* window, CreateDialogState& state, bool character) {
  HostProcs& host = Host();
  const std::string kept = EntryAt(state.basedOn, state.options.basedOnIndex);
  state.options.createCharacter = character ? 1 : 0;
  state.options.createParagraph = character ? 0 : 1;
  host.SetDialogItemValue(window, kItemCreateCharacter, character ? 1 : 0);
  host.SetDialogItemValue(window, kItemCreateParagraph, character ? 0 : 1);
  LoadBasedOn(window, state, character ? 0 : 1);
  Shown(window, kItemIncludeFontAttributes, !character);
  (character ? host.HideDialogItem : host.ShowDialogItem)(window, kItemIncludeTabs);
  const int32_t index = IndexOf(state.basedOn, kept);
  state.options.basedOnIndex = index != 0 ? index : 1;
  host.SetDialogItemValue(window, kItemBasedOn, state.options.basedOnIndex);
  TakeBasedOn(state);
}

void InitCreateDialog(DialogWindow* window, CreateDialogState& state) {
  HostProcs& host = Host();
  CreateStyleOptions& o = state.options;
  host.InitRadioButtonItem(window, kItemCreateCharacter);
  host.InitRadioButtonItem(window, kItemCreateParagraph);
  for (int32_t item :
       {kItemIncludeTabs, kItemIncludeInk, kItemIncludeFill, kItemIncludeStroke, kItemIncludeFontAttributes}) {
    host.InitCheckBoxItem(window, item);
  }
  EditItemSetup name{};
  name.itemId = kItemStyleName;
  name.maximum = DoubleToFixed(255.0);
  name.kind = kEditKindText;
  name.word84 = 1;
  host.InitEditItem(window, &name);
  LoadBasedOn(window, state, o.createCharacter ? 0 : 1);
  host.SetDialogItemValue(window, kItemCreateCharacter, o.createCharacter);
  host.SetDialogItemValue(window, kItemCreateParagraph, o.createParagraph);
  const int32_t index = IndexOf(state.basedOn, o.basedOnEntry);
  if (index != 0) o.basedOnIndex = index;
  host.SetDialogItemValue(window, kItemBasedOn, o.basedOnIndex);
  TakeBasedOn(state);
  host.SetDialogItemValue(window, kItemIncludeTabs, o.includeTabs);
  host.SetDialogItemValue(window, kItemIncludeInk, o.includeInk);
  host.SetDialogItemValue(window, kItemIncludeFill, o.includeFill);
  host.SetDialogItemValue(window, kItemIncludeFontAttributes, o.includeFontAttributes);
  host.SetDialogItemText(window, kItemStyleName, o.name.c_str());
  TypeAttributes record = Module().defaults;
  ReadTypeAttributes(record, false);
  host.SetDialogItemValue(window, kItemIncludeStroke, o.includeStroke);
  Shown(window, kItemIncludeStroke, record.frameStroke != 0);
  Shown(window, kItemIncludeInk, record.fillInk != 0);
  if (record.fillInk != 0) host.SetDialogItemValue(window, kItemIncludeInk, 0);
  Shown(window, kItemIncludeFill, o.includeInk != 0);
  Shown(window, kItemIncludeFontAttributes, o.createParagraph != 0);
  (o.createParagraph ? host.ShowDialogItem : host.HideDialogItem)(window, kItemIncludeTabs);
}

int32_t CreateDialogHit(DialogWindow* window, int32_t item, CreateDialogState& state) {
  HostProcs& host = Host();
  CreateStyleOptions& o = state.options;
  const auto value = [&] { return uint8_t(host.GetDialogItemValue(window, item)); };
  switch (item) {
    case kItemCreateParagraph: SwitchKind(window, state, false); return 1;
    case kItemCreateCharacter: SwitchKind(window, state, true); return 1;
    case kItemBasedOn:
      o.basedOnIndex = int32_t(host.GetDialogItemValue(window, kItemBasedOn));
      TakeBasedOn(state);
      return 1;
    case kItemIncludeTabs: o.includeTabs = value(); return 1;
    case kItemIncludeFill: o.includeFill = value(); return 1;
    case kItemIncludeStroke: o.includeStroke = value(); return 1;
    case kItemIncludeFontAttributes: o.includeFontAttributes = value(); return 1;
    case kItemIncludeInk: {
      o.includeInk = value();
      TypeAttributes record = Module().defaults;
      ReadTypeAttributes(record, false);
      Shown(window, kItemIncludeFill, o.includeInk != 0 || record.fillInk != 0);
      Shown(window, kItemIncludeStroke, record.frameStroke != 0);
      return 1;
    }
    case kItemStyleName: {
      char text[256] = {};
      host.GetDialogItemText(window, kItemStyleName, text, int32_t(sizeof text));
      o.name = text;
      return 1;
    }
    case kItemCreateSave: {
      char text[256] = {};
      host.GetDialogItemText(window, kItemStyleName, text, int32_t(sizeof text));
      o.name = text;
      TakeBasedOn(state);
      const std::string stored = StoredStyleName(o.name.c_str());
      if (FindCharacterStyleByName(stored.c_str()) != 0 || FindParagraphStyleByName(stored.c_str()) != 0) {
        if (!ConfirmReplaceStyle()) return 1;
      } else if (!IsValidStyleName(o.name)) {
        ReportInvalidStyleName();
        return 1;
      }
      if (o.includeFontAttributes) o.createCharacter = 1;
      host.CloseDialog(window, 1);
      return 1;
    }
    case kItemCreateCancel: host.CloseDialog(window, 0); return 1;
    default: return 0;
  }
}

const DialogTable<CreateDialogState> kCreateDialogEvents =
    DialogTable<CreateDialogState>{}
        .On<TM_DIALOG_INIT>([](CreateDialogState& state, DialogWindow* window, int32_t) {
          InitCreateDialog(window, state);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>([](CreateDialogState& state, DialogWindow* window, int32_t item) {
          return CreateDialogHit(window, item, state);
        })
        .On<TM_DIALOG_CHANGED>([](CreateDialogState& state, DialogWindow* window, int32_t item) {
          return item == kItemStyleName ? CreateDialogHit(window, item, state) : 0;
        });

int32_t CreateDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kCreateDialogEvents.Dispatch(window, item, code, extra);
}

// A message box of the module's: its buttons close it with their codes.
struct MessageButtons {
  int32_t cancel;
  int32_t ok;
};

int32_t MessageProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* buttons = static_cast<MessageButtons*>(Host().GetDialogUserData(window));
  if (buttons == nullptr || code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == buttons->ok) Host().CloseDialog(window, 1);
  if (item == buttons->cancel) Host().CloseDialog(window, 0);
  return item == buttons->ok || item == buttons->cancel ? 1 : 0;
}

int8_t RunMessage(int16_t id, int32_t titleString, MessageButtons buttons) {
  char title[sizeof DialogRecord::title] = {};
  platform::LoadStringA(ModuleInstance, titleString, title, 49);
  DialogRecord record = ModuleDialogRecord(id, Guarded<&MessageProc>, &buttons, title);
  record.flags[0] = 1;
  return Host().RunModalDialog(&record);
}

struct DeleteDialogState {
  DeleteStyleChoice choice;
  std::vector<std::string> entries;
};

void TakeDeleteEntry(DeleteDialogState& state) {
  const std::string entry = EntryAt(state.entries, state.choice.entryIndex);
  state.choice.charStyleId = FindStyleIdOfEntry(entry, 0);
  state.choice.paraStyleId = FindStyleIdOfEntry(entry, 1);
}

int32_t DeleteDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  HostProcs& host = Host();
  auto* state = static_cast<DeleteDialogState*>(host.GetDialogUserData(window));
  if (state == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    state->entries = StylePopupEntries(2, false);
    ItemSource source = EntriesSource(kItemDeleteList, state->entries);
    host.InitPopupItem(window, kItemDeleteList, &source);
    host.InitPushButtonItem(window, kItemDeleteCancel);
    host.InitPushButtonItem(window, kItemDeleteOk);
    const int32_t index = IndexOf(state->entries, state->choice.entry);
    state->choice.entryIndex = index != 0 ? index : 1;
    host.SetDialogItemValue(window, kItemDeleteList, state->choice.entryIndex);
    TakeDeleteEntry(*state);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case kItemDeleteList:
      state->choice.entryIndex = int32_t(host.GetDialogItemValue(window, kItemDeleteList));
      TakeDeleteEntry(*state);
      return 1;
    case kItemDeleteCancel: host.CloseDialog(window, 0); return 1;
    case kItemDeleteOk: host.CloseDialog(window, 1); return 1;
    default: return 0;
  }
}

}  // namespace

bool RunCreateStyleDialog(CreateStyleOptions& options) {
  CreateDialogState state;
  state.options = options;
  char title[sizeof DialogRecord::title] = {};
  platform::LoadStringA(ModuleInstance, kStrCreateStyleTitle, title, 49);
  DialogRecord record = ModuleDialogRecord(kCreateStyleDialog, Guarded<&CreateDialogProc>, &state, title);
  record.flags[0] = 1;
  if (Host().RunModalDialog(&record) != 1) return false;
  options = state.options;
  return true;
}

bool ConfirmReplaceStyle() {
  return RunMessage(kReplaceStyleDialog, kStrReplaceStyleTitle, {kItemReplaceCancel, kItemReplaceOk}) == 1;
}

void ReportInvalidStyleName() { RunMessage(kInvalidNameDialog, kStrInvalidNameTitle, {-1, kItemInvalidNameOk}); }

bool RunDeleteStyleDialog(DeleteStyleChoice& choice) {
  DeleteDialogState state;
  state.choice = choice;
  char title[sizeof DialogRecord::title] = {};
  platform::LoadStringA(ModuleInstance, kStrDeleteStyleTitle, title, 49);
  DialogRecord record = ModuleDialogRecord(kDeleteStyleDialog, Guarded<&DeleteDialogProc>, &state, title);
  record.flags[0] = 1;
  if (Host().RunModalDialog(&record) != 1) return false;
  choice = state.choice;
  return true;
}

}  // namespace lm::fontstyler
