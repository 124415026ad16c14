// A linked instance in the host's object streams: written with its macro's
// record and picture, so that a document or the clipboard carries the macro
// along; read back in the current form and the two older ones.
#pragma once

#include "sdk/sdk.h"

namespace lm::macros {

// 1 when written, 0 when there is nothing to write.
int32_t WriteMacroObject(ObjectWriteRecord& record);
// Nonzero when the instance was set up from the stream.
int32_t ReadMacroObject(ObjectReadRecord& record);

}  // namespace lm::macros
