// Telling the listeners that selected members of groups were moved: sent
// once a move of the selection is over, when the selection holds an object
// that lies inside a group (a member picked on its own), then the notice
// that the move has settled.
#pragma once

#include <cstdint>

namespace lm::host {

class Host;

void TellMembersMoved(Host& host, uint32_t how);

}  // namespace lm::host
