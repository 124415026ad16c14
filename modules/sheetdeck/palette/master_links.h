// Linking a page to the master page (the master's layers shared at the
// bottom of its stack) and unlinking it (unshared copies in their place).
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Only for an ordinary page without (with) a link; one undo step each.
// 0 or the host's status.
int32_t LinkMaster(PageRef page);
int32_t UnlinkMaster(PageRef page);
// For the palette's first selected row when it is a page-level row; the
// step is recorded when it succeeded.
int32_t LinkMasterCommand(DialogWindow* dialog);
int32_t UnlinkMasterCommand(DialogWindow* dialog);

}  // namespace lm::sheetdeck
