// The attachment operations of HostProcs (sdk/procs/attachments.def).
#include <algorithm>
#include <cstring>
#include <optional>

#include "document_ops.h"
#include "host/attachments.h"

namespace lm::host {
namespace {

Attachments& Registry() { return Docs().attachments(); }

// The caller's list of `count` references, or nothing when it does not hold them.
std::optional<std::vector<ObjectRef>> References(int32_t count, const ObjectRef* items) {
  if (count < 0 || (count > 0 && items == nullptr)) return std::nullopt;
  if (!ModuleBlockHolds(items, uint64_t(count) * sizeof(ObjectRef))) return std::nullopt;
  return std::vector<ObjectRef>(items, items + count);
}

// A member is an object or an attachment of the current document.
bool IsMemberCandidate(ObjectRef ref) {
  Document* document = Docs().current();
  if (document == nullptr) return false;
  if (const DrawingObject* object = Docs().FindObject(ref)) return object->document == document->ref;
  if (const Attachment* attachment = Registry().Find(ref)) return attachment->document == document->ref;
  return false;
}

// The block's bytes into `out`; false when the block is not one of the host's.
bool CopyHostBlock(MemBlock data, std::vector<std::byte>& out) {
  out.clear();
  if (data == nullptr) return true;
  Memory& memory = CurrentHost().memory();
  const BlockHeader* header = memory.blocks().Find(data, MemKind::Block);
  if (header == nullptr) header = memory.blocks().Find(data, MemKind::HeapBlock);
  if (header == nullptr) return false;
  const auto* bytes = static_cast<const std::byte*>(data);
  out.assign(bytes, bytes + header->size);
  return true;
}

// Answers `refs` in the host memory block `*block` (made when null).
int32_t HandOut(const std::vector<int32_t>& refs, int32_t* count, MemBlock* block) {
  if (count) *count = 0;
  if (block == nullptr) return kResultRefused;
  HostProcs& procs = CurrentHost().procs();
  const uint32_t size = uint32_t(refs.size() * sizeof(int32_t));
  int16_t status = kMemNoError;
  if (*block == nullptr) {
    status = procs.NewMemBlock(block, size);
  } else {
    status = procs.ResizeMemBlock(block, size);
  }
  if (status != kMemNoError) return status;
  if (!refs.empty()) std::memcpy(*block, refs.data(), size);
  if (count) *count = int32_t(refs.size());
  return kResultOk;
}

AttachmentRef NewAttachment(int32_t count, const ObjectRef* members, uint32_t owner, uint32_t eventMask, MemBlock data,
                            int32_t key) {
  const auto refs = References(count, members);
  if (!refs || key < INT16_MIN || key > INT16_MAX) return kNoRef;
  if (!std::all_of(refs->begin(), refs->end(), IsMemberCandidate)) return kNoRef;
  std::vector<std::byte> bytes;
  if (!CopyHostBlock(data, bytes)) return kNoRef;
  return Registry().New(*refs, owner, eventMask, int16_t(key), std::move(bytes));
}

void DisposeAttachment(AttachmentRef attachment) { Registry().Dispose(attachment); }

uint8_t AddAttachmentMembers(AttachmentRef ref, int32_t count, const ObjectRef* members) {
  Attachment* attachment = Registry().Find(ref);
  const auto refs = References(count, members);
  if (attachment == nullptr || !refs) return 0;
  for (ObjectRef member : *refs) {
    if (!IsMemberCandidate(member) || member == ref) return 0;
  }
  for (ObjectRef member : *refs) {
    auto& list = attachment->members;
    if (attachment->HasMember(member)) continue;
    list.push_back(member);
    attachment->MemberAdded(member);
  }
  return 1;
}

uint8_t RemoveAttachmentMembers(AttachmentRef ref, int32_t count, const ObjectRef* members) {
  Attachment* attachment = Registry().Find(ref);
  const auto refs = References(count, members);
  if (attachment == nullptr || !refs) return 0;
  auto& list = attachment->members;
  bool all = true;
  for (ObjectRef member : *refs) {
    auto it = std::find(list.begin(), list.end(), member);
    if (it == list.end()) {
      all = false;
      continue;
    }
    list.erase(it);
    attachment->MemberRemoved(member);
  }
  return all ? 1 : 0;
}

int32_t CountAttachmentMembers(AttachmentRef ref) {
  Attachment* attachment = Registry().Find(ref);
  return attachment ? int32_t(attachment->members.size()) : 0;
}

int32_t GetAttachmentMembers(AttachmentRef ref, MemBlock* members, int32_t* count) {
  Attachment* attachment = Registry().Find(ref);
  if (attachment == nullptr) {
    if (count) *count = 0;
    return kResultRefused;
  }
  return HandOut(attachment->members, count, members);
}

const AttachmentRecord* GetAttachmentRecord(AttachmentRef ref) {
  Attachment* attachment = Registry().Find(ref);
  return attachment ? Registry().Record(*attachment) : nullptr;
}

int32_t IsAttachmentRecord(int32_t reference) { return Registry().Find(reference) ? 1 : 0; }

int32_t IsAttachmentMember(ObjectRef object, AttachmentRef ref) {
  Attachment* attachment = Registry().Find(ref);
  if (attachment == nullptr) return 0;
  return attachment->HasMember(object) ? 1 : 0;
}

int32_t IsAttachmentLive(AttachmentRef ref) {
  Attachment* attachment = Registry().Find(ref);
  if (attachment == nullptr) return 0;
  for (ObjectRef member : attachment->members) {
    const DrawingObject* object = Docs().FindObject(member);
    if (object != nullptr && Docs().LayerOf(*object) != nullptr) return 1;
  }
  return 0;
}

AttachmentRef FindRelatedObject(ObjectRef object, uint32_t owner, int32_t key) {
  for (Attachment* attachment : Registry().Of(object, owner)) {
    if (attachment->key == key) return attachment->ref;
  }
  return kNoRef;
}

int32_t GetObjectTaggedData(ObjectRef object, uint32_t owner, int32_t* count, MemBlock* list) {
  std::vector<int32_t> refs;
  for (Attachment* attachment : Registry().Of(object, owner)) refs.push_back(attachment->ref);
  const int32_t status = HandOut(refs, count, list);
  if (status != kResultOk) return status;
  return refs.empty() ? kResultRefused : kResultOk;
}

void SuspendAttachment(AttachmentRef ref) {
  if (Attachment* attachment = Registry().Find(ref)) ++attachment->suspended;
}

void ResumeAttachment(AttachmentRef ref) {
  if (Attachment* attachment = Registry().Find(ref); attachment && attachment->suspended > 0) --attachment->suspended;
}

int32_t IsAttachmentActive(AttachmentRef ref) {
  Attachment* attachment = Registry().Find(ref);
  return attachment && attachment->suspended == 0 && !attachment->detached ? 1 : 0;
}

void DetachAttachment(AttachmentRef ref) {
  if (Attachment* attachment = Registry().Find(ref)) attachment->detached = true;
}

void ReattachAttachment(AttachmentRef ref) {
  if (Attachment* attachment = Registry().Find(ref)) attachment->detached = false;
}

}  // namespace

void InstallAttachmentProcs(HostProcs& procs) {
#define LM_PROC(name, offset, result, args) procs.name = name;
#define LM_PROC_ALIAS(name, alias, offset, result, args) procs.name = name;
#include "sdk/procs/attachments.def"
#undef LM_PROC
#undef LM_PROC_ALIAS
}

}  // namespace lm::host
