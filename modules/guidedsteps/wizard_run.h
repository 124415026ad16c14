// Running a wizard by name, and the wizard selection dialog.
#pragma once

#include <string>

namespace lm::guidedsteps {

// Runs the wizard from its start script. True when the user finished and
// the wizard's Finish agreed; false for a cancel, a failure or an unknown
// name.
bool RunWizard(const std::string& name);

// Lets the user choose an installed wizard; false when none was chosen.
bool ChooseWizard(std::string& name);

}  // namespace lm::guidedsteps
