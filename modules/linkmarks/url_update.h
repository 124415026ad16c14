// The Update URL dialog ("Confirm Global URL Replacement"): one URL text
// replaced by another everywhere in the document at once, in the object URL
// table and in the link texts of its text. The replacement is not undoable.
#pragma once

#include <string>

#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

// Asks for the new text of `old` and replaces it; nothing for a relative
// link to one of the document's own pages.
void UpdateGridUrl(DialogWindow* palette, const std::string& old);

}  // namespace lm::linkmarks
