// The undo of moving objects that curve texts run along or stand beside:
// each object goes back by what it moved, each curve text is laid out
// again along its moved path.
#pragma once

#include <vector>

#include "sdk/host_types.h"

namespace lm::pathglyph {

// Posted before the objects move: it keeps where each stands now. A
// deferred task notes the data size of the texts among them once the move
// is done.
bool PostMoveObjectsUndo(const std::vector<ObjectRef>& objects);
// The module quits: the task's procedure goes.
void ForgetMoveUndoTask();

}  // namespace lm::pathglyph
