#include "arrowhead_warning.h"

#include "envelope_alerts.h"
#include "sdk/arrowhead_picture.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr int32_t kStrArrowheadsOnSegments = 21023;
constexpr uint32_t kOnEverySegment = 1;

// The host hands back a copy of the end's block, which is freed here.
bool EndOnEverySegment(MemBlock block) {
  if (block == nullptr) return false;
  const bool every = Host().GetBlockSize(block) >= sizeof(ArrowheadPicture) &&
                     (LoadArrowheadPicture(block).placeOnSegments & kOnEverySegment) != 0;
  Host().FreeMemBlock(block);
  return every;
}

}  // namespace

bool HasArrowheadsOnEverySegment(ObjectRef object) {
  if (Host().GetObjectKind(object) == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) {
      if (HasArrowheadsOnEverySegment(Host().GetMemberObject(object, i))) return true;
    }
    return false;
  }
  const StrokeRef stroke = Host().GetObjectStroke(object);
  if (stroke == kNoStroke) return false;
  // Both ends are read so that neither copy is left behind.
  const bool start = EndOnEverySegment(Host().GetStartArrowhead(stroke));
  const bool end = EndOnEverySegment(Host().GetEndArrowhead(stroke));
  return start || end;
}

void WarnAboutArrowheads(ObjectRef object) {
  if (HasArrowheadsOnEverySegment(object)) AlertString(kStrArrowheadsOnSegments);
}

}  // namespace lm::envelope
