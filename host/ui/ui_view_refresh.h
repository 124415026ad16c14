// View > Refresh: every plug-in object of the document is drawn again by its
// owner, which recomputes its bounds (its definition may have changed since
// it was last drawn: a macro edited, a linked file read again).
#pragma once

#include <string>

namespace lm::host {

class Host;

std::string RefreshView(Host& host);

}  // namespace lm::host
