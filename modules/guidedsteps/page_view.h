// A page on the wizard dialog: laid out from its script, switched between
// branches, and cleared again (its answers collected first when kept).
#pragma once

#include <cstdint>
#include <string>

#include "sdk/procs/ui_types.h"
#include "wizard.h"
#include "wizard_records.h"

namespace lm::guidedsteps {

enum class ShowResult { kShown, kRefused };

// Reads `script` into the page and lays it out. A refused script (one line
// naming it and its line) is shown to the user and answers kRefused.
ShowResult ShowPage(DialogWindow* dialog, Wizard& wizard, bool backAllowed, const std::string& script,
                    int16_t presetBranch, WizardPage& page);
void SelectBranch(DialogWindow* dialog, int16_t branch, WizardPage& page);
// The branch whose radio button is set (the first; 0 when none or when the page has one branch).
int16_t SelectedBranch(DialogWindow* dialog, const WizardPage& page);
// Removes the page's controls; with `keep`, stores their answers first and
// hands every answer to the wizard.
void ClearPage(DialogWindow* dialog, Wizard& wizard, WizardPage& page, bool keep);

// The width a control of `width` at item column offset `x` gets: 0, more
// than the branch width or negative run to the page's right edge.
int16_t ItemWidth(int16_t x, int16_t width);

}  // namespace lm::guidedsteps
