// Running a wizard by name, and the wizard selection dialog.
#pragma once

#include <cstdint>
#include <string>

namespace lm::guidedsteps {

// What RunWizard answers for a cancel, a failure or an unknown name.
inline constexpr int32_t kWizardNotFinished = -1;

// Runs the wizard from its start script: 0 when the user finished and the
// wizard's Finish agreed, the error of its Finish when it did not, else
// kWizardNotFinished.
int32_t RunWizard(const std::string& name);

// Lets the user choose an installed wizard; false when none was chosen.
bool ChooseWizard(std::string& name);

}  // namespace lm::guidedsteps
