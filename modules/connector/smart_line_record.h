// The smart line's private data: finding it on an object, the kind
// parameter, the bounds and the byte-order turn of a stored record.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/smart_line_records.h"

namespace lm::connector {

// A smart line: a plug-in object of the connector that carries its record.
bool IsSmartLine(ObjectRef object);
// The line's record in place, or null when the object is not a smart line.
SmartLineRecord* LineRecord(ObjectRef object);

// The parameter of the kind for the record's current points.
int32_t ComputeKindParameter(const SmartLineRecord& line);

// The rectangle of the two points, one unit high or wide at least, into the
// record and the object's bounds.
void UpdateLineBounds(ObjectRef line);
// True while UpdateLineBounds hands the bounds to the host.
bool SettingLineBounds();

// Turns a record written in the other byte order; the kind decides how the
// parameter is turned once it reads in this order.
void SwapSmartLineRecord(SmartLineRecord& line);

// The line's kind and its rigid or elastic ties.
bool IsRigidKind(int32_t kind);

}  // namespace lm::connector
