// What the host tells a wrap or a chain about its members: select or
// deselect a wrap's members together, and follow an object that took the
// place of a member (a wrap's member reference, or a linked frame's own
// reference and its neighbours' references to it).
#include <vector>

#include "flow_chain.h"
#include "flowwrap_ids.h"
#include "later_parts.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

// The wrap data of a wrap attachment (key 0); null for any other.
WrapRecord* WrapOfAttachment(AttachmentRef attachment) {
  const AttachmentRecord* header = Host().GetAttachmentRecord(attachment);
  if (header == nullptr || header->owner != kTextUtilitiesCode || header->key != kWrapAttachmentKey) return nullptr;
  return WrapRecordOf(attachment);
}

void ReplaceWrapMember(const AttachmentReplaceEvent& event) {
  WrapRecord* record = WrapOfAttachment(event.attachment);
  if (record == nullptr) return;
  ObjectRef* members = WrapMembers(record);
  for (int32_t i = 0; i < record->memberCount; ++i)
    if (members[i] == event.replaced) members[i] = event.replacement;
}

// The new frame knows itself by its own reference, and the frames before
// and after it name it; a neighbour that cannot be read is left alone.
void ReplaceLinkedText(ObjectRef replacement) {
  TextLinkData* link = StoredFrameLink(replacement);
  if (link == nullptr) return;
  link->self = replacement;
  if (TextLinkData* previous = StoredFrameLink(link->previous)) previous->next = replacement;
  if (TextLinkData* next = StoredFrameLink(link->next)) next->previous = replacement;
}

}  // namespace

void SelectAttachmentMembers(const AttachmentEvent& event) {
  if (event.phase != 0) return;
  WrapRecord* record = WrapOfAttachment(event.attachment);
  if (record == nullptr) return;
  // Selecting sends events of its own: the members are read first.
  const std::vector<ObjectRef> members(WrapMembers(record), WrapMembers(record) + record->memberCount);
  SelectionService& selection = *Services().selection;
  for (ObjectRef member : members) {
    if (member <= 0) continue;
    if (event.value != 0)
      selection.SelectObject(member, nullptr, 1, 0);
    else
      selection.DeselectObject(member);
  }
}

void ReplaceMemberRef(const AttachmentReplaceEvent& event) {
  if (event.kind == kReplacedMember) ReplaceWrapMember(event);
  if (event.kind == kReplacedLinkedText) ReplaceLinkedText(event.replacement);
}

}  // namespace lm::flowwrap
