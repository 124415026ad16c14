// Objects the file has no record kind for are saved as what the host draws
// for them: while the hooks sit in the host's drawing port, every rectangle,
// oval, rounded rectangle, arc, line and path drawn becomes an object record
// of the matching old kind (4, 6, 5, 7, 3, 9 or 10). Drawing states a simple
// record cannot hold (transformed, handed back) go on to the procedures that
// were in the port, which break the shape into paths that come back here.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class ExportWalk;

// One export at a time: the records go to `walk`. False when the host gives
// no port to hook.
bool InstallExportHooks(ExportWalk& walk);
void RemoveExportHooks();

// While one lives, drawing goes past the hooks (pictures the export draws
// for itself, as arrowheads to recognise).
class HooksPaused {
 public:
  HooksPaused();
  ~HooksPaused();
  HooksPaused(const HooksPaused&) = delete;
  HooksPaused& operator=(const HooksPaused&) = delete;

 private:
  bool paused_ = false;
};

// Draws the object through the hooked port; the records written.
int32_t DrawThroughHooks(ObjectRef object);

}  // namespace lm::legacydoc
