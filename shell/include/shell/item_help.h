// A dialog item's help text (TM_DIALOG_ITEM_HELP) from a module string.
#pragma once

#include <cstdint>

#include "sdk/dialog_item_help.h"

namespace lm {

// Hands the module's string `stringId` back as the item's help text; a text
// of one character or none is no help. 0, or -108 when the host has no
// memory for it.
int32_t AnswerItemHelp(DialogItemHelpRecord& record, int32_t stringId);

}  // namespace lm
