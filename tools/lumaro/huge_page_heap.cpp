#include "huge_page_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace lumaro {

void UseHugePageHeap() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  if (!std::getline(mode, modes) || modes.find("[madvise]") == std::string::npos) return;
  constexpr int kReserve = 1 << 30, kLargestFromHeap = 64 << 20, kLaterGrowth = 64 << 20;
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  if (mallopt(M_MMAP_THRESHOLD, kLargestFromHeap) == 0 || mallopt(M_TOP_PAD, kReserve) == 0) return;
  // A block larger than what is left of the heap makes it grow now, by the
  // reserve; what it grew lies from the block to the heap's end. Where the
  // system refuses so much, the block comes from elsewhere or not at all.
  void* block = std::malloc(kHugePage);
  mallopt(M_TOP_PAD, kLaterGrowth);
  if (block == nullptr) return;
  // The heap keeps what it grew (it is not trimmed), so that it stays marked.
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  const uintptr_t start = (uintptr_t(block) + kHugePage - 1) & ~(kHugePage - 1);
  std::free(block);
  const uintptr_t end = uintptr_t(::sbrk(0)) & ~(kHugePage - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void UseNoFastBins() { mallopt(M_MXFAST, 0); }

}  // namespace lumaro
