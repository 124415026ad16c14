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
// many did. Target 0: new text boxes take it.
int32_t SetTextBoxFrame(int32_t target, StrokeRef frame, int32_t, int32_t) {
  Host& host = CurrentHost();
  Documents& documents = host.documents();
  Document* document = documents.current();
  if ((target != 0 && target != 1) || document == nullptr) return kResultRefused;
  if (frame != 0 && documents.FindStroke(frame) == nullptr) return kResultRefused;
  if (target == 0) {
    DocumentText& defaults = document->text;
    if (defaults.textBoxFrame != uint32_t(frame)) {
      defaults.textBoxFrame = uint32_t(frame);
      text::HoldDefaultInks(defaults);
      textprocs::T().NotifyAttributesChanged();
    }
    return 0;
  }
  int32_t framed = 0;
  for (ObjectRef ref : std::vector<ObjectRef>(document->selection)) framed += FrameObject(host, ref, frame, 0);
  return framed;
}

StrokeRef GetTextBoxFrame() {
  const Document* document = CurrentHost().documents().current();
  return document != nullptr ? StrokeRef(document->text.textBoxFrame) : 0;
}

}  // namespace

void textprocs::InstallBoxFrameProcs(HostProcs& procs) {
  procs.SetTextBoxFrame = &SetTextBoxFrame;
  procs.GetTextBoxFrame = &GetTextBoxFrame;
}

}  // namespace lm::host
