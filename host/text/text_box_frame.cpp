// The frame of text boxes: the stroke their pen is drawn with, given to the
// selected text objects (those inside selected groups too).
#include "host/documents.h"
#include "host/host.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace {

int32_t FrameObject(Host& host, ObjectRef ref, StrokeRef frame, int32_t depth) {
  Documents& documents = host.documents();
  DrawingObject* object = documents.FindObject(ref);
  if (object == nullptr || depth > 64) return 0;
  if (object->kind() == kObjectGroup) {
    int32_t framed = 0;
    for (ObjectRef member : std::vector<ObjectRef>(object->members))
      framed += FrameObject(host, member, frame, depth + 1);
    return framed;
  }
  if (object->kind() != kObjectText) return 0;
  host.procs().SaveUndoStateForObject(0, ref);
  documents.SetStroke(*object, frame);
  documents.RecalcBounds(*object);
  return 1;
}

// `target` 1: the selected text boxes take the frame (0: none); answers how
// many did. New text boxes keep no frame of their own: target 0 is refused.
int32_t SetTextBoxFrame(int32_t target, StrokeRef frame, int32_t, int32_t) {
  Host& host = CurrentHost();
  Documents& documents = host.documents();
  Document* document = documents.current();
  if (target != 1 || document == nullptr) return kResultRefused;
  if (frame != 0 && documents.FindStroke(frame) == nullptr) return kResultRefused;
  int32_t framed = 0;
  for (ObjectRef ref : std::vector<ObjectRef>(document->selection)) framed += FrameObject(host, ref, frame, 0);
  return framed;
}

}  // namespace

void textprocs::InstallBoxFrameProcs(HostProcs& procs) { procs.SetTextBoxFrame = &SetTextBoxFrame; }

}  // namespace lm::host
