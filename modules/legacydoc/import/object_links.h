// Connectors of a version 3 document ("object links"): each connector
// record stands as a placeholder until every layer is read, when it becomes
// the connector module's smart line tied to the objects made from its ends.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kConnectorDataSize = 136;

// The placeholder of connector record `number` (placed as a plug-in object
// with the record's frame), remembered for ConvertObjectLinks; 0 or a failure.
int32_t MakeConnectorPlaceholder(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef* made);
// Remembers `object`, made from record `number`, when the record's fill
// chain holds an attachment list (a group's never does).
void NoteLinkedObject(DocumentReader& reader, int32_t number, ObjectRef object);
// The record number of the attachment list on record `number`'s fill chain, 0 none.
int32_t FindAttachmentRecord(DocumentReader& reader, int32_t number);
// The attach point that end record `end` keeps for connector `connector`;
// false when it lists none (or its list does not add up).
bool FindAttachPoint(DocumentReader& reader, int32_t end, int32_t connector, int16_t* point);
// The smart-line style of a stored connector style.
int32_t ConnectorStyle(int16_t stored);

// Converts every pending connector, in the order met. False when one fails:
// the import then fails, and no placeholder is left behind.
bool ConvertObjectLinks(DocumentReader& reader);

}  // namespace lm::legacydoc
