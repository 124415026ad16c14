// What a module answers for a command, tool or dialog button whose behaviour
// it does not carry yet: the user is told in an error alert naming it, and
// the caller gets the result the host reads as "not available" (the one its
// filters answer), never success with nothing done.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/procs/ui_types.h"

namespace lm {

// Shows "Could not <operation> because <name> is not available yet." and
// returns kFilterNotAvailable.
int16_t TellNotAvailable(const char* operation, const std::string& name);
// The same for the command of a menu item, named as the user reads it.
int16_t TellCommandNotAvailable(MenuHandle item);

}  // namespace lm
