// A frame taken out of its chain: its text moves on into the frame after it
// and the frames on either side are linked to each other. Every frame this
// changes, the one going too, is kept for undo first, so that undoing the
// deletion gives the chain back as it was, each frame with its own text.
#include <vector>

#include "chain_cut.h"
#include "chain_repair.h"
#include "flow_chain.h"
#include "flow_markers.h"
#include "flow_state.h"
#include "object_links.h"
#include "reflow_queue.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/procs/undo_types.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

ObjectRef Neighbour(ObjectRef link, ObjectRef frame) { return link > 0 && link != frame ? link : 0; }

}  // namespace

void RepairChainMembers(const AttachmentEvent& event) {
  const ObjectRef frame = event.object;
  const TextLinkData* link = StoredFrameLink(frame);
  if (link == nullptr) return;
  const ObjectRef previous = Neighbour(link->previous, frame), next = Neighbour(link->next, frame);
  const uint16_t flags = link->flowFlags;
  if (previous == 0 && next == 0) return;

  std::vector<ObjectRef> changed{frame};
  if (previous != 0) changed.push_back(previous);
  for (ObjectRef after : FramesAfter(frame)) changed.push_back(after);
  for (ObjectRef f : changed) Host().SaveUndoStateForObject(kUndoStateObjectChanged, f);

  if (next != 0) {
    // The text goes on down the chain now, inside the deletion's undo step,
    // and no reflow is left for later to change the frames again.
    FlowState& flow = Flow();
    ScopedValue<int16_t> deferral(flow.deferralMode, kDeferNever);
    ScopedValue<int16_t> busy(flow.chainTaskBusy, 1);
    ScopedValue<int16_t> queuing(flow.keepQueuing, 0);
    PushOverflowOn(frame, true);
    const std::vector<ObjectRef> after = FramesAfter(frame);
    for (size_t i = 0; i + 1 < after.size(); ++i) PushOverflowOn(after[i], false);
  }
  // A first frame's object link goes to the frame that now starts the chain.
  if (previous == 0 && next != 0) {
    const ObjectRef held = LinkedObjectOf(frame);
    if (held > 0 && held != next) SetObjectLink(next, held);
  }
  if (TextLinkData* before = previous != 0 ? StoredFrameLink(previous) : nullptr) {
    before->next = next;
    before->flowFlags = flags;
    InvalidateFlowMarker(previous, nullptr);
  }
  if (TextLinkData* after = next != 0 ? StoredFrameLink(next) : nullptr) after->previous = previous;
  // The frame before the gap (or the new first one) takes back what it has
  // room for, now rather than later, so that the deletion is one step.
  if (next != 0) {
    FlowState& flow = Flow();
    ScopedValue<int16_t> deferral(flow.deferralMode, kDeferNever);
    ScopedValue<int16_t> busy(flow.chainTaskBusy, 1);
    ScopedValue<int16_t> queuing(flow.keepQueuing, 0);
    PullChainInto(previous != 0 ? previous : next);
  }
}

}  // namespace lm::flowwrap
