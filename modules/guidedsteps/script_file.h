// Wizard scripts on disk: where they are, and reading one into a page. The
// reader refuses what does not fit its buffers or disagrees with itself,
// naming the script and its line, rather than reading a part of it.
#pragma once

#include <string>

#include "wizard_records.h"

namespace lm::guidedsteps {

// The folder of the application's program file, with a trailing separator.
std::string ProgramFolder();
// The wizard root ("Wizards" in the program folder), without a trailing separator.
std::string WizardRoot();
// A file of the wizard's folder; false when the path does not fit its buffer.
bool WizardFilePath(const std::string& folder, const std::string& file, std::string& path);

enum class PageRead {
  kRead,      // the page holds the script (perhaps with no branch)
  kNotFound,  // no path could be made for the script
  kRefused,   // the script cannot be read as it stands: `problem` says why
};

// Reads `script` of the page's wizard folder into the page (its title,
// instruction and branches). `problem` is one line naming the script and
// its line when the script is refused.
PageRead ReadPage(WizardPage& page, const std::string& script, std::string& problem);

// The 1-based line of the section's header (and, with a key, of the key's
// line in it) in the script text; 0 when it is not there.
int LineOf(const std::string& text, const std::string& section, const char* key);

}  // namespace lm::guidedsteps
