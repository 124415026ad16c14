#include "link_storage.h"

#include <array>
#include <string>
#include <unordered_map>

#include "connector_ids.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"
#include "sdk/services/link_table_suite.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"
#include "tool_data.h"

namespace lm::connector {
namespace {

constexpr uint32_t kLinkStorageBlockFlags = 66;
constexpr SwapTemplateEntry kOneLong[] = {{kSwapLong, 1, 0}, {kSwapEndAlt, 0, 0}};

Listener* gDocumentListener = nullptr;
// The attachment a document being opened made again, told before the
// document's settings stream is read.
AttachmentRef gOpenedAttachment = 0;
// Milliseconds before an attachment no links took up is disposed of.
constexpr uint32_t kForeignAttachmentDelay = 888;

struct LinkTables {
  LinkTable* primary;
  LinkTable* secondary;
  explicit operator bool() const { return primary != nullptr && secondary != nullptr; }
};

class HeldLinkTables : public HeldSuite<LinkTableSuite> {
 public:
  HeldLinkTables() : HeldSuite(kLinkTableSuiteName, kLinkTableSuiteVersion) {}
};

SharedSlot Slot(int32_t number) { return Host().FindSharedSlot(kSmartLineOwner, number); }
void* SlotValue(int32_t number) {
  const SharedSlot slot = Slot(number);
  return slot != 0 ? Host().GetSharedSlotValue(slot) : nullptr;
}
void SetSlotValue(int32_t number, void* value) {
  if (const SharedSlot slot = Slot(number)) Host().SetSharedSlotValue(slot, value);
}

LinkTables Tables() {
  return {static_cast<LinkTable*>(SlotValue(kSlotPrimaryTable)),
          static_cast<LinkTable*>(SlotValue(kSlotSecondaryTable))};
}

AttachmentRef StoredAttachment() { return AttachmentRef(reinterpret_cast<intptr_t>(SlotValue(kSlotAttachment))); }
void StoreAttachment(AttachmentRef attachment) {
  SetSlotValue(kSlotAttachment, reinterpret_cast<void*>(intptr_t(attachment)));
}

void MakeSlots() {
  for (int32_t number : {kSlotAttachment, kSlotPrimaryTable, kSlotSecondaryTable}) {
    Host().NewSharedSlot(kSmartLineOwner, number, 0);
  }
}

void MakeDocumentBlock() {
  if (Host().FindDocBlock(kSmartLineOwner, 0) == 0) Host().NewDocBlock(kSmartLineOwner, 0);
}

int32_t DocumentHandler(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code != TM_NOTIFY_DOCUMENT_CLOSING) return 0;
  FreeLinkStorage();
  return 1;
}

void EnsureDocumentListener() {
  if (gDocumentListener != nullptr) return;
  gDocumentListener = Host().NewListenerWithHandler(Guarded<&DocumentHandler>, 0);
  if (gDocumentListener != nullptr && Host().ListenForMessage(TM_NOTIFY_DOCUMENT_CLOSING, gDocumentListener) == 0) {
    Host().DisposeProcRecord(gDocumentListener);
    gDocumentListener = nullptr;
  }
}

// Makes the slots, the document block and the tables when they are missing.
LinkTables EnsureLinkStorage(const LinkTableSuite& suite) {
  if (Slot(kSlotPrimaryTable) == 0 || Slot(kSlotSecondaryTable) == 0) MakeSlots();
  LinkTables tables = Tables();
  if (tables) return tables;
  MakeDocumentBlock();
  if (tables.primary == nullptr) SetSlotValue(kSlotPrimaryTable, suite.NewPrimaryLinkTable());
  if (tables.secondary == nullptr) SetSlotValue(kSlotSecondaryTable, suite.NewSecondaryLinkTable());
  EnsureDocumentListener();
  return Tables();
}

// The attachment's listener, with the handler kept in the tool data.
void ListenToAttachment() {
  const SmartLineToolData* data = ToolData();
  if (data == nullptr || data->attachmentHandler == nullptr) return;
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return;
  if (Host().SetProcRecordDataSize(listener, 0) != 0 ||
      Host().SetListenerProc(listener, data->attachmentHandler) != 0) {
    Host().DisposeProcRecord(listener);
    return;
  }
  Host().ListenForMessage(TM_ATTACHMENT_DISPOSING, listener);
}

// Adds the pair to the attachment, making it with the pair first; false
// when neither could be done.
bool AttachPair(ObjectRef first, ObjectRef second) {
  const std::array<ObjectRef, 2> pair{first, second};
  if (const AttachmentRef attachment = StoredAttachment(); attachment > 0 && Host().IsAttachmentRecord(attachment)) {
    return Host().AddAttachmentMembers(attachment, 2, pair.data()) != 0;
  }
  MemBlock data = Host().AllocMemBlock(4, kLinkStorageBlockFlags);
  const AttachmentRef made = Host().NewAttachment(2, pair.data(), kSmartLineOwner, kAttachmentEventMask, data, 0);
  Host().FreeMemBlock(data);
  if (made == -1) return false;
  StoreAttachment(made);
  ListenToAttachment();
  return true;
}

int16_t ElasticAtCreation(int32_t kind, ObjectRef other) {
  if (!IsRigidKind(kind)) return 1;
  const SmartLineRecord* line = LineRecord(other);
  return line != nullptr && !IsRigidKind(line->kind) ? 1 : 0;
}

bool UnlinkedTree(const LinkTableSuite& suite, const LinkTables& tables, ObjectRef object) {
  if (Host().GetObjectKind(object) == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) {
      if (!UnlinkedTree(suite, tables, Host().GetMemberObject(object, i))) return false;
    }
    return true;
  }
  return suite.ObjectHasLinks(object, tables.primary, tables.secondary) == 0;
}

void MarkHandled(SettingsStreamRecord& record, bool ok) {
  record.handled = 1;
  record.ok = ok ? 1 : 0;
}

}  // namespace

bool AddLineLink(const LinkRecord& link) {
  HeldLinkTables suite;
  if (!suite) return false;
  const LinkTables tables = EnsureLinkStorage(*suite);
  if (!tables || suite->AddLink(&link, tables.primary, tables.secondary) == 0) return false;
  return AttachPair(link.first, link.second);
}

void UnlinkAndPurge(ObjectRef object) {
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  if (!suite || !tables) return;
  suite->UnlinkObject(object, tables.primary, tables.secondary);
  suite->PurgeObjectLinks(object, tables.primary, tables.secondary);
}

bool HasLinks(ObjectRef object) {
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  return suite && tables && suite->ObjectHasLinks(object, tables.primary, tables.secondary) != 0;
}

void ReleaseIfUnlinked(ObjectRef object) {
  const AttachmentRef attachment = StoredAttachment();
  if (object <= 0 || attachment <= 0 || HasLinks(object)) return;
  if (Host().IsAttachmentMember(object, attachment) != 0) Host().RemoveAttachmentMembers(attachment, 1, &object);
}

NetworkLink* CollectNetwork(const std::vector<ObjectRef>& objects, int32_t* count) {
  *count = 0;
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  if (!suite || !tables || objects.empty()) return nullptr;
  int32_t found = 0;
  NetworkLink* links = suite->CollectLinkNetwork(objects.data(), int32_t(objects.size()), kNetworkMoving, &found,
                                                 tables.primary, tables.secondary, nullptr);
  if (links == nullptr) return nullptr;
  if (found < 1 || Host().GetBlockSize(links) < uint32_t(found) * sizeof(NetworkLink)) {
    Host().FreeMemBlock(links);
    return nullptr;
  }
  *count = found;
  return links;
}

bool ReplaceLinks(ObjectRef replaced, ObjectRef replacement) {
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  if (!suite || !tables || suite->ReplaceLinkedObject(tables.primary, tables.secondary, replaced, replacement) == 0) {
    return false;
  }
  const AttachmentRef attachment = StoredAttachment();
  if (attachment > 0 && Host().IsAttachmentRecord(attachment) != 0) {
    Host().AddAttachmentMembers(attachment, 1, &replacement);
    ReleaseIfUnlinked(replaced);
  }
  return true;
}

bool EnsureLinkTables() {
  HeldLinkTables suite;
  return suite && EnsureLinkStorage(*suite);
}

bool LinkLineEnds(ObjectRef startObject, ObjectRef line, int32_t kind, ObjectRef endObject, int16_t startSite,
                  int16_t endSite) {
  bool allAdded = true;
  bool lastAdded = false;
  const auto link = [&](const LinkRecord& record) {
    lastAdded = AddLineLink(record);
    if (!lastAdded) allAdded = false;
  };
  if (startObject > 0) link({startSite, 0, ElasticAtCreation(kind, startObject), 0, startObject, line});
  if (endObject > 0) link({8, endSite, ElasticAtCreation(kind, endObject), 0, line, endObject});
  if (lastAdded) UpdateLineBounds(line);
  return allAdded;
}

int32_t ObjectIsUnlinked(ObjectRef object) {
  if (Slot(kSlotPrimaryTable) == 0 || Slot(kSlotSecondaryTable) == 0) return -1;
  const LinkTables tables = Tables();
  HeldLinkTables suite;
  if (!tables || !suite) return -1;
  return UnlinkedTree(*suite, tables, object) ? 1 : 0;
}

void FreeLinkStorage() {
  const LinkTables tables = Tables();
  if (tables.primary != nullptr || tables.secondary != nullptr) {
    HeldLinkTables suite;
    if (suite && tables.primary != nullptr) suite->DisposePrimaryLinkTable(tables.primary);
    if (suite && tables.secondary != nullptr) suite->DisposeSecondaryLinkTable(tables.secondary);
  }
  SetSlotValue(kSlotPrimaryTable, nullptr);
  SetSlotValue(kSlotSecondaryTable, nullptr);
  if (const DocBlock block = Host().FindDocBlock(kSmartLineOwner, 0)) Host().DeleteDocBlock(block);
}

const MessageTable kAttachmentListenerEvents =
    MessageTable{}  // The task is the one this module posted: the attachment to dispose of.
        .On<TM_DEFERRED_TASK, AttachmentRef>([](AttachmentRef& attachment) {
          // Taken up by the links read meanwhile: it is the document's now.
          if (attachment == StoredAttachment() || Host().IsAttachmentRecord(attachment) == 0) return 1;
          Host().DisposeAttachment(attachment);
          return 1;
        })
        .On<TM_ATTACHMENT_DISPOSING>([](const AttachmentRef& going) {
          if (going > 0 && going == StoredAttachment()) {
            FreeLinkStorage();
            StoreAttachment(0);
          }
          return 1;
        });

int32_t AttachmentListenerHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kAttachmentListenerEvents.Dispatch(code, data);
}

namespace {

std::vector<ObjectRef> AttachmentMembers(AttachmentRef attachment) {
  std::vector<ObjectRef> members;
  MemBlock block = nullptr;
  int32_t count = 0;
  if (attachment <= 0 || Host().IsAttachmentRecord(attachment) == 0 ||
      Host().GetAttachmentMembers(attachment, &block, &count) != 0) {
    return members;
  }
  if (block != nullptr && count > 0)
    members.assign(static_cast<ObjectRef*>(block), static_cast<ObjectRef*>(block) + count);
  if (block != nullptr) Host().FreeMemBlock(block);
  return members;
}
std::vector<ObjectRef> AttachmentMembers() { return AttachmentMembers(StoredAttachment()); }

// The links name the objects of the document that was saved; the opened
// document's objects have new references. The attachment's members, in the
// order the stream lists them, say which is which. References go through
// stand-ins above both ranges so that an old one equal to a new one is not
// renamed twice.
void RenameLinkedObjects(const std::vector<ObjectRef>& saved, const std::vector<ObjectRef>& opened) {
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  if (!suite || !tables || saved.size() != opened.size()) return;
  constexpr ObjectRef kStandIn = 0x40000000;
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] > 0) suite->ReplaceLinkedObject(tables.primary, tables.secondary, saved[i], kStandIn + ObjectRef(i));
  }
  for (size_t i = 0; i < opened.size(); ++i) {
    if (saved[i] > 0 && opened[i] > 0) {
      suite->ReplaceLinkedObject(tables.primary, tables.secondary, kStandIn + ObjectRef(i), opened[i]);
    }
  }
  // The lines' records name their objects the same way.
  std::unordered_map<ObjectRef, ObjectRef> renamed;
  for (size_t i = 0; i < saved.size(); ++i) renamed.emplace(saved[i], opened[i]);
  const auto rename = [&](int32_t& object) {
    if (object <= 0) return;
    const auto found = renamed.find(object);
    object = found != renamed.end() ? found->second : 0;
  };
  for (ObjectRef member : opened) {
    if (SmartLineRecord* line = LineRecord(member)) rename(line->startObject), rename(line->endObject);
  }
}

// The stream begins with the owner's code and its version. A stream
// written before the version was kept begins with a link count instead,
// which can never be as large: each link takes 16 bytes.
constexpr uint32_t kStreamTag = uint32_t(kSmartLineOwner);
// 2: the attachment's members follow its reference. 1 (no tag): the tables
// and the attachment reference only.
constexpr uint32_t kStreamVersion = 2;

uint32_t StreamWord(const std::vector<uint8_t>& bytes, ByteOrder order) {
  return bytes.size() < 4 ? 0 : LoadUnsigned<uint32_t>(bytes.data(), order);
}

// What a stream holds, read into the tables already made.
struct StreamContents {
  int16_t status = 0;
  uint32_t attachment = 0;
  std::vector<ObjectRef> saved;
};

// The member list after the attachment reference; the count is checked
// against what the pipe still holds.
int16_t ReadSavedMembers(InputPipe* pipe, std::vector<ObjectRef>& saved) {
  uint32_t count = 0;
  if (const int16_t status = Host().ReadPipeLong(pipe, &count); status != 0) return status;
  if (uint64_t(count) * 4 > Host().GetInputPipeRemaining(pipe)) return int16_t(kResultRefused);
  saved.resize(count);
  for (ObjectRef& member : saved) {
    uint32_t value = 0;
    if (const int16_t status = Host().ReadPipeLong(pipe, &value); status != 0) return status;
    member = ObjectRef(value);
  }
  return 0;
}

// A stream of either version and either byte order: a tag read turned
// round says the stream was written in the other order, and every number
// after it is read in that order.
StreamContents ReadTablesAndMembers(const LinkTableSuite& suite, const LinkTables& tables, InputPipe* input) {
  StreamContents read;
  std::vector<uint8_t> bytes(Host().GetInputPipeRemaining(input));
  if (!bytes.empty() && (read.status = Host().ReadPipeBytes(input, bytes.data(), uint32_t(bytes.size()))) != 0) {
    return read;
  }
  const bool tagged = StreamWord(bytes, ByteOrder::Little) == kStreamTag;
  const bool turned = StreamWord(bytes, ByteOrder::Big) == kStreamTag;
  const size_t start = tagged || turned ? 8 : 0;
  if (bytes.size() < start) return read.status = int16_t(kResultRefused), read;
  InputPipe* pipe = nullptr;
  if ((read.status = Host().NewInputPipe(&pipe, bytes.data() + start, uint32_t(bytes.size() - start))) != 0) {
    return read;
  }
  if (turned) Host().SetInputPipeByteOrder(pipe, kPipeBigEndian);
  const ByteOrder order = turned ? ByteOrder::Big : ByteOrder::Little;
  if (start > 0 && LoadUnsigned<uint32_t>(bytes.data() + 4, order) != kStreamVersion) {
    read.status = int16_t(kResultRefused);  // a later version: its meaning is unknown here
  }
  if (read.status == 0) read.status = suite.ReadLinkTables(tables.primary, tables.secondary, pipe);
  if (read.status == 0 && start > 0) read.status = Host().ReadPipeLong(pipe, &read.attachment);
  if (read.status == 0 && start == 0) read.status = Host().ReadPipeBytes(pipe, &read.attachment, 4);
  if (read.status == 0 && start > 0) read.status = ReadSavedMembers(pipe, read.saved);
  Host().CloseInputPipe(pipe);
  return read;
}

// Links that name an object the document does not hold are not used: the
// tables are emptied, so the lines are free, and the user is told once.
void ForgetLinksToMissingObjects() {
  const LinkTables tables = Tables();
  HeldLinkTables suite;
  if (!suite || !tables) return;
  std::vector<LinkRecord> links(size_t(suite->GetLinks(tables.primary, nullptr, 0)));
  suite->GetLinks(tables.primary, links.data(), int32_t(links.size()));
  for (const LinkRecord& link : links) {
    for (ObjectRef object : {link.first, link.second}) {
      if (Host().GetObjectKind(object) >= 0) continue;
      suite->DisposePrimaryLinkTable(tables.primary);
      suite->DisposeSecondaryLinkTable(tables.secondary);
      SetSlotValue(kSlotPrimaryTable, suite->NewPrimaryLinkTable());
      SetSlotValue(kSlotSecondaryTable, suite->NewSecondaryLinkTable());
      for (ObjectRef member : AttachmentMembers()) {
        if (SmartLineRecord* line = LineRecord(member)) line->startObject = line->endObject = 0;
      }
      const std::string text = "The smart-line links name object " + std::to_string(object) +
                               ", which the document does not hold; the lines are left unlinked.";
      Host().ShowAlertOfKind(text.c_str(), "OK", "", "", kAlertNote);
      return;
    }
  }
}

}  // namespace

void NoteOpenedAttachment(const ObjectsDuplicatedRecord& record) {
  const AttachmentRef attachment = record.object;
  if (attachment <= 0 || Host().IsAttachmentRecord(attachment) == 0 || attachment == StoredAttachment()) return;
  if (record.word == kRemapAfterRead) gOpenedAttachment = attachment;
  // An attachment of ours that no links of this document take up (a file
  // whose links could not be read) would keep hearing of its members: it
  // goes once the opening is over.
  const SmartLineToolData* data = ToolData();
  if (data != nullptr && data->attachmentHandler != nullptr) {
    Host().NewDeferredTask(data->attachmentHandler, &attachment, sizeof attachment, kForeignAttachmentDelay);
  }
}

void AnswerSettingsSize(SettingsStreamRecord& record) {
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  const int32_t size = suite && tables ? suite->LinkTablesStreamSize(tables.primary, tables.secondary) : 0;
  record.size = uint32_t(size > 0 ? size + 16 + 4 * AttachmentMembers().size() : size);
}

void WriteSettings(SettingsStreamRecord& record) {
  record.handled = 1;
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  if (!suite || !tables) return MarkHandled(record, false);
  OutputPipe* pipe = record.output;
  const std::array<uint32_t, 2> header{kStreamTag, kStreamVersion};
  int16_t status = 0;
  for (const uint32_t& word : header) status = status != 0 ? status : Host().WritePipeLong(pipe, &word);
  if (status == 0) status = suite->WriteLinkTables(tables.primary, tables.secondary, pipe);
  const uint32_t attachment = uint32_t(StoredAttachment());
  if (status == 0) status = Host().WritePipeLong(pipe, &attachment);
  const std::vector<ObjectRef> members = AttachmentMembers();
  const uint32_t count = uint32_t(members.size());
  if (status == 0) status = Host().WritePipeLong(pipe, &count);
  for (const ObjectRef member : members) {
    const uint32_t value = uint32_t(member);
    if (status == 0) status = Host().WritePipeLong(pipe, &value);
  }
  MarkHandled(record, status == 0);
}

void ReadSettings(SettingsStreamRecord& record) {
  record.handled = 1;
  HeldLinkTables suite;
  if (!suite) return MarkHandled(record, false);
  // What the stream holds replaces any tables the document had.
  FreeLinkStorage();
  MakeSlots();
  MakeDocumentBlock();
  SetSlotValue(kSlotPrimaryTable, suite->NewPrimaryLinkTable());
  SetSlotValue(kSlotSecondaryTable, suite->NewSecondaryLinkTable());
  EnsureDocumentListener();
  const LinkTables tables = Tables();
  StreamContents read = ReadTablesAndMembers(*suite, tables, record.input);
  const int16_t status = read.status;
  uint32_t attachment = read.attachment;
  const std::vector<ObjectRef>& saved = read.saved;
  const AttachmentRef opened = gOpenedAttachment;
  gOpenedAttachment = 0;
  if (status == 0 && opened > 0 && !saved.empty()) {
    RenameLinkedObjects(saved, AttachmentMembers(opened));
    attachment = uint32_t(opened);
  }
  StoreAttachment(status == 0 ? AttachmentRef(attachment) : 0);
  if (status == 0 && opened > 0 && !saved.empty()) ListenToAttachment();
  if (status == 0) ForgetLinksToMissingObjects();
  // Nothing of a stream that could not be read whole is kept.
  if (status != 0) FreeLinkStorage();
  MarkHandled(record, status == 0);
}

void SwapSettings(SettingsStreamRecord& record) {
  const DocBlock own = Host().FindDocBlock(kSmartLineOwner, 0);
  if (own == 0 || record.block != reinterpret_cast<MemBlock>(intptr_t(own))) return;
  HeldLinkTables suite;
  const LinkTables tables = Tables();
  if (suite && tables.primary != nullptr) suite->SwapPrimaryLinkTable(tables.primary);
  if (suite && tables.secondary != nullptr) suite->SwapSecondaryLinkTable(tables.secondary);
  uint32_t attachment = uint32_t(StoredAttachment());
  Host().SwapRecordByTemplate(&attachment, &attachment, kOneLong, sizeof attachment);
  StoreAttachment(AttachmentRef(attachment));
  record.ok = tables ? 1 : 0;
  record.handled = 1;
}

void StopDocumentListener() {
  if (gDocumentListener == nullptr) return;
  Host().StopListeningForMessage(TM_NOTIFY_DOCUMENT_CLOSING, gDocumentListener);
  Host().DisposeProcRecord(gDocumentListener);
  gDocumentListener = nullptr;
}

}  // namespace lm::connector
