// Connects the platform layer to the host: its files live in the host's
// settings folder, its message boxes are the host's alerts, and module files
// are known by their paths.
#include "host/platform_hooks.h"

#include "host/platform_dialogs.h"

#include <array>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/host.h"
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

int AnswerMessageBox(const platform::MessageBoxCall& call) {
  const BoxButtons buttons = ButtonsOf(call.type);
  const int pressed = CurrentHost().alerts().Show(call.text, buttons.texts);
  return buttons.answers[size_t(pressed >= 1 && pressed <= 3 ? pressed - 1 : 0)];
}

}  // namespace

void InstallPlatformHooks(Host& host) {
  platform::SetStateFolder(host.options().settingsDir.string());
  platform::SystemHooks hooks;
  hooks.messageBox = &AnswerMessageBox;
  platform::SetSystemHooks(std::move(hooks));
  InstallDialogTemplateSource();
}

void RemovePlatformHooks() {
  RemoveDialogTemplateSource();
  platform::SetSystemHooks({});
  platform::SetStateFolder("");
}

}  // namespace lm::host
