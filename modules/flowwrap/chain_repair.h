// Chain repair and frame creation, as the text flow calls them. Checking
// and repairing chains, making new frames and distributing a changed length
// are not built yet: these answer 0 and change nothing.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

void CheckAllChains(int16_t firstLayer);
void CheckChainsOf(ObjectRef object);
int32_t CreateNextFlowFrame(const FixedPoint* point, ObjectRef previous);
void CutChainFromEnd(ObjectRef last, int32_t amount);
void DistributeText(int32_t target, int32_t newLength, int32_t oldLength);
void RepairChainMembers(const void* event);

// The text rectangle (grown by a point on each side) is drawn again.
void InvalidateTextRect(const Rect16* rect);

}  // namespace lm::flowwrap
