// The envelope record of an enveloped object read whole and written back
// with another shape mesh, for the edit mode and its undo steps.
#pragma once

#include <optional>
#include <vector>

#include "sdk/envelope_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::envelope {

struct EnvelopeRecordCopy {
  EnvelopeDataHeader header;
  std::vector<FixedPoint> base, shape;
};

// The object's record, or nothing when it carries none that reads.
std::optional<EnvelopeRecordCopy> ReadEnvelopeRecord(ObjectRef object);
// Attaches the record in place of the object's one and has it redrawn. The
// host keeps the former record for Undo unless `hostUndo` is false: the
// edits of the mesh are undone by steps of their own.
void WriteEnvelopeRecord(ObjectRef object, const EnvelopeRecordCopy& record, bool hostUndo = true);

}  // namespace lm::envelope
