#include "blend_queries.h"

#include <algorithm>
#include <optional>
#include <span>

#include "blend_records.h"
#include "blend_state.h"
#include "module_state.h"
#include "sdk/fourcc.h"
#include "sdk/host_procs.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr int32_t kClassifyLimit = 25;

std::vector<AttachmentRef> TaggedList(ObjectRef object, bool own) {
  std::vector<AttachmentRef> out;
  if (object == kNoObject) return out;
  int32_t count = 0;
  MemBlock list = nullptr;
  const int32_t status = own ? Host().GetObjectOwnTaggedData(object, kBlendOwner, &count, &list)
                             : Host().GetObjectTaggedData(object, kBlendOwner, &count, &list);
  if (status == 0 && list != nullptr) {
    const auto* refs = static_cast<const AttachmentRef*>(list);
    out.assign(refs, refs + count);
  }
  if (list != nullptr) Host().FreeMemBlock(list);
  return out;
}

// The pair's record, when its keys are members of its attachment.
std::optional<BlendRecord> PairRecord(AttachmentRef attachment) {
  const AttachmentRecord* host = Host().GetAttachmentRecord(attachment);
  const void* data = Host().GetPluginObjectData(attachment);
  if (host == nullptr || data == nullptr) return std::nullopt;
  // An attachment's data is raw bytes of the stored blend record.
  auto record = ReadBlendRecord(std::span<const std::byte>(static_cast<const std::byte*>(data), host->dataSize));
  if (!record) return std::nullopt;
  const ObjectRef* first = host->members;
  const ObjectRef* last = host->members + std::max(host->memberCount, 0);
  if (std::find(first, last, record->keyA) == last || std::find(first, last, record->keyB) == last) {
    return std::nullopt;
  }
  return record;
}

void AddRecordToInfo(BlendGroupInfo& info, const BlendRecord& record, AttachmentRef attachment) {
  info.flags |= record.flags;
  info.minPathStart = std::min(info.minPathStart, record.pathStart);
  info.maxPathEnd = std::max(info.maxPathEnd, record.pathEnd);
  info.shapeTotal += Host().CountAttachmentMembers(attachment);
  if (info.entries == nullptr) return;
  if (info.capacity <= info.entryCount + 1) {
    MemBlock block = info.entries;
    const int32_t capacity = info.capacity + 4;
    if (Host().ResizeMemBlock(&block, uint32_t(capacity) * uint32_t(sizeof(BlendGroupEntry))) != 0) return;
    info.entries = static_cast<BlendGroupEntry*>(block);
    info.capacity = capacity;
  }
  info.entries[info.entryCount++] = BlendGroupEntry{record, uint32_t(attachment)};
}

void AddAttachmentToInfo(AttachmentRef attachment, BlendGroupInfo& info, std::vector<AttachmentRef>& passed) {
  if (std::find(passed.begin(), passed.end(), attachment) != passed.end()) return;
  passed.push_back(attachment);
  const std::optional<BlendRecord> record = PairRecord(attachment);
  if (!record) return;
  AddRecordToInfo(info, *record, attachment);
  const std::vector<AttachmentRef> ofKeyB = BlendAttachmentsOf(record->keyB);
  if (ofKeyB.size() <= 1) {
    info.lastKey = record->keyB;
    return;
  }
  // The key shared with the next pair counts once.
  info.shapeTotal -= int32_t(ofKeyB.size()) - 1;
  for (AttachmentRef next : ofKeyB) {
    const AttachmentRecord* host = Host().GetAttachmentRecord(next);
    if (next != attachment && host != nullptr && host->chainMarker != 0) AddAttachmentToInfo(next, info, passed);
  }
}

}  // namespace

void ReadBlendGroupInfo(ObjectRef object, BlendGroupInfo& info) {
  const std::vector<AttachmentRef> attachments = BlendAttachmentsOf(object);
  std::optional<BlendRecord> first;
  for (AttachmentRef attachment : attachments) {
    if ((first = PairRecord(attachment))) break;
  }
  info.reserved1 = info.lastKey = info.reserved2 = uint32_t(kNoObject);
  const BlendRecord none{};
  info.colourMode = first ? first->colourMode : none.colourMode;
  info.wheelDirection = first ? first->wheelDirection : none.wheelDirection;
  info.colourEasing = first ? first->colourEasing : none.colourEasing;
  info.positionEasing = first ? first->positionEasing : none.positionEasing;
  info.shapeTotal = 0;
  info.minPathStart = 100;
  info.maxPathEnd = 0;
  info.flags = 0;
  info.entryCount = 0;
  std::vector<AttachmentRef> passed;
  for (AttachmentRef attachment : attachments) AddAttachmentToInfo(attachment, info, passed);
  if ((info.flags & kBlendFlagBindToPath) != 0)
    info.flags = (info.flags & ~uint32_t(kBlendFlagBindToPath)) | kBlendFlagUnbind;
}

std::vector<AttachmentRef> BlendAttachmentsOf(ObjectRef object) { return TaggedList(object, false); }

AttachmentRef GroupMarkOf(ObjectRef group) {
  // The mark is the group's attachment that carries no pair record.
  for (AttachmentRef attachment : TaggedList(group, true)) {
    const AttachmentRecord* record = Host().GetAttachmentRecord(attachment);
    if (record != nullptr && record->dataSize == 0) return attachment;
  }
  return kNoObject;
}

uint8_t HasBlendGroupTag(ObjectRef object) { return GroupMarkOf(object) != kNoObject ? 1 : 0; }

uint8_t IsBlendGroup(ObjectRef object) {
  return Host().GetObjectKind(object) == kObjectGroup && HasBlendGroupTag(object) != 0 ? 1 : 0;
}

uint8_t IsBlendMember(ObjectRef object) {
  const ObjectRef group = Host().GetLinkedObject(object, kFieldGroup);
  return group != kNoObject && IsBlendGroup(group) != 0 ? 1 : 0;
}

int32_t ClassifySelection(uint8_t limit) {
  const int32_t count = Host().CountSelectedObjects();
  int32_t state = 0;
  if (count == 1) {
    state = IsBlendGroup(Host().GetMemberObject(kSelectionContainer, 0)) != 0 ? 1 : 0;
  } else if (count >= 2) {
    state = 1;
    const int32_t scan = limit != 0 ? std::min(count, kClassifyLimit) : count;
    for (int32_t i = 0; i < scan; ++i) {
      const ObjectRef object = Host().GetMemberObject(kSelectionContainer, i);
      const int32_t kind = Host().GetObjectKind(object);
      const ObjectHeader* header = Host().GetObjectHeader(object);
      const uint32_t tag = uint32_t(Host().GetObjectField(object, kFieldOwner));
      if ((header != nullptr && (header->flags & kObjectLeftAlone) != 0) || tag == FourCC("OLE2") ||
          tag == FourCC("Edit") || tag == FourCC("QD3D") || kind == kObjectText) {
        state = 0;
        break;
      }
      if (Host().GetLinkedObject(object, kFieldGroup) != kNoObject) {
        state = 3;
        break;
      }
      if (kind == kObjectPlugin) {
        state = tag == FourCC("pobj") ? 0 : 3;
        break;
      }
      if (kind == kObjectGroup || kind == kObjectComposite) {
        state = 2;
        break;
      }
    }
  }
  if (BlendToolData* data = ToolData()) data->selectionClass = state;
  return state;
}

}  // namespace lm::morphsteps
