// Installs the user-interface operations into the host's tables.
#pragma once

#include <string>

#include "host/ui_model.h"

namespace lm::host {
class Host;
void InstallUiProcs(Host& host);
// The user typed `text` into the item: a number field's value follows the
// text whenever it reads as a number, so that a procedure reading the value
// while the user types sees what is typed (clamped to the range).
void TypeIntoItem(DialogItem& item, std::string text);
}  // namespace lm::host
