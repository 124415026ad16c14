// What the local server's notifications do to the sharing pane: search
// acknowledgements, results and previews fill the Search grid, and the own
// shared folder's entries the Shared grid. Each arrives on the
// user-interface thread through the tool's tick; its payload stays the
// taker's, which frees it after the handler.
#pragma once

#include "sharelink/share_types.h"

namespace lm::macros {

// Hands the record to the handler of its kind. Kinds without a payload arm
// are refused with one report; kinds handled elsewhere (transfers, friends,
// chat) pass by. Returns true when the record was taken in.
bool ShareRequestDispatch(const sharelink::Notification& notification);

}  // namespace lm::macros
