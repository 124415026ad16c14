// Memory blocks and heap blocks: the value is the data address, with a hidden
// header in front of it. Resizing always moves the block, so that a module
// keeping a pointer across a resize reads freed memory under the sanitizer.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/memory_families.h"
#include "platform/memory.h"

namespace lm::host {
namespace {

constexpr char kHostFile[] = "host memory";

uint8_t* DataOf(BlockHeader* header) { return reinterpret_cast<uint8_t*>(header + 1); }

void FillFresh(uint8_t* bytes, uint64_t count, uint32_t flags) {
  std::memset(bytes, (flags & kMemFlagZeroed) ? 0 : kFreshByte, count);
}

// A block of the given kind, or null after reporting `operation`'s misuse.
// Null itself is not misuse: it is "no block".
BlockHeader* Expect(const void* data, MemKind kind, const char* operation) {
  if (data == nullptr) return nullptr;
  Memory& memory = CurrentMemory();
  BlockHeader* header = memory.blocks().Find(data, kind);
  if (header == nullptr) memory.ReportAssertFailure(std::string(operation) + ": not a live block", kHostFile, 0);
  return header;
}

int16_t NewMemBlock(MemBlock* block, uint32_t size) {
  Memory& memory = CurrentMemory();
  if (block == nullptr) {
    memory.ReportAssertFailure("NewMemBlock: no variable for the block", kHostFile, 0);
    memory.SetLastError(kMemErrorNotABlock);
    return kMemErrorNotABlock;
  }
  *block = memory.blocks().Allocate(MemKind::Block, size, kMemFlagPlain);
  return memory.lastError();
}

MemBlock AllocMemBlock(uint32_t size, uint32_t flags) {
  return CurrentMemory().blocks().Allocate(MemKind::Block, size, flags);
}

void FreeMemBlock(MemBlock block) {
  if (Expect(block, MemKind::Block, "FreeMemBlock")) CurrentMemory().blocks().Free(block);
}

int16_t ResizeMemBlock(MemBlock* block, uint32_t size) {
  Memory& memory = CurrentMemory();
  if (block == nullptr || *block == nullptr) {
    memory.ReportAssertFailure("ResizeMemBlock: no block", kHostFile, 0);
  }
  if (block == nullptr || Expect(*block, MemKind::Block, "ResizeMemBlock") == nullptr) {
    memory.SetLastError(kMemErrorNotABlock);
    return kMemErrorNotABlock;
  }
  memory.blocks().Resize(*block, size);
  return memory.lastError();
}

void KeepBlock(MemBlock block, int32_t keep) {
  Memory& memory = CurrentMemory();
  if (Expect(block, MemKind::Block, "KeepBlock")) {
    memory.blocks().Reassign(block, keep != 0 ? Memory::kHostOwner : memory.CurrentOwner());
  }
}

uint32_t GetBlockSize(MemBlock block) {
  const BlockHeader* header = Expect(block, MemKind::Block, "GetBlockSize");
  return header ? uint32_t(header->size) : 0;
}

// Notes the caller's source file and line in the block it has just made.
int16_t CheckAllocResult(int16_t status, int32_t /*kind*/, MemBlock* block, int32_t /*count*/, int32_t line,
                         const char* file) {
  if (status != kMemNoError || block == nullptr) return status;
  if (BlockHeader* header = Expect(*block, MemKind::Block, "CheckAllocResult")) {
    header->file = CurrentMemory().Intern(file);
    header->line = line;
  }
  return status;
}

// Blocks never move unless resized, so locking is the identity; the check
// catches a module locking something that is not a block.
void* LockHandleTracked(MemBlock block, int32_t /*lock*/, int32_t /*reserved1*/, int32_t /*reserved2*/,
                        int32_t /*line*/, const char* /*file*/) {
  Expect(block, MemKind::Block, "LockHandleTracked");
  return block;
}

void* AllocHeapBlock(uint32_t size) { return CurrentMemory().blocks().Allocate(MemKind::HeapBlock, size, 0); }

void* AllocZeroedHeapBlock(uint32_t size) {
  return CurrentMemory().blocks().Allocate(MemKind::HeapBlock, size, kMemFlagZeroed);
}

void FreeHeapBlock(void* block) {
  if (Expect(block, MemKind::HeapBlock, "FreeHeapBlock")) CurrentMemory().blocks().Free(block);
}

// Private heaps belong to the platform layer; the host only hands their blocks
// out, so that a module's heap allocations fail where its other ones would.
void* AllocOnHeap(void* heap, uint32_t flags, uint32_t size) {
  Memory& memory = CurrentMemory();
  if (memory.liveBytes() + size > memory.limit()) {
    memory.SetLastError(kMemErrorOutOfMemory);
    return nullptr;
  }
  void* block = platform::HeapAlloc(heap, flags, size);
  if (block == nullptr) memory.SetLastError(kMemErrorOutOfMemory);
  return block;
}

int32_t FreeOnHeap(void* heap, uint32_t flags, void* block) { return platform::HeapFree(heap, flags, block) ? 1 : 0; }

// Nothing is cached that could be given back: blocks are freed when freed.
uint32_t CompactMemory() { return 0; }

}  // namespace

void InstallBlockProcs(HostProcs& procs) {
  procs.NewMemBlock = &NewMemBlock;
  procs.AllocMemBlock = &AllocMemBlock;
  procs.FreeMemBlock = &FreeMemBlock;
  procs.ResizeMemBlock = &ResizeMemBlock;
  procs.GetBlockSize = &GetBlockSize;
  procs.KeepBlock = &KeepBlock;
  procs.CheckAllocResult = &CheckAllocResult;
  procs.LockHandleTracked = &LockHandleTracked;
  procs.AllocHeapBlock = &AllocHeapBlock;
  procs.AllocZeroedHeapBlock = &AllocZeroedHeapBlock;
  procs.FreeHeapBlock = &FreeHeapBlock;
  procs.AllocOnHeap = &AllocOnHeap;
  procs.FreeOnHeap = &FreeOnHeap;
  procs.CompactMemory = &CompactMemory;
}

MemBlocks::~MemBlocks() {
  while (!live_.empty()) Free(const_cast<void*>(live_.begin()->first));
}

void* MemBlocks::Allocate(MemKind kind, uint64_t size, uint32_t flags) {
  const uint32_t owner = memory_.CurrentOwner();
  if (!memory_.Charge(owner, kind, size)) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (header == nullptr) {
    memory_.Release(owner, kind, size);
    memory_.SetLastError(kMemErrorOutOfMemory);
    return nullptr;
  }
  *header = BlockHeader{size, flags, owner, nullptr, 0, kind, 0};
  FillFresh(DataOf(header), size, flags);
  live_.emplace(DataOf(header), header);
  return DataOf(header);
}

bool MemBlocks::Resize(void*& data, uint64_t size) {
  BlockHeader* old = live_.at(data);
  if (!memory_.Resize(old->owner, old->size, size)) return false;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (header == nullptr) {
    memory_.Resize(old->owner, size, old->size);
    memory_.SetLastError(kMemErrorOutOfMemory);
    return false;
  }
  *header = *old;
  header->size = size;
  const uint64_t kept = std::min(old->size, size);
  std::memcpy(DataOf(header), DataOf(old), kept);
  FillFresh(DataOf(header) + kept, size - kept, old->flags);
  live_.erase(data);
  std::free(old);
  data = DataOf(header);
  live_.emplace(data, header);
  if (header->word != 0) worded_[header->word] = data;
  return true;
}

void MemBlocks::Free(void* data) {
  auto it = live_.find(data);
  BlockHeader* header = it->second;
  live_.erase(it);
  if (header->word != 0) worded_.erase(header->word);
  memory_.Release(header->owner, header->kind, header->size);
  std::free(header);
}

void MemBlocks::Reassign(void* data, uint32_t owner) {
  BlockHeader* header = live_.at(data);
  if (header->owner == owner) return;
  // Released first, the charge cannot pass the limit.
  memory_.Release(header->owner, header->kind, header->size);
  memory_.Charge(owner, header->kind, header->size);
  header->owner = owner;
}

BlockHeader* MemBlocks::Find(const void* data, MemKind kind) const {
  auto it = live_.find(data);
  return it != live_.end() && it->second->kind == kind ? it->second : nullptr;
}

uint32_t MemBlocks::WordOf(const void* data) {
  BlockHeader* header = Find(data, MemKind::Block);
  if (header == nullptr) return 0;
  if (header->word == 0) {
    // Words are not used again within a session, so a stale word names nothing.
    do {
      ++lastWord_;
    } while (lastWord_ == 0 || worded_.contains(lastWord_));
    header->word = lastWord_;
    worded_.emplace(header->word, DataOf(header));
  }
  return header->word;
}

void* MemBlocks::BlockOfWord(uint32_t word) const {
  ++wordLookUps_;
  auto it = worded_.find(word);
  return it != worded_.end() ? it->second : nullptr;
}

void MemBlocks::AppendLive(uint32_t owner, std::vector<LiveAllocation>& out) const {
  for (const auto& [data, header] : live_) {
    if (header->owner != owner) continue;
    out.push_back({header->kind, owner, header->size, header->file ? header->file : "", header->line});
  }
}

}  // namespace lm::host
