// Choosing the object that the steps of a blend follow: a click on it.
#include "bind_to_path.h"
#include "blend_records.h"
#include "choice_polling.h"
#include "choice_seams.h"
#include "choices.h"
#include "sdk/procs/documents_types.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {

ObjectRef PathCandidateAt(WindowPoint window, uint32_t flags) {
  const ObjectRef object = Host().ObjectAtWindowPoint(window);
  if (object == kNoObject) return kNoObject;
  // A live blend's group cannot take an object out of another group.
  if (Host().GetLinkedObject(object, kFieldGroup) != kNoObject && (flags & kBlendFlagDynamic) != 0) return kNoObject;
  const int32_t kind = Host().GetObjectKind(object);
  return IsOutlineKind(kind) || kind == kObjectPlugin ? object : kNoObject;
}

ObjectRef ChoosePath(int16_t, uint32_t flags) {
  ShowPathChoiceCursor();
  CursorLabel label(kLabelChoosePath);
  ChoicePoller poller;
  WindowPoint click{};
  ObjectRef path = kNoObject;
  PollAnswer answer = kPollKeepTracking;
  WindowPoint last{};
  Host().GetMouseWindowPoint(&last);
  while (path == kNoObject && (answer = poller.Poll(&click)) != kPollCancelled) {
    if (answer == kPollClick) {
      path = PathCandidateAt(click, flags);
      continue;
    }
    WindowPoint now{};
    Host().GetMouseWindowPoint(&now);
    if (now == last) continue;
    last = now;
    label.MoveTo(now);
    ShowTargetCursor(PathCandidateAt(now, flags) != kNoObject);
  }
  ShowTargetCursor(false);
  return path;
}

}  // namespace lm::morphsteps
