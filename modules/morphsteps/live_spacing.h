// Live blends follow their keys: when a key object of a pair that is not
// bound to a path has moved, the pair's steps are spaced evenly again on the
// straight line between the keys.
#pragma once

#include <cstdint>
#include <optional>

#include "blend_records.h"
#include "sdk/procs/attachments_types.h"
#include "step_list.h"

namespace lm::morphsteps {

// The pair's members in the group's order; false when one is not a member
// of the group.
bool SortedMembers(AttachmentRef attachment, ObjectRef group, StepList& list);
// The pair's record, kept as the attachment's data; none when it is not one.
std::optional<BlendRecord> PairRecordOf(AttachmentRef attachment);
// Changes the pair's record in place.
void WritePairRecord(AttachmentRef attachment, const BlendRecord& record);
// A pair as an event of one of its members finds it: its record, its group
// and its members (keyA, the steps, keyB; a bound pair's path left out) in
// the group's order. `whole` only when every member stands in the group,
// keyA first and keyB last.
struct PairView {
  PairView(AttachmentRef attachment, ObjectRef member);
  ~PairView();
  PairView(const PairView&) = delete;
  PairView& operator=(const PairView&) = delete;
  bool bound() const { return record && record->path > 1; }
  bool IsKey(ObjectRef object) const { return record && (object == record->keyA || object == record->keyB); }

  std::optional<BlendRecord> record;
  ObjectRef group = kNoObject;
  StepList members;
  bool whole = false;
};
// Runs the reaction for the event's member when it belongs to a blend; 0.
int32_t ForBlendMember(const AttachmentEvent& event, void (*react)(AttachmentRef, ObjectRef));
// The reaction to a member's settled move; 0, nothing is answered back.
int32_t OnBlendMemberMoved(AttachmentEvent& event);
// The centre of an object's bounds, in the coordinates the object's own
// transformation maps from.
FixedPoint StepCentre(ObjectRef object);
// Moves the steps (every member between the first and the last) so that
// their centres lie evenly between the centres of keyA and keyB.
void SpaceStepsOnLine(const StepList& members, const BlendRecord& record, ObjectRef group);

}  // namespace lm::morphsteps
