// The driver's heap: in huge pages, where the system gives them on request,
// and without fast bins.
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

// A document's load and export free small blocks by the hundred thousand
// between larger requests, and each larger request first merges every small
// block parked in the fast bins: the per-thread cache alone keeps the small
// blocks for reuse (the 20-page text export to PDF: 0.78 of the processor
// time over 100 pages with the fast bins off, alternated runs).
void UseNoFastBins();

}  // namespace lumaro
