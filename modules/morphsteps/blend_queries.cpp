#include "blend_queries.h"

#include <algorithm>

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

}  // namespace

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
