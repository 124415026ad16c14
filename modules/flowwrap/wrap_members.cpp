#include "wrap_members.h"

#include <cstring>
#include <vector>

#include "flowwrap_ids.h"
#include "frame_text.h"
#include "remove_wrap.h"
#include "rewrap_queue.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_build.h"
#include "wrap_records.h"

namespace lm::flowwrap {

void UpdateWrapMembersOf(const AttachmentEvent& event, bool deleted) {
  // A member's grouping changes who takes part only through the host's list
  // of objects, which these events do not carry here.
  if (!deleted) return;
  WrapRecord* record = WrapRecordOf(event.attachment);
  if (record == nullptr) return;
  const ObjectRef text = WrapMembers(record)[0];
  ObjectRef* members = WrapMembers(record);
  uint8_t* active = WrapActive(record);
  const int32_t n = record->memberCount;
  for (int32_t i = 1; i < n; ++i) {
    if (members[i] != event.object) continue;
    // The references close up over the member, then the active bytes move
    // down with them (the reference list is one shorter).
    std::vector<uint8_t> flags(active, active + n);
    flags.erase(flags.begin() + i);
    std::memmove(members + i, members + i + 1, size_t(n - i - 1) * sizeof(ObjectRef));
    record->memberCount = n - 1;
    std::memcpy(WrapActive(record), flags.data(), flags.size());
    break;
  }
  QueueTextRewrap(text);
}

namespace {

ObjectRef FindCopyOf(const AttachmentCopyEvent& event, ObjectRef object) {
  for (int32_t i = 0; i < event.count; ++i) {
    if (event.pairs[i].source == object) return event.pairs[i].copy;
  }
  return kNoObject;
}

void DropShape(ObjectRef text) {
  // The copy is not in a document yet: its own record of its text.
  FrameText frame(text);
  if (!frame || frame.record()->shapeBlock == nullptr) return;
  RemoveShapeOf(frame.handle());
  frame.Store();
}

}  // namespace

void CopyWrapsOf(const AttachmentCopyEvent& event) {
  if (event.pairs == nullptr || event.count <= 0) return;
  for (int32_t i = 0; i < event.count; ++i) {
    const ObjectRef original = event.pairs[i].source, copy = event.pairs[i].copy;
    if (Host().GetObjectKind(original) != kTextObjectKind || copy == kNoObject) continue;
    const AttachmentRef wrap = FindTextAttachment(original, kWrapAttachmentKey);
    if (wrap == kNoObject || wrap != event.attachment) continue;
    const WrapRecord* record = WrapRecordOf(wrap);
    if (record == nullptr) continue;
    std::vector<ObjectRef> members{copy};
    for (int32_t m = 1; m < record->memberCount; ++m) {
      auto* r = const_cast<WrapRecord*>(record);
      if (WrapActive(r)[m] != 1) continue;
      if (const ObjectRef shape = FindCopyOf(event, WrapMembers(r)[m]); shape != kNoObject) members.push_back(shape);
    }
    if (members.size() < 2) {
      // Copied without its shapes: a plain text.
      DropShape(copy);
      continue;
    }
    if (FindTextAttachment(copy, kWrapAttachmentKey) != kNoObject) continue;
    const int16_t mode = record->mode;
    MemBlock data = Host().AllocMemBlock(WrapRecordSize(int32_t(members.size())), 2);
    if (data == nullptr) continue;
    std::memset(data, 0, WrapRecordSize(int32_t(members.size())));
    // The block just allocated for the new wrap's record.
    auto* made = static_cast<WrapRecord*>(data);
    made->memberCount = int32_t(members.size());
    made->mode = mode;
    std::memcpy(WrapMembers(made), members.data(), members.size() * sizeof(ObjectRef));
    std::memset(WrapActive(made), 1, members.size());
    const AttachmentRef attachment =
        Host().NewAttachment(made->memberCount, WrapMembers(made), kTextUtilitiesCode,
                             mode != 0 ? kWrapAroundHeardEvents : kWrapInsideEvents, data, kWrapAttachmentKey);
    Host().FreeMemBlock(data);
    if (attachment != kNoObject) RebuildWrap(attachment, nullptr);
  }
}

}  // namespace lm::flowwrap
