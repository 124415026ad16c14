// The Vector Gradient tool beside the host's object pass and the edited
// object it is told of: it hangs a procedure of its own on the pass, so the
// host can hand it each object, whose ink boxes it brings up to date; and an
// object whose gradient was just edited elsewhere gets the tool's session.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/messages_types.h"

namespace lm::gradient {

// The pass begins: `proc` is wrapped as the tool's collect procedure and
// added as one more entry at the end of the pass's block (none when the
// block cannot grow).
void JoinCollectPass(MemBlock* entries, HostProc proc);
// The pass is over: the collect procedure goes.
void LeaveCollectPass();
// An object of the pass: for it (a group: each member, deep) every fill or
// pen ink laid in the object's box takes the box the object has now.
void RefreshInkBoxes(ObjectRef object);
// The object's gradient was edited: while the Vector Gradient tool is the
// current tool and no session edits the object, the tool begins one on it.
void ResumeSessionOn(ObjectRef object);

}  // namespace lm::gradient
