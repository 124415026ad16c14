// Byte order of a linked instance written on a machine of the other order:
// its stream as a block before it is read, or its data once read.
#pragma once

#include "sdk/sdk.h"

namespace lm::macros {

// Turns the stream in place, touching nothing past its size; 1 when the
// block was taken (the host then reads it as this machine's), 0 for a block
// too short to tell its form.
int32_t SwapMacroObjectStream(ObjectSwapBlockRecord& record);
// Turns the instance's data as the host keeps it; 1.
int32_t SwapMacroObjectRecord(ObjectRef object);

}  // namespace lm::macros
