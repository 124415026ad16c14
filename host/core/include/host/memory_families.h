// The families of host memory behind the Memory theme. Each keeps its own
// registry of live allocations, so that an address, handle or list that is
// not live is recognised before anything is read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/memory.h"
#include "sdk/host_procs.h"

namespace lm {
// The opaque list types of the sdk are defined by the host.
struct ItemList {
  uint32_t itemSize = 0;
  uint32_t owner = 0;
  int32_t count = 0;
  std::vector<uint8_t> items;
};

struct HostListEntry {
  std::vector<uint8_t> key;
  std::unique_ptr<uint8_t[]> data;  // own allocation: it stays put while others change
  uint32_t size = 0;
};

struct HostList {
  uint32_t keySize = 0;
  uint32_t owner = 0;
  int32_t locks = 0;
  std::vector<HostListEntry> entries;
};
}  // namespace lm

namespace lm::host {

// Bytes written into blocks that are not asked to be zero-filled, so that a
// module relying on fresh memory being zero fails the same way every run.
inline constexpr uint8_t kFreshByte = 0xA5;

// The hidden header in front of every memory block and heap block. Its size
// keeps the data that follows it aligned for any type.
struct alignas(std::max_align_t) BlockHeader {
  uint64_t size;
  uint32_t flags;
  uint32_t owner;
  const char* file;  // interned by Memory; null until the module names it
  int32_t line;
  MemKind kind;
  uint32_t word;  // the 32-bit word records name the block by; 0 until asked
};
static_assert(sizeof(BlockHeader) % alignof(std::max_align_t) == 0);

class MemBlocks {
 public:
  explicit MemBlocks(Memory& memory) : memory_(memory) {}
  ~MemBlocks();
  MemBlocks(const MemBlocks&) = delete;
  MemBlocks& operator=(const MemBlocks&) = delete;

  // The block's data address, or null (and -108) when the limit is reached.
  void* Allocate(MemKind kind, uint64_t size, uint32_t flags);
  // Moves the block to a new address of the new size; false (block untouched)
  // when the limit is reached.
  bool Resize(void*& data, uint64_t size);
  void Free(void* data);
  // The block counts as `owner`'s from now on.
  void Reassign(void* data, uint32_t owner);
  // The header of a live block of that kind; null for anything else.
  BlockHeader* Find(const void* data, MemKind kind) const;
  // The word that names a live memory block in records whose fields are 32
  // bits wide (made on first asking; it follows the block when it moves);
  // 0 for anything that is not a live memory block.
  uint32_t WordOf(const void* data);
  // The live memory block a word names; null for 0 and for a freed block's.
  void* BlockOfWord(uint32_t word) const;
  // How many times words were looked up, so that the host can tell whether a
  // tool read the block a record named.
  uint64_t wordLookUps() const { return wordLookUps_; }
  void AppendLive(uint32_t owner, std::vector<LiveAllocation>& out) const;

 private:
  Memory& memory_;
  std::unordered_map<const void*, BlockHeader*> live_;
  std::unordered_map<uint32_t, void*> worded_;
  uint32_t lastWord_ = 0;
  mutable uint64_t wordLookUps_ = 0;
};

struct HandleRecord {
  void* data = nullptr;  // first member: the handle is its address
  uint64_t size = 0;
  uint32_t flags = 0;
  uint32_t owner = 0;
  int32_t locks = 0;
};

class MemHandles {
 public:
  explicit MemHandles(Memory& memory) : memory_(memory) {}
  ~MemHandles();
  MemHandles(const MemHandles&) = delete;
  MemHandles& operator=(const MemHandles&) = delete;

  HostHandle New(uint64_t size, uint32_t flags);
  // The record of a live handle; null for anything else.
  HandleRecord* Find(HostHandle handle) const;
  int16_t Resize(HandleRecord& record, uint64_t size);
  void Free(HostHandle handle);
  void AppendLive(uint32_t owner, std::vector<LiveAllocation>& out) const;

 private:
  Memory& memory_;
  std::unordered_map<HostHandle, std::unique_ptr<HandleRecord>> live_;
};

class MemLists {
 public:
  explicit MemLists(Memory& memory) : memory_(memory) {}
  ~MemLists();
  MemLists(const MemLists&) = delete;
  MemLists& operator=(const MemLists&) = delete;

  ItemList* NewItemList(uint32_t itemSize, uint32_t initialCount);
  ItemList* FindItemList(const ItemList* list) const;
  void Dispose(ItemList* list);
  // Grows or shrinks the list's storage to `count` items, accounted.
  bool SetItemCount(ItemList& list, int32_t count);

  HostList* NewHostList(uint32_t keySize, uint32_t initialCount);
  HostList* FindHostList(const HostList* list) const;
  void Dispose(HostList* list);
  bool SetEntrySize(HostList& list, HostListEntry& entry, uint32_t size);
  bool AddEntry(HostList& list, const void* key);

  void AppendLive(uint32_t owner, std::vector<LiveAllocation>& out) const;

 private:
  static uint64_t Bytes(const HostList& list);

  Memory& memory_;
  std::unordered_map<const ItemList*, std::unique_ptr<ItemList>> itemLists_;
  std::unordered_map<const HostList*, std::unique_ptr<HostList>> hostLists_;
};

// Each file of the theme stores its operations into the table.
void InstallBlockProcs(HostProcs& procs);
void InstallByteProcs(HostProcs& procs);
void InstallHandleProcs(HostProcs& procs);
void InstallListProcs(HostProcs& procs);

// The live host's memory; the operations reach their state through it.
Memory& CurrentMemory();

}  // namespace lm::host
