// The arrowheads of an object being saved: the host's pictures of its ends
// turned back into the stored arrowhead that draws them.
#include "export/export_arrowheads.h"

#include "export/drawing_hooks.h"
#include "sdk/arrowhead_picture.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {

bool HostArrowheads(ObjectRef object, const ObjectRecord& record, ArrowheadParams* out) {
  *out = ArrowheadParams{};
  const StrokeRef stroke = Host().GetObjectStroke(object);
  if (stroke == kNoStroke) return false;
  MemBlock start = Host().GetStartArrowhead(stroke);
  MemBlock end = Host().GetEndArrowhead(stroke);
  MemBlock shown = start != nullptr ? start : end;
  if (shown != nullptr) {
    const HooksPaused paused;
    *out = RecogniseArrowhead(shown, Host().GetBlockSize(shown), record);
    if (LoadArrowheadPicture(shown).placeOnSegments != 0) out->ends |= kArrowModeOne;
  }
  if (start != nullptr) out->ends |= kArrowAtStart;
  if (end != nullptr) out->ends |= kArrowAtEnd;
  if (start != nullptr) Host().FreeMemBlock(start);
  if (end != nullptr) Host().FreeMemBlock(end);
  return shown != nullptr;
}

}  // namespace lm::legacydoc
