#include "name_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "palettekit/dialogs.h"
#include "palettekit/menus.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

// The field's text, cut at the field's length however it was typed or pasted.
void ReadName(DialogWindow* dialog, char* into) {
  char text[256] = {};
  Host().GetDialogItemText(dialog, kNameField, text, int32_t(sizeof text));
  text[kMaxNameChars] = 0;
  std::memcpy(into, text, sizeof text);
}

void InitNameField(DialogWindow* dialog, const char* name) {
  EditItemSetup setup{};
  setup.kind = 1;
  setup.itemId = kNameField;
  setup.minimum = 1 << 16;
  setup.maximum = int32_t(kMaxNameChars) << 16;
  Host().InitEditItem(dialog, &setup);
  Host().SetDialogItemText(dialog, kNameField, name);
}

// The sets by name, each entry's command its position; greyed while the
// host records, so that a sequence cannot change sets meanwhile.
void InitSetPopup(DialogWindow* dialog, uint32_t setIndex) {
  MenuHandle menu = Host().NewMenu("kActionSet_PopUpID", 0, 0);
  if (menu == nullptr) return;
  const int32_t sets = Suite() != nullptr ? S().CountSets() : 0;
  for (int32_t i = 1; i <= sets; ++i) {
    char name[256] = {};
    S().GetSetName(S().GetSetAt(uint32_t(i)), 255, name);
    palettekit::AddPopupItem(menu, name, kOwner, i, nullptr);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kSetPopup;
  Host().InitPopupItem(dialog, kSetPopup, &source);
  int32_t position = 0;
  palettekit::FindMenuItemByCommand(menu, int32_t(setIndex), &position);
  Host().SetDialogItemValue(dialog, kSetPopup, double(position));
  if (sets > 0 && S().IsRecording() != 0) Host().DisableDialogItem(dialog, kSetPopup);
}

int32_t SetNameProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* name = static_cast<char*>(Host().GetDialogUserData(dialog));
  if (name == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitNameField(dialog, name);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == kNameField) ReadName(dialog, name);
  if (item == kOkItem) {
    ReadName(dialog, name);
    if (ValidateSetName(name) == 0) Host().CloseDialog(dialog, 1);
  }
  if (item == kCancelItem) Host().CloseDialog(dialog, 0);
  return 1;
}

int32_t SequenceNameProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* settings = static_cast<UserSequenceSettings*>(Host().GetDialogUserData(dialog));
  if (settings == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitNameField(dialog, settings->name);
    InitSetPopup(dialog, settings->setIndex);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == kSetPopup) {
    MenuHandle menu = Host().GetDialogItemMenu(dialog, kSetPopup);
    const auto position = int32_t(Host().GetDialogItemValue(dialog, kSetPopup));
    MenuHandle entry = menu != nullptr && position > 0 ? Host().GetMenuItem(menu, position) : nullptr;
    if (entry != nullptr) settings->setIndex = uint32_t(Host().GetMenuItemCommand(entry));
  }
  if (item == kNameField || item == kOkItem) ReadName(dialog, settings->name);
  if (item == kOkItem) Host().CloseDialog(dialog, 1);
  if (item == kCancelItem) Host().CloseDialog(dialog, 0);
  return 1;
}

}  // namespace

int32_t ValidateSetName(const char* name) {
  std::string message;
  for (const char* c = name; *c != 0; ++c) {
    if (*c != '\\' && *c != '/' && *c != ':') continue;
    if (message.empty()) message = ToolString().FromResource(kStrBadSetName).Text();
    message += std::string("'") + *c + "',";
  }
  if (message.empty()) return 0;
  message.pop_back();
  const std::string ok = ToolString().FromResource(kStrOk).Text();
  Host().ShowAlert(message.c_str(), ok.c_str(), "", "");
  return kNotFound;
}

int32_t RunSetNameDialog(char* name, uint32_t* ok) {
  char copy[256] = {};
  std::snprintf(copy, sizeof copy, "%s", name);
  const int32_t result = palettekit::RunToolDialog(kOwner, kSetNameDialog, &SetNameProc, copy, "");
  *ok = result == 1 ? 1 : uint32_t(result);
  if (result == 1) std::memcpy(name, copy, 255);
  return 0;
}

int32_t RunUserSequenceDialog(UserSequenceSettings* settings, uint32_t* ok) {
  UserSequenceSettings copy = *settings;
  const int32_t result = palettekit::RunToolDialog(kOwner, kSequenceNameDialog, &SequenceNameProc, &copy, "");
  *ok = result == 1 ? 1 : uint32_t(result);
  if (result == 1) *settings = copy;
  return 0;
}

}  // namespace lm::sequencer
