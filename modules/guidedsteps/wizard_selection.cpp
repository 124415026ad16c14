// The wizard selection dialog: the wizard root's folders, each shown with
// the first bytes of its information file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lexiconkit/file_helpers.h"
#include "platform/files.h"
#include "script_file.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "wizard_ids.h"
#include "wizard_run.h"

namespace lm::guidedsteps {
namespace {

struct Selection {
  std::string chosen;  // the remembered wizard name
  std::vector<std::string> names;
};

std::vector<std::string> WizardFolders() {
  std::vector<std::string> names;
  platform::WIN32_FIND_DATAA found{};
  const std::string pattern = WizardRoot() + "\\*";
  platform::HANDLE search = platform::FindFirstFileA(pattern.c_str(), &found);
  if (search == platform::INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) names.emplace_back(found.cFileName);
  } while (platform::FindNextFileA(search, &found));
  platform::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// The first bytes of the wizard's information file, as they are; empty when it cannot be read.
std::string WizardInfo(const std::string& name) {
  std::string path;
  if (!WizardFilePath(name, "wizinfo.txt", path)) return {};
  const platform::HFILE file = platform::_lopen(path.c_str(), platform::OF_READ);
  if (file == platform::HFILE_ERROR) return {};
  std::string text(size_t(kInfoSize), '\0');
  int32_t count = kInfoSize;
  lexiconkit::FileRead(file, &count, text.data());
  lexiconkit::FileClose(file);
  text.resize(size_t(std::clamp(count, 0, kInfoSize)));
  return text;
}

void ShowChosen(DialogWindow* dialog, Selection& selection) {
  const long entry = std::lround(Host().GetDialogItemValue(dialog, kItemWizardList));
  if (entry < 1 || size_t(entry) > selection.names.size()) return;
  selection.chosen = selection.names[size_t(entry - 1)];
  Host().SetDialogItemText(dialog, kItemWizardInfo, WizardInfo(selection.chosen).c_str());
}

int32_t SelectionProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* selection = static_cast<Selection*>(Host().GetDialogUserData(dialog));
  if (selection == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    selection->names = WizardFolders();
    MenuHandle menu = Host().NewMenu("POPUP", 0, 0);
    for (const std::string& name : selection->names) {
      // The list shows folders as the system's directory listing does: in square brackets.
      Host().InsertItemIntoMenu(menu, Host().NewMenuItem(("[" + name + "]").c_str(), 0, 0), 0);
    }
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = kItemWizardList;
    Host().InitPopupItem(dialog, kItemWizardList, &source);
    Host().SetDialogItemValue(dialog, kItemWizardList, selection->names.empty() ? 0.0 : 1.0);
    ShowChosen(dialog, *selection);
    return 1;
  }
  if ((code == TM_DIALOG_ITEM_HIT || code == TM_DIALOG_ITEM_CHANGED) && item == kItemWizardList) {
    ShowChosen(dialog, *selection);
    return 1;
  }
  if (code == TM_DIALOG_ITEM_HIT && item == 1 && selection->chosen.empty()) return 1;  // nothing to choose yet
  return 0;
}

}  // namespace

bool ChooseWizard(std::string& name) {
  Selection selection;
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kSelectionDialog;
  record.proc = &SelectionProc;
  record.data = &selection;
  std::strncpy(record.title, "Wizard Selection", sizeof record.title - 1);
  if (Host().RunModalDialog(&record) == 0 || selection.chosen.empty()) return false;
  name = selection.chosen;
  return true;
}

}  // namespace lm::guidedsteps
