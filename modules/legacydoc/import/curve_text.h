// Curve text: a record naming a text record and a path record, both made
// host objects and handed to the curve-text module, which binds them into
// its own object.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;
class RecordConverter;

inline constexpr uint32_t kCodeCurveText = FourCC("LmTe");

// The curve-text object in *made (not placed): 0, the host's failure, or no
// object with the unrecognised-data warning (no text or path record, one
// that does not convert, a module that cannot bind them). A missing module
// is reported once and its records dropped with the warning.
int32_t ConvertCurveText(RecordConverter& converter, DocumentReader& reader, const ObjectRecord& record,
                         ObjectRef* made);

}  // namespace lm::legacydoc
