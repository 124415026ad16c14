// The two wizards and the actions they hand their work to.
#include "wizard.h"

#include "item_parser.h"
#include "sdk/fourcc.h"
#include "shell/not_available.h"

namespace lm::guidedsteps {
namespace {

WizardActions gDefaultActions;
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

}  // namespace

int32_t WizardActions::Finish(Wizard& wizard) {
  return TellNotAvailable("finish the wizard", "applying the answers of " + wizard.name());
}

void SetWizardActions(WizardActions* actions) { gActions = actions != nullptr ? actions : &gDefaultActions; }
WizardActions& CurrentWizardActions() { return *gActions; }

std::unique_ptr<Wizard> MakeWizard(std::string_view name, std::string_view webName) {
  if (SameLetters(name, kDocSetupName))
    return std::make_unique<ActionWizard>(FourCC("DocS"), std::string(kDocSetupName), kDocSetupSettingsSize);
  if (name == webName) return std::make_unique<ActionWizard>(FourCC("WWIZ"), std::string(webName), kWebSettingsSize);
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
