// The attachments of the documents: the registry and the delivery of their
// events to the owners (host/attachments.h).
#include "host/attachments.h"

#include <algorithm>
#include <cstring>

#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/undo.h"
#include "sdk/smart_line_records.h"

namespace lm::host {

bool Attachment::HasMember(ObjectRef object) {
  if (sortedMembersStale) {
    sortedMembers = members;
    std::sort(sortedMembers.begin(), sortedMembers.end());
    sortedMembersStale = false;
  }
  return std::binary_search(sortedMembers.begin(), sortedMembers.end(), object);
}

void Attachment::MemberAdded(ObjectRef object) {
  if (!sortedMembersStale) {
    sortedMembers.insert(std::lower_bound(sortedMembers.begin(), sortedMembers.end(), object), object);
  }
}

void Attachment::MemberRemoved(ObjectRef object) {
  const auto at = std::lower_bound(sortedMembers.begin(), sortedMembers.end(), object);
  if (!sortedMembersStale && at != sortedMembers.end() && *at == object) sortedMembers.erase(at);
}

AttachmentRef Attachments::New(const std::vector<ObjectRef>& members, uint32_t owner, uint32_t eventMask, int16_t key,
                               std::vector<std::byte> data) {
  Documents& documents = host_.documents();
  Document* document = documents.current();
  if (document == nullptr || owner == 0) return kNoRef;
  for (ObjectRef member : members) {
    const DrawingObject* object = documents.FindObject(member);
    const Attachment* attachment = Find(member);
    const DocumentRef of = object ? object->document : attachment ? attachment->document : kNoRef;
    if (of != document->ref) return kNoRef;
  }
  auto made = std::make_unique<Attachment>();
  made->ref = documents.NextRef();
  made->document = document->ref;
  made->owner = owner;
  made->eventMask = eventMask;
  made->key = key;
  for (ObjectRef member : members) {
    if (std::find(made->members.begin(), made->members.end(), member) == made->members.end()) {
      made->members.push_back(member);
    }
  }
  made->data = std::move(data);
  const AttachmentRef ref = made->ref;
  attachments_[ref] = std::move(made);
  document->attachments.push_back(ref);
  return ref;
}

Attachment* Attachments::Find(AttachmentRef ref) {
  auto it = attachments_.find(ref);
  return it == attachments_.end() ? nullptr : it->second.get();
}

void Attachments::Dispose(AttachmentRef ref) {
  if (Find(ref) == nullptr) return;
  // Its owner's listeners let go of what they keep for it first.
  host_.messages().Broadcast(TM_ATTACHMENT_DISPOSING, &ref);
  Attachment* attachment = Find(ref);
  if (attachment == nullptr) return;
  if (Document* document = host_.documents().FindDocument(attachment->document)) {
    std::erase(document->attachments, ref);
  }
  // An attachment may itself be a member of another one.
  for (auto& [other, held] : attachments_) {
    if (std::erase(held->members, ref) > 0) held->MembersChanged();
  }
  attachments_.erase(ref);
}

std::vector<Attachment*> Attachments::OfDocument(DocumentRef ref) {
  std::vector<Attachment*> out;
  if (Document* document = host_.documents().FindDocument(ref)) {
    for (AttachmentRef attachment : document->attachments) out.push_back(Find(attachment));
  }
  return out;
}

std::vector<Attachment*> Attachments::Of(ObjectRef object, uint32_t owner) {
  std::vector<Attachment*> out;
  Documents& documents = host_.documents();
  const DrawingObject* found = documents.FindObject(object);
  const Attachment* asAttachment = Find(object);
  const DocumentRef document = found ? found->document : asAttachment ? asAttachment->document : kNoRef;
  for (Attachment* attachment : OfDocument(document)) {
    if (owner != 0 && attachment->owner != owner) continue;
    if (attachment->HasMember(object)) out.push_back(attachment);
  }
  return out;
}

const AttachmentRecord* Attachments::Record(Attachment& attachment) {
  std::vector<std::byte>& bytes = attachment.record;
  bytes.assign(kAttachmentRecordHeader + 4 * std::max<size_t>(attachment.members.size(), 1), std::byte{0});
  auto* record = reinterpret_cast<AttachmentRecord*>(bytes.data());
  record->owner = attachment.owner;
  record->eventMask = attachment.eventMask;
  record->key = attachment.key;
  record->suspended = attachment.suspended > 0 ? 1 : 0;
  record->detached = attachment.detached ? 1 : 0;
  record->chainMarker = attachment.data.empty() ? 0 : 1;
  record->memberCount = int32_t(attachment.members.size());
  record->dataSize = uint32_t(attachment.data.size());
  Documents& documents = host_.documents();
  for (size_t i = 0; i < attachment.members.size(); ++i) {
    const ObjectRef member = attachment.members[i];
    const bool live = documents.FindObject(member) != nullptr || Find(member) != nullptr;
    record->members[i] = live ? member : kNoObject;
  }
  return record;
}

void Attachments::ReleaseOwner(uint32_t owner) {
  std::vector<AttachmentRef> doomed;
  for (const auto& [ref, attachment] : attachments_) {
    if (attachment->owner == owner) doomed.push_back(ref);
  }
  for (AttachmentRef ref : doomed) Dispose(ref);
}

void Attachments::CloseDocument(DocumentRef document) {
  std::vector<AttachmentRef> doomed;
  for (const auto& [ref, attachment] : attachments_) {
    if (attachment->document == document) doomed.push_back(ref);
  }
  for (AttachmentRef ref : doomed) attachments_.erase(ref);
}

// --- events

void Attachments::Collect(ObjectRef object, std::vector<ObjectRef>& out) {
  if (std::find(out.begin(), out.end(), object) != out.end()) return;
  out.push_back(object);
  if (const DrawingObject* found = host_.documents().FindObject(object)) {
    for (ObjectRef member : found->members) Collect(member, out);
  }
}

std::vector<std::pair<AttachmentRef, std::vector<ObjectRef>>> Attachments::Hearers(
    uint32_t code, const std::vector<ObjectRef>& objects) {
  std::vector<std::pair<AttachmentRef, std::vector<ObjectRef>>> out;
  // Every object edit asks: a document without attachments answers at once.
  Document* document = host_.documents().current();
  if (document == nullptr || document->attachments.empty()) return out;
  std::vector<ObjectRef> all;
  for (ObjectRef object : objects) {
    for (ObjectRef target : host_.documents().Targets(object)) Collect(target, all);
  }
  if (all.empty()) return out;
  for (Attachment* attachment : OfDocument(document->ref)) {
    if ((attachment->eventMask & code & kAttachmentEventBits) == 0) continue;
    std::vector<ObjectRef> concerned;
    for (ObjectRef object : all) {
      if (attachment->HasMember(object)) concerned.push_back(object);
    }
    if (!concerned.empty()) out.emplace_back(attachment->ref, std::move(concerned));
  }
  return out;
}

bool Attachments::AnyFor(const std::vector<ObjectRef>& touched) {
  return !Hearers(kAttachmentEventBits | kAttachmentEventClass, touched).empty();
}

int32_t Attachments::Deliver(Attachment& attachment, uint32_t code, void* record, uintptr_t data2) {
  if (attachment.suspended > 0 || attachment.detached || attachment.delivering) return kResultRefused;
  Tools& tools = host_.tools();
  const int16_t tool = tools.Find(attachment.owner);
  if (tool < 0) return kResultRefused;
  const AttachmentRef ref = attachment.ref;
  attachment.delivering = true;
  const int32_t answer = tools.Send(tool, code, record, data2);
  // The owner may have disposed of the attachment meanwhile.
  if (Attachment* still = Find(ref)) still->delivering = false;
  return answer;
}

void Attachments::Send(uint32_t code, const std::vector<ObjectRef>& touched, AttachmentEvent record,
                       const std::function<void(const AttachmentEvent&)>& answered) {
  for (const auto& [ref, concerned] : Hearers(code, touched)) {
    Attachment* attachment = Find(ref);
    if (attachment == nullptr) continue;  // gone while an earlier one was told
    AttachmentEvent event = record;
    event.attachment = ref;
    if (Deliver(*attachment, code, &event) != kResultRefused && answered) answered(event);
  }
}

void Attachments::SendPerMember(uint32_t code, const std::vector<ObjectRef>& touched, AttachmentEvent record,
                                const std::function<void(const AttachmentEvent&)>& answered) {
  for (const auto& [ref, concerned] : Hearers(code, touched)) {
    const Attachment* first = Find(ref);
    if (first == nullptr) continue;
    int32_t members = 0;
    for (ObjectRef member : first->members) members += host_.documents().FindObject(member) != nullptr ? 1 : 0;
    // Whether the attachment loses every member at once.
    if (code == TM_ATTACHMENT_DELETED) record.value2 = int32_t(concerned.size()) >= members ? 1 : 0;
    for (ObjectRef member : concerned) {
      Attachment* live = Find(ref);
      if (live == nullptr) break;
      AttachmentEvent event = record;
      event.attachment = live->ref;
      event.object = member;
      if (Deliver(*live, code, &event) != kResultRefused && answered) answered(event);
    }
  }
}

void Attachments::SendCopied(const std::vector<ObjectRefPair>& pairs) {
  std::vector<ObjectRef> sources;
  for (const ObjectRefPair& pair : pairs) sources.push_back(pair.source);
  for (const auto& [ref, concerned] : Hearers(TM_ATTACHMENT_COPIED, sources)) {
    Attachment* live = Find(ref);
    if (live == nullptr) continue;
    AttachmentCopyEvent event{live->ref, 1, int32_t(pairs.size()), pairs.data()};
    Deliver(*live, TM_ATTACHMENT_COPIED, &event);
  }
}

// --- the undo group of an operation

AttachmentStep::AttachmentStep(Host& host, const std::vector<ObjectRef>& objects) : host_(host) {
  any_ = host.documents().attachments().AnyFor(objects);
  if (any_) open_ = host.undo().BeginGroup() == kResultOk;
}

AttachmentStep::~AttachmentStep() {
  if (open_) host_.undo().EndGroup(status_);
}

}  // namespace lm::host
