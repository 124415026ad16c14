// Types that appear in the signatures of host operations.
#pragma once

#include <cstdint>

namespace lm {

struct SuiteBroker;
struct Listener;
struct ProcRecord;
struct Matrix;
struct SwapTemplateEntry;

// A memory block's value is the address of its data.
using MemBlock = void*;
// A relocatable host handle (NewHostHandle / LockHandle family).
using HostHandle = void**;

// A listener's handler: (listener, message code, message data) -> result.
using ListenerProc = int32_t (*)(Listener* listener, uint32_t code, void* data);
// A deferred task's procedure, called once with its copied data.
using DeferredTaskProc = void (*)(void* data, uint32_t size);

}  // namespace lm
