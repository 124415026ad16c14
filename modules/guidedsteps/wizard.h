// The running wizard: its code, name, answers and settings record, and the
// operations the pages call on it. The two wizards hand what they are asked
// to their actions, which turn answers into settings and apply them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/procs/ui_types.h"
#include "wizard_records.h"

namespace lm::guidedsteps {

class Wizard {
 public:
  Wizard(uint32_t code, std::string name, size_t settingsSize)
      : code_(code), name_(std::move(name)), settings_(settingsSize, 0) {}
  virtual ~Wizard() = default;

  // False stops the application of the answers after it.
  virtual bool ApplyAnswer(const WizardAnswer& answer) = 0;
  // What the run reports to the host: 0 when the answers were applied, else
  // the error.
  virtual int32_t Finish() = 0;
  // The wizard's current value for a script (a branch index) or an item (a
  // choice index, a check state, or a text in `text` with value -1).
  virtual bool GetPresetValue(std::string_view name, int16_t& value, char* text, size_t size) = 0;
  virtual bool OnButton(int32_t value, std::vector<WizardBranch>& branches, DialogWindow* dialog) = 0;
  // False keeps the user on the page.
  virtual bool CanLeavePage(std::string_view /*nextScript*/) { return true; }

  uint32_t code() const { return code_; }
  const std::string& name() const { return name_; }
  AnswerList& answers() { return answers_; }
  std::vector<uint8_t>& settings() { return settings_; }

 private:
  uint32_t code_;
  std::string name_;
  AnswerList answers_;
  std::vector<uint8_t> settings_;
};

// What a wizard's answers are turned into. Until the wizards' own actions
// exist, these keep what they are handed, and Finish tells the user that
// applying them is not available yet.
class WizardActions {
 public:
  virtual ~WizardActions() = default;
  virtual bool ApplyAnswer(Wizard&, const WizardAnswer&) { return true; }
  virtual int32_t Finish(Wizard& wizard);
  virtual bool GetPresetValue(Wizard&, std::string_view, int16_t&, char*, size_t) { return false; }
  virtual bool OnButton(Wizard&, int32_t, std::vector<WizardBranch>&, DialogWindow*) { return true; }
  virtual bool CanLeavePage(Wizard&, std::string_view) { return true; }
};

// The actions every wizard uses; null puts the default ones back.
void SetWizardActions(WizardActions* actions);
WizardActions& CurrentWizardActions();

inline constexpr const char* kDocSetupName = "DocSetup";
inline constexpr size_t kDocSetupSettingsSize = 728;
inline constexpr size_t kWebSettingsSize = 280;

// A wizard by name ("DocSetup" in any case, or the web wizard's name); null
// for any other.
std::unique_ptr<Wizard> MakeWizard(std::string_view name, std::string_view webName);

}  // namespace lm::guidedsteps
