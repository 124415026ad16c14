#include "blend_copies.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "blend_queries.h"
#include "blend_records.h"
#include "module_state.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

std::optional<ObjectRef> LookUpCopy(const ObjectRefPair* pairs, int32_t count, ObjectRef old) {
  for (int32_t i = 0; i < count; ++i) {
    if (pairs[i].source == old) return pairs[i].copy;
  }
  return std::nullopt;
}

bool IsOnlyMemberOf(ObjectRef object, AttachmentRef attachment) {
  const AttachmentRecord* record = Host().GetAttachmentRecord(attachment);
  return record != nullptr && record->memberCount == 1 && record->members[0] == object;
}

}  // namespace

int32_t OnBlendGroupsCopied(const AttachmentCopyEvent& event) {
  if (event.kind != 1 || event.pairs == nullptr) return 0;
  for (int32_t i = 0; i < event.count; ++i) {
    const ObjectRef old = event.pairs[i].source;
    if (IsBlendGroup(old) != 0 && IsOnlyMemberOf(old, event.attachment)) {
      return CopyBlendAttachments(event.pairs, event.count, i);
    }
  }
  return 0;
}

int32_t CopyBlendAttachments(const ObjectRefPair* pairs, int32_t count, int32_t index) {
  const ObjectRef old = pairs[index].source;
  ObjectRef copy = pairs[index].copy;
  const int32_t members = Host().CountMemberObjects(old);
  if (Host().GetObjectKind(copy) != kObjectGroup || Host().CountMemberObjects(copy) != members) return -1;
  // The pairs' attachments in the group's member order, each with its
  // members as they come.
  std::vector<AttachmentRef> attachments;
  std::vector<std::vector<ObjectRef>> lists;
  for (int32_t m = 0; m < members; ++m) {
    const ObjectRef member = Host().GetMemberObject(old, m);
    for (AttachmentRef attachment : BlendAttachmentsOf(member)) {
      const AttachmentRecord* record = Host().GetAttachmentRecord(attachment);
      if (record == nullptr || record->chainMarker == 0) continue;
      const auto at = std::find(attachments.begin(), attachments.end(), attachment);
      if (at != attachments.end()) {
        lists[size_t(at - attachments.begin())].push_back(member);
      } else {
        attachments.push_back(attachment);
        lists.push_back({member});
      }
    }
  }
  for (size_t j = 0; j < attachments.size(); ++j) {
    std::vector<ObjectRef> copies;
    for (ObjectRef member : lists[j]) {
      const std::optional<ObjectRef> found = LookUpCopy(pairs, count, member);
      if (!found) return -1;
      copies.push_back(*found);
    }
    const AttachmentRecord* host = Host().GetAttachmentRecord(attachments[j]);
    const void* data = Host().GetPluginObjectData(attachments[j]);
    if (host == nullptr || data == nullptr) return -1;
    std::optional<BlendRecord> record =
        // An attachment's data is raw bytes of the stored blend record.
        ReadBlendRecord(std::span<const std::byte>(static_cast<const std::byte*>(data), host->dataSize));
    if (!record) return -1;
    for (ObjectRef* reference : {&record->keyA, &record->keyB, &record->path}) {
      if (const std::optional<ObjectRef> found = LookUpCopy(pairs, count, *reference)) *reference = *found;
    }
    MemBlock block = Host().AllocMemBlock(kBlendRecordSize, 2);
    if (block == nullptr) return -1;
    WriteBlendRecord(*record, std::span<std::byte, kBlendRecordSize>(static_cast<std::byte*>(block), kBlendRecordSize));
    const uint32_t mask = (record->flags & kBlendFlagBindToPath) != 0 ? kBoundPairMask : kPairMask;
    const AttachmentRef made = Host().NewAttachment(int32_t(copies.size()), copies.data(), kBlendOwner, mask, block, 0);
    Host().FreeMemBlock(block);
    if (made == kNoObject || made == 0) return -1;
  }
  const AttachmentRef mark = Host().NewAttachment(1, &copy, kBlendOwner, kGroupMarkMask, nullptr, 1);
  return mark == kNoObject || mark == 0 ? -1 : 0;
}

}  // namespace lm::morphsteps
