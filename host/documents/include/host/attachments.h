// Attachments of the documents (host/document_model.h) and their events.
//
// What the object operations rely on:
// - An operation that moves, copies, groups, deletes or transforms objects
//   opens an AttachmentStep first. The step is one undo group, so that what
//   the owners change in answer to the events is undone with the change.
// - Events go only to the owner of an attachment whose mask has the event's
//   bit, that is neither suspended nor detached, and that is not already
//   hearing one of its events; one event per attachment and operation.
// - When a tool quits, its attachments go (ReleaseOwner): nothing reaches a
//   module that is not running.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/document_model.h"

namespace lm::host {

class Host;

class Attachments {
 public:
  explicit Attachments(Host& host) : host_(host) {}
  Attachments(const Attachments&) = delete;
  Attachments& operator=(const Attachments&) = delete;

  // --- the registry
  // A new attachment of the current document; kNoRef when a member is not
  // one of its objects or attachments.
  AttachmentRef New(const std::vector<ObjectRef>& members, uint32_t owner, uint32_t eventMask, int16_t key,
                    std::vector<std::byte> data);
  Attachment* Find(AttachmentRef ref);
  void Dispose(AttachmentRef ref);
  // The document's attachments, oldest first.
  std::vector<Attachment*> OfDocument(DocumentRef document);
  // The attachments (of `owner`, or of any owner for 0) the object is a
  // direct member of, oldest first.
  std::vector<Attachment*> Of(ObjectRef object, uint32_t owner = 0);
  // The record GetAttachmentRecord answers.
  const AttachmentRecord* Record(Attachment& attachment);
  // Drops the attachments of a tool that quits, and of a document that closes.
  void ReleaseOwner(uint32_t owner);
  void CloseDocument(DocumentRef document);

  // --- events
  // Sends `code` for the objects `touched` (each with its members; 1 is the
  // selection) to every attachment with one of them as a member; the record
  // as the owner left it is handed to `answered`.
  void Send(uint32_t code, const std::vector<ObjectRef>& touched, AttachmentEvent record,
            const std::function<void(const AttachmentEvent&)>& answered = {});
  // One event per member concerned: the record's object is the member; the
  // record as the owner left it is handed to `answered`.
  void SendPerMember(uint32_t code, const std::vector<ObjectRef>& touched, AttachmentEvent record,
                     const std::function<void(const AttachmentEvent&)>& answered = {});
  // TM_ATTACHMENT_COPIED with every pair of a copy.
  void SendCopied(const std::vector<ObjectRefPair>& pairs);
  // Whether any attachment would hear about these objects (and their members).
  bool AnyFor(const std::vector<ObjectRef>& touched);
  // Delivers a message to an attachment's owner as events are delivered;
  // -1 when it cannot hear it.
  int32_t Deliver(Attachment& attachment, uint32_t code, void* record, uintptr_t data2 = 0);

 private:
  void Collect(ObjectRef object, std::vector<ObjectRef>& out);
  // The attachments that hear `code` about any of `objects`, oldest first,
  // each with the members concerned.
  std::vector<std::pair<AttachmentRef, std::vector<ObjectRef>>> Hearers(uint32_t code,
                                                                        const std::vector<ObjectRef>& objects);

  Host& host_;
  std::unordered_map<AttachmentRef, std::unique_ptr<Attachment>> attachments_;
};

// One operation on objects that attachments may hear about: an undo group
// around the change and the owners' answers.
class AttachmentStep {
 public:
  AttachmentStep(Host& host, const std::vector<ObjectRef>& objects);
  ~AttachmentStep();
  AttachmentStep(const AttachmentStep&) = delete;
  AttachmentStep& operator=(const AttachmentStep&) = delete;
  bool any() const { return any_; }
  // The change succeeded: the group closes as a step (else it is dropped).
  void Succeeded() { status_ = 0; }

 private:
  Host& host_;
  bool any_ = false;
  bool open_ = false;
  int32_t status_ = -1;
};

}  // namespace lm::host
