#include "live_spacing.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>

#include "blend_queries.h"
#include "blend_state.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "pair_split.h"
#include "path_cache.h"
#include "sdk/services/attachment_mask_suite.h"
#include "sdk/services/transform_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {}  // namespace

FixedPoint StepCentre(ObjectRef object) {
  FixedRect bounds{};
  Host().GetObjectBoundsRect(&bounds, object);
  FixedPoint centre{bounds.top + (bounds.bottom - bounds.top) / 2, bounds.left + (bounds.right - bounds.left) / 2};
  Matrix m{};
  if (Services().transform->GetEffectiveTransform(object, &m) != 0) Host().UntransformFixedPoint(&centre, &m);
  return centre;
}

namespace {

// Whether the step stands where its pair places it: evenly between the
// keys, or (bound) at its share of the path's range.
bool StandsInItsPlace(const PairView& pair, ObjectRef step) {
  const BlendRecord& record = *pair.record;
  const int32_t index = FindStep(step, pair.members);
  const int32_t gaps = pair.members.count - 1;
  if (index <= 0 || gaps <= 0) return false;
  if (pair.bound()) {
    const double share = record.pathStart + double(record.pathEnd - record.pathStart) * index / gaps;
    return std::abs(PercentAlongPath(record.path, StepCentre(step)) - share) <= 1.0;
  }
  constexpr Fixed kNear = 0x0290;  // a hundredth of a point
  const FixedPoint a = StepCentre(record.keyA);
  const FixedPoint b = StepCentre(record.keyB);
  const FixedPoint at = StepCentre(step);
  return std::abs(a.h + (b.h - a.h) / gaps * index - at.h) <= kNear &&
         std::abs(a.v + (b.v - a.v) / gaps * index - at.v) <= kNear;
}

void MemberMoved(AttachmentRef attachment, ObjectRef object) {
  PairView pair(attachment, object);
  if (!pair.whole) return;
  const BlendRecord& record = *pair.record;
  // A moved step splits the pair there, unless it still stands where the
  // pair puts it (its keys moved with it).
  if (!pair.IsKey(object) && object != record.path) {
    if (!StandsInItsPlace(pair, object)) {
      SplitPairAtStep(attachment, pair.members, record, object, pair.group, SplitReaction::kSpace);
    }
    return;
  }
  // A moved path takes the pair's members along; a key of a bound pair
  // moved takes the pair's end of the path's range to the place along the
  // path nearest to it.
  BlendRecord placed = record;
  if (pair.bound() && pair.IsKey(object)) {
    // The drag found the place along the path as it went; a move made
    // otherwise (a command, a script) is measured now.
    const std::optional<Fixed> fraction = DragFractionOf(object);
    const int16_t percent = fraction ? int16_t((int64_t(*fraction) * 100 + 0x8000) >> 16)
                                     : PercentAlongPath(record.path, StepCentre(object));
    if (percent >= 0) (object == record.keyA ? placed.pathStart : placed.pathEnd) = percent;
    WritePairRecord(attachment, placed);
    if (placed.pathStart != record.pathStart || placed.pathEnd != record.pathEnd)
      PostPairRecordUndo(attachment, record, placed);
  }
  Host().SuspendAttachment(attachment);
  if (pair.bound()) {
    PlaceStepsOnPath(pair.members, record.path, placed);
  } else {
    SpaceStepsOnLine(pair.members, record, pair.group);
  }
  Host().ResumeAttachment(attachment);
  Host().RecalcObjectBounds(pair.group, 0);
}

}  // namespace

bool SortedMembers(AttachmentRef attachment, ObjectRef group, StepList& list) {
  MemBlock block = nullptr;
  int32_t count = 0;
  if (Host().GetAttachmentMembers(attachment, &block, &count) != 0 || block == nullptr) {
    if (block != nullptr) Host().FreeMemBlock(block);
    return false;
  }
  // The host's block holds `count` references and no more.
  const auto* refs = static_cast<const ObjectRef*>(block);
  for (ObjectRef object : std::span<const ObjectRef>(refs, size_t(count))) AppendStep(object, list);
  Host().FreeMemBlock(block);
  return list.count == count && SortStepsByGroup(list, group) != 0;
}

std::optional<BlendRecord> PairRecordOf(AttachmentRef attachment) {
  const void* data = Host().GetPluginObjectData(attachment);
  const AttachmentRecord* host = Host().GetAttachmentRecord(attachment);
  if (data == nullptr || host == nullptr) return std::nullopt;
  // An attachment's data is raw bytes of the stored blend record.
  return ReadBlendRecord(std::span<const std::byte>(static_cast<const std::byte*>(data), host->dataSize));
}

void WritePairRecord(AttachmentRef attachment, const BlendRecord& record) {
  const AttachmentRecord* host = Host().GetAttachmentRecord(attachment);
  void* data = Host().GetPluginObjectData(attachment);
  if (host == nullptr || data == nullptr || host->dataSize != kBlendRecordSize) return;
  // The attachment's data is the pair's stored record, written in place.
  WriteBlendRecord(record, std::span<std::byte, kBlendRecordSize>(static_cast<std::byte*>(data), kBlendRecordSize));
  // Only a pair that follows a path hears the drags of its members.
  const uint32_t mask = (record.flags & kBlendFlagBindToPath) != 0 ? kBoundPairMask : kPairMask;
  if (Host().GetAttachmentRecord(attachment)->eventMask != mask) {
    HeldSuite<AttachmentMaskSuite> masks(kAttachmentMaskSuiteName, kAttachmentMaskSuiteVersion);
    if (masks) masks->SetEventMask(attachment, mask);
  }
}

PairView::PairView(AttachmentRef attachment, ObjectRef member)
    : record(PairRecordOf(attachment)), group(Host().GetLinkedObject(member, kFieldGroup)) {
  NewStepList(members);
  whole = record && SortedMembers(attachment, group, members) && (!bound() || RemoveStep(record->path, members)) &&
          members.count >= 2 && members.items[0] == record->keyA && members.items[members.count - 1] == record->keyB;
}

PairView::~PairView() { FreeStepList(members); }

// A change made to the selection (a command on what is selected) is a
// change of each selected object.
int32_t ForBlendMember(const AttachmentEvent& event, void (*react)(AttachmentRef, ObjectRef)) {
  if (event.object != kSelectionContainer) {
    if (event.object != kNoObject && IsBlendMember(event.object) != 0) react(event.attachment, event.object);
    return 0;
  }
  const int32_t n = Host().CountSelectedObjects();
  for (int32_t i = 0; i < n; ++i) {
    const ObjectRef object = Host().GetMemberObject(kSelectionContainer, i);
    if (IsBlendMember(object) != 0) react(event.attachment, object);
  }
  return 0;
}

int32_t OnBlendMemberMoved(AttachmentEvent& event) {
  if (event.phase == 0) ForBlendMember(event, &MemberMoved);
  ClearPathCache();
  return 0;
}

void SpaceStepsOnLine(const StepList& members, const BlendRecord& record, ObjectRef group) {
  if (members.count < 2 || Host().GetLinkedObject(record.keyA, kFieldGroup) != group) return;
  const FixedPoint a = StepCentre(record.keyA);
  const FixedPoint b = StepCentre(record.keyB);
  const int32_t gaps = members.count - 1;
  const Fixed dh = (b.h - a.h) / gaps;
  const Fixed dv = (b.v - a.v) / gaps;
  for (int32_t i = 1; i < members.count - 1; ++i) {
    const FixedPoint centre = StepCentre(members.items[i]);
    Host().MoveObjectBy(members.items[i], a.h + i * dh - centre.h, a.v + i * dv - centre.v);
  }
}

}  // namespace lm::morphsteps
