#pragma once

#include "sdk/object_dump.h"

namespace lm::pathglyph {

// Prints the object's record, its style elements and its characters
// through the host's printing procedures.
void DumpCurveTextRecord(const ObjectDumpPrinter& printer);

}  // namespace lm::pathglyph
