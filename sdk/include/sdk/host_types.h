// Types that appear in the signatures of host operations.
#pragma once

#include <cstdint>

namespace lm {

struct SuiteBroker;
struct ProcRecord;
// A listener is one kind of proc record: every proc-record operation takes it.
using Listener = ProcRecord;
struct Matrix;
struct SwapTemplateEntry;

// A memory block's value is the address of its data.
using MemBlock = void*;
// A relocatable host handle (NewHostHandle / LockHandle family).
using HostHandle = void**;

}  // namespace lm
