// Curve-text objects whose characters are placed along their paths again
// later, in one deferred host task, rather than in the middle of the change
// that moved text into or out of them.
#pragma once

#include "sdk/sdk.h"

namespace lm::pathglyph {

// Queues the object once; the first object of a queue makes the task.
void QueueRelayout(ObjectRef object);
// Queues the object once for a new check of its marked words.
void QueueSpellRecheck(ObjectRef object);
// Drops the queues whose tasks have not run (the module quits).
void ForgetRelayoutQueue();

}  // namespace lm::pathglyph
