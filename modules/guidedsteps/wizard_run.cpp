// The wizard dialog: its pages one after another, the history Back walks,
// and the answers Finish hands to the wizard. Its settings come from and go
// back to the wizard's preference block.
#include "wizard_run.h"

#include <cstring>
#include <memory>

#include "page_view.h"
#include "picture_item.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"
#include "wizard.h"
#include "wizard_ids.h"

namespace lm::guidedsteps {
namespace {

// At most one wizard runs; the dialog reaches it through this.
Wizard* gRunning = nullptr;

struct Run {
  Wizard* wizard;
  WizardPage page;
};

void ShowOrStop(DialogWindow* dialog, Run& run, bool backAllowed, const std::string& script, int16_t branch) {
  if (ShowPage(dialog, *run.wizard, backAllowed, script, branch, run.page) == ShowResult::kRefused) {
    // A script that cannot be read stops the wizard.
    Host().CloseDialog(dialog, kItemCancel);
  }
}

// Leaving the page forward: the branch chosen is an answer named by the script.
void CollectPage(DialogWindow* dialog, Run& run, int16_t branch) {
  WizardAnswer choice;
  choice.name = run.page.script;
  choice.kind = AnswerKind::kInteger;
  choice.integer = branch;
  UpsertAnswer(run.wizard->answers(), choice);
  ClearPage(dialog, *run.wizard, run.page, true);
}

void Next(DialogWindow* dialog, Run& run) {
  const int16_t branch = SelectedBranch(dialog, run.page);
  if (size_t(branch) >= run.page.branches.size()) return;
  const std::string next = run.page.branches[size_t(branch)].nextScript;
  if (next.empty() || !run.wizard->CanLeavePage(next)) return;
  run.page.history.push_back({run.page.backAllowed, run.page.script, branch});
  CollectPage(dialog, run, branch);
  ShowOrStop(dialog, run, true, next, 0);
  run.page.backAllowed = true;
}

void Back(DialogWindow* dialog, Run& run) {
  if (run.page.history.empty()) return;
  ClearPage(dialog, *run.wizard, run.page, false);
  const WizardHistoryEntry entry = run.page.history.back();
  run.page.history.pop_back();
  run.page.backAllowed = entry.backAllowed;
  // Back on the first page again: what was answered is thrown away.
  if (!entry.backAllowed) run.wizard->answers().clear();
  ShowOrStop(dialog, run, entry.backAllowed, entry.script, entry.branch);
}

int32_t WizardItemHit(Run& run, DialogWindow* dialog, int32_t item) {
  if (item >= kFirstBranchButton && item < kFirstBranchButton + int32_t(run.page.branches.size())) {
    if (Host().GetDialogItemValue(dialog, item) != 0.0)
      SelectBranch(dialog, int16_t(item - kFirstBranchButton), run.page);
    return 1;
  }
  if (item >= kFirstPushButton && item <= kLastPushButton) {
    const auto value = int32_t(intptr_t(Host().GetDialogItemUserData(dialog, item)));
    run.wizard->OnButton(value, run.page.branches, dialog);
    return 1;
  }
  switch (item) {
    case kItemNext: Next(dialog, run); return 1;
    case kItemBack: Back(dialog, run); return 1;
    case kItemFinish:
      CollectPage(dialog, run, SelectedBranch(dialog, run.page));
      Host().CloseDialog(dialog, 1);
      return 1;
    case kItemCancel:
      ClearPage(dialog, *run.wizard, run.page, false);
      Host().CloseDialog(dialog, kItemCancel);
      return 1;
    default: return 0;
  }
}

const DialogTable<Run> kWizardDialogEvents =
    DialogTable<Run>{}
        .On<TM_DIALOG_INIT>([](Run& run, DialogWindow* dialog, int32_t) {
          run.page.backAllowed = false;
          AttachPicture(dialog);
          ShowOrStop(dialog, run, false, run.page.script.empty() ? std::string() : run.page.script, 0);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(&WizardItemHit)
        .On<TM_DIALOG_CLOSING>([](Run& run, DialogWindow* dialog, int32_t) {
          DetachPicture(dialog);
          run.page.history.clear();
          return 0;
        });

int32_t WizardDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kWizardDialogEvents.Dispatch(dialog, item, code, extra);
}

PrefBlock FindSettings(const Wizard& wizard, size_t size) {
  return Host().FindPrefBlock(kOwner, int32_t(wizard.code()), int32_t(size));
}

void LoadSettings(Wizard& wizard) {
  std::vector<uint8_t>& settings = wizard.settings();
  PrefBlock block = FindSettings(wizard, settings.size());
  if (block == 0 || Host().GetPrefBlockSize(block) != int32_t(settings.size())) return;
  if (const void* data = Host().GetPrefBlockData(block)) std::memcpy(settings.data(), data, settings.size());
}

void SaveSettings(Wizard& wizard) {
  std::vector<uint8_t>& settings = wizard.settings();
  PrefBlock block = FindSettings(wizard, settings.size());
  if (block == 0) {
    block = Host().NewPrefBlock(kOwner, int32_t(wizard.code()));
    if (block == 0) return;
    if (Host().SetPrefBlockSize(block, int32_t(settings.size())) == 0) {
      Host().DeletePrefBlock(block);
      return;
    }
  }
  if (void* data = Host().GetPrefBlockData(block)) std::memcpy(data, settings.data(), settings.size());
}

}  // namespace

int32_t RunWizard(const std::string& name) {
  if (gRunning != nullptr) return kWizardNotFinished;
  std::unique_ptr<Wizard> wizard = MakeWizard(name, ToolString().FromResource(kStrWebWizard).Text());
  if (wizard == nullptr || wizard->code() == 0) return kWizardNotFinished;
  wizard->answers().reserve(100);
  Run run{wizard.get(), {}};
  run.page.script = ToolString().FromResource(kStrStartScript).Text();
  run.page.answers = &wizard->answers();
  run.page.folder = wizard->name().substr(0, size_t(kFolderNameSize) - 1);
  LoadSettings(*wizard);
  gRunning = wizard.get();
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kWizardDialog;
  record.proc = &WizardDialogProc;
  record.data = &run;
  std::strncpy(record.title, "Wizard", sizeof record.title - 1);
  const int8_t closed = Host().RunModalDialog(&record);
  int32_t result = kWizardNotFinished;
  if (closed == 1 && !wizard->answers().empty()) {
    SaveSettings(*wizard);
    result = wizard->Finish();
  }
  gRunning = nullptr;
  return result;
}

}  // namespace lm::guidedsteps
