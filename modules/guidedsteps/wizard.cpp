// The two wizards and the actions they hand their work to.
#include "wizard.h"

#include <cstring>

#include "doc_setup.h"
#include "item_parser.h"
#include "save_to_web.h"
#include "sdk/fourcc.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "wizard_run.h"

namespace lm::guidedsteps {
namespace {

constexpr uint32_t kDocSetupCode = FourCC("DocS");
constexpr uint32_t kWebCode = FourCC("WWIZ");

// The settings record of a run, in the wizard's bytes.
template <typename Record>
Record& SettingsOf(Wizard& wizard) {
  static_assert(std::is_trivially_copyable_v<Record>);
  return *reinterpret_cast<Record*>(wizard.settings().data());
}

// The two wizards' own actions, by the wizard's code.
class BuiltInActions : public WizardActions {
 public:
  bool ApplyAnswer(Wizard& wizard, const WizardAnswer& answer) override {
    if (wizard.code() == kDocSetupCode) ApplyDocSetupAnswer(SettingsOf<DocumentSetupSettings>(wizard), answer);
    if (wizard.code() == kWebCode) ApplyWebAnswer(SettingsOf<SaveToWebOptions>(wizard), answer);
    return true;
  }
  int32_t Finish(Wizard& wizard) override {
    if (wizard.code() == kWebCode) {
      FinishSaveToWeb(SettingsOf<SaveToWebOptions>(wizard));
      return 0;
    }
    if (FinishDocSetup(SettingsOf<DocumentSetupSettings>(wizard)) != 0) return 0;
    Host().ShowAlert(ToolString("Could not set up the document: the host refused one of its steps."), ToolString("OK"),
                     ToolString(), ToolString());
    return kWizardNotFinished;
  }
  bool GetPresetValue(Wizard& wizard, std::string_view name, int16_t& value, char* text, size_t size) override {
    if (wizard.code() == kDocSetupCode)
      return GetDocSetupPreset(SettingsOf<DocumentSetupSettings>(wizard), name, value, text, size);
    return GetWebPreset(SettingsOf<SaveToWebOptions>(wizard), name, value, text, size);
  }
  bool OnButton(Wizard&, int32_t, std::vector<WizardBranch>&, DialogWindow*) override { return false; }
  bool CanLeavePage(Wizard& wizard, std::string_view next) override {
    return wizard.code() != kWebCode || CanLeaveWebPage(next);
  }
};

BuiltInActions gDefaultActions;
WizardActions* gActions = &gDefaultActions;

class ActionWizard : public Wizard {
 public:
  using Wizard::Wizard;
  bool ApplyAnswer(const WizardAnswer& answer) override { return CurrentWizardActions().ApplyAnswer(*this, answer); }
  int32_t Finish() override { return CurrentWizardActions().Finish(*this); }
  bool GetPresetValue(std::string_view name, int16_t& value, char* text, size_t size) override {
    return CurrentWizardActions().GetPresetValue(*this, name, value, text, size);
  }
  bool OnButton(int32_t value, std::vector<WizardBranch>& branches, DialogWindow* dialog) override {
    return CurrentWizardActions().OnButton(*this, value, branches, dialog);
  }
  bool CanLeavePage(std::string_view next) override { return CurrentWizardActions().CanLeavePage(*this, next); }
};

template <typename Record>
std::unique_ptr<Wizard> MakeWithSettings(uint32_t code, std::string name, const Record& defaults) {
  auto wizard = std::make_unique<ActionWizard>(code, std::move(name), sizeof(Record));
  std::memcpy(wizard->settings().data(), &defaults, sizeof(Record));
  return wizard;
}

}  // namespace

int32_t WizardActions::Finish(Wizard& wizard) {
  return TellNotAvailable("finish the wizard", "applying the answers of " + wizard.name());
}

void SetWizardActions(WizardActions* actions) { gActions = actions != nullptr ? actions : &gDefaultActions; }
WizardActions& CurrentWizardActions() { return *gActions; }

std::unique_ptr<Wizard> MakeWizard(std::string_view name, std::string_view webName) {
  if (SameLetters(name, kDocSetupName))
    return MakeWithSettings(kDocSetupCode, std::string(kDocSetupName), DefaultDocumentSetup());
  if (name == webName) return MakeWithSettings(kWebCode, std::string(webName), DefaultWebOptions());
  return nullptr;
}

void UpsertAnswer(AnswerList& answers, const WizardAnswer& answer) {
  if (answer.name.empty()) return;
  for (WizardAnswer& kept : answers) {
    if (kept.name == answer.name && kept.kind == answer.kind) {
      kept = answer;
      return;
    }
  }
  answers.push_back(answer);
}

}  // namespace lm::guidedsteps
