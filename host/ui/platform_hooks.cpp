// Connects the platform layer to the host: its files live in the host's
// settings folder, its message boxes are the host's alerts, its pop-up menus
// are answered by the user's script, and module files are known by their
// paths.
#include "host/platform_hooks.h"

#include "host/platform_dialogs.h"

#include <array>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/host.h"
#include "host/ui.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "platform/windows_types.h"

namespace lm::host {
namespace {

struct BoxButtons {
  std::vector<std::string> texts;
  std::array<int, 3> answers;
};

// The buttons of a message box of `type`, and what each answers.
BoxButtons ButtonsOf(platform::UINT type) {
  switch (type & 0xF) {
    case 1: return {{"OK", "Cancel", ""}, {platform::IDOK, platform::IDCANCEL, platform::IDCANCEL}};
    case 2: return {{"Abort", "Retry", "Ignore"}, {platform::IDABORT, platform::IDRETRY, platform::IDIGNORE}};
    case 3: return {{"Yes", "No", "Cancel"}, {platform::IDYES, platform::IDNO, platform::IDCANCEL}};
    case 4: return {{"Yes", "No", ""}, {platform::IDYES, platform::IDNO, platform::IDNO}};
    case 5: return {{"Retry", "Cancel", ""}, {platform::IDRETRY, platform::IDCANCEL, platform::IDCANCEL}};
    default: return {{"OK", "", ""}, {platform::IDOK, platform::IDOK, platform::IDOK}};
  }
}

// The alert's icon kind of a box's icon bits (0 for a box without one).
int32_t IconKindOf(platform::UINT type) {
  switch (type & 0xF0) {
    case 0x10: return 474;  // stop
    case 0x20: return 473;  // question
    case 0x30:
    case 0x40: return 475;  // exclamation, information
    default: return 0;
  }
}

// A message box is an alert with its caption and icon kept.
int AnswerMessageBox(const platform::MessageBoxCall& call) {
  const BoxButtons buttons = ButtonsOf(call.type);
  ShownAlert alert;
  alert.message = call.text;
  alert.buttons = buttons.texts;
  alert.caption = call.caption;
  alert.kind = IconKindOf(call.type);
  const int pressed = CurrentHost().alerts().Present(std::move(alert)).answer;
  return buttons.answers[size_t(pressed >= 1 && pressed <= 3 ? pressed - 1 : 0)];
}

// A pop-up menu of a module's own windows: the user's choice, as in the
// host's pop-ups, by the item's text; what was shown is kept.
uintptr_t AnswerPopupMenu(const std::vector<platform::PopupMenuItem>& items) {
  Ui& ui = CurrentHost().ui();
  ShownPopup shown;
  const std::string text = ui.TakePopupChoice();
  uintptr_t chosen = 0;
  for (const platform::PopupMenuItem& item : items) {
    if ((item.flags & platform::MF_SEPARATOR) != 0) continue;
    const bool enabled = (item.flags & (platform::MF_GRAYED | platform::MF_DISABLED)) == 0;
    shown.lines.push_back({item.text, 0, enabled, (item.flags & platform::MF_CHECKED) != 0});
    if (chosen == 0 && enabled && !text.empty() && NamesMenuItem(item.text, text) &&
        (item.flags & platform::MF_POPUP) == 0)
      chosen = item.id;
  }
  shown.chosen = chosen != 0 ? text : "";
  ui.NotePopup(std::move(shown));
  return chosen;
}

}  // namespace

void InstallPlatformHooks(Host& host) {
  platform::SetStateFolder(host.options().settingsDir.string());
  platform::SystemHooks hooks;
  hooks.messageBox = &AnswerMessageBox;
  hooks.popupMenu = &AnswerPopupMenu;
  platform::SetSystemHooks(std::move(hooks));
  InstallDialogTemplateSource();
}

void RemovePlatformHooks() {
  RemoveDialogTemplateSource();
  platform::SetSystemHooks({});
  platform::SetStateFolder("");
}

}  // namespace lm::host
