// Objects that carry drawings of other programs rather than shapes: an
// object in the host's own flattened form (kind 18), made again in the
// record's frame, and a Windows metafile (kind 19), played into a drawing
// capture whose shapes become the object (several of them a group).
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

// The record's object in *made (not placed): 0, the host's failure, or no
// object with the unrecognised-data warning (a Macintosh metafile record
// among them: the host keeps no placeholder of no owner).
int32_t ConvertEmbeddedObject(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef* made);
int32_t ConvertMetafileObject(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef* made);

}  // namespace lm::legacydoc
