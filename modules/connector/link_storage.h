// Where the links of the active document live: the host's two link tables
// and the connector's attachment, in shared slots 0 to 2 of owner 'OLnk',
// and the empty document block ('OLnk', 0) that marks a document with links.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/smart_line_records.h"

namespace lm::connector {

// Ties a new line's ends: the start to `startObject` (0: free) at
// `startSite`, the end to `endObject` at `endSite`. True when every link
// asked for was added.
bool LinkLineEnds(ObjectRef startObject, ObjectRef line, int32_t kind, ObjectRef endObject, int16_t startSite,
                  int16_t endSite);

// Adds one link, and its pair to the attachment (made when missing); false
// when the link or the pair could not be added.
bool AddLineLink(const LinkRecord& link);
// Every link of the object is taken off and dropped.
void UnlinkAndPurge(ObjectRef object);
// True when the object takes part in a link in force.
bool HasLinks(ObjectRef object);
// The object leaves the attachment once it takes part in no link.
void ReleaseIfUnlinked(ObjectRef object);
// The links in force reachable from the objects, grouped by level (a host
// block the caller frees), or null; a block whose size does not hold the
// count the host gave is refused.
NetworkLink* CollectNetwork(const std::vector<ObjectRef>& objects, int32_t* count);

// `replacement` takes the place of `replaced` in every link and in the
// attachment; false when no link named it.
bool ReplaceLinks(ObjectRef replaced, ObjectRef replacement);

// Makes the slots and the tables when missing; false when there are none.
bool EnsureLinkTables();

// 1 when the object (a group: each member) is in no link; -1 when the
// document keeps no link tables, so nothing can be said.
int32_t ObjectIsUnlinked(ObjectRef object);

// Disposes of both tables, clears slots 0 and 1 and deletes the document block.
void FreeLinkStorage();

// The handler of the attachment's listener (its proc handle is kept in the
// module's tool data).
int32_t AttachmentListenerHandler(ProcRecord* record, int32_t selector, uint32_t code, void* data);

// An opened document's attachment, made again before the settings stream
// is read (TM_REMAP_OBJECT_REFS after reading); one that no links take up
// by then is disposed of a moment later.
void NoteOpenedAttachment(const ObjectsDuplicatedRecord& record);

// The document's settings stream of class 0x28: the link tables, the
// attachment and its members, which name the linked objects when the
// document is opened again.
void AnswerSettingsSize(SettingsStreamRecord& record);
void WriteSettings(SettingsStreamRecord& record);
void ReadSettings(SettingsStreamRecord& record);
void SwapSettings(SettingsStreamRecord& record);

// Stops the document-closing listener (at shutdown).
void StopDocumentListener();

}  // namespace lm::connector
