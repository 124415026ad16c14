// The driver's heap in huge pages, where the system gives them on request.
#pragma once

namespace lumaro {

// A large document or picture fills hundreds of megabytes of fresh heap, and
// every 4 KiB page of it costs a fault: a 2 MiB page costs one where 512 did.
// Where transparent huge pages come only on request ("madvise", Debian's
// default), the heap is made to grow now by a gigabyte of address space,
// which is asked to be backed by huge pages, and to keep what it grew:
// blocks up to 64 MiB come from it and it is not trimmed.
// Nothing changes where huge pages come always, never, or not at all.
void UseHugePageHeap();

}  // namespace lumaro
