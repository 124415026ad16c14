// The text-flow links of the text objects an import made.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm {
struct TextRecord;
}

namespace lm::legacydoc {

class DocumentReader;

// The text object of text record `number` named by the link of record
// `own`: the one made for it already, else an object made now that its
// record becomes when converted. 0 for no frame (number 0) and, with the
// unrecognised-data warning, for a number naming itself or no text record.
ObjectRef LinkedTextFrame(DocumentReader& reader, int32_t own, int32_t number);
// The object record `number` is to become: the one made ahead for it or a new one.
ObjectRef TextFrameOf(int32_t number);
// Notes whether record `number` became `object` (on failure the object is gone).
void NoteTextFrame(int32_t number, ObjectRef object, bool made);
// Gives the text in edit (`record`, of `object`) a frame link naming its neighbours.
bool GiveFrameLink(TextRecord* record, ObjectRef object, ObjectRef previous, ObjectRef next);
// Disposes of the frames made ahead whose records never became texts and
// takes them out of the links naming them.
void DropUnmadeFrames();

// Links the chain of every text object the import noted as starting one
// (ImportState::textLinks); false when an attachment could not be made.
// The document's current layer is current again afterwards.
bool LinkTextFrames();

}  // namespace lm::legacydoc
