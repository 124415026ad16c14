// The smart line's answers as a plug-in object: its stored form written and
// read back, turned in byte order, named, and drawn as its line.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::connector {

// The stored form is the record itself, nothing else.
int32_t WriteSmartLine(ObjectWriteRecord& record);
int32_t ReadSmartLine(ObjectReadRecord& record);
int32_t SwapSmartLineBlock(ObjectSwapBlockRecord& record);
int32_t NameSmartLineKind(ObjectKindNameRecord& record);

// A line draws from its start to its end; an Invisible one draws nothing.
int32_t DrawSmartLine(const ObjectDrawRecord& record);
// A stored record drawn into a rectangle, its points placed at the
// rectangle's corners as they lay in its bounds; 0 when it cannot be read.
int32_t DrawSmartLineStream(ObjectStreamDrawRecord& record);

}  // namespace lm::connector
