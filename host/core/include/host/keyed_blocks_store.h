// Stores of keyed blocks: the blocks of one family (preferences, window
// states, or the blocks of one document), keyed by (tool code, id) and reached
// through 32-bit ids.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/byte_order.h"
#include "sdk/procs/keyed_blocks_types.h"

namespace lm::host {

// Thrown when stored bytes of a block store are not in its format.
class BlockStoreFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fresh positive id for a block or a slot, 0 when none is left; ids are
// never reused while the program runs, so a stale one never reaches another
// block.
int32_t NewKeyedId();

struct KeyedBlock {
  uint32_t code = 0;
  int32_t id = 0;
  int32_t handle = 0;
  int32_t locks = 0;
  std::vector<uint8_t> bytes;
};

class BlockStore {
 public:
  // Blocks larger than this are refused (as out of memory).
  static constexpr int32_t kMaxBlockSize = 256 << 20;

  BlockStore() = default;
  BlockStore(BlockStore&&) = default;
  BlockStore& operator=(BlockStore&&) = default;

  // The handle of the key's block when `size` is its size or kAnyPrefBlockSize; else 0.
  int32_t Find(uint32_t code, int32_t id, int32_t size = kAnyPrefBlockSize) const;
  // A new empty block for the key (0 when no id is left); an existing one is
  // replaced and its handle stops working.
  int32_t Create(uint32_t code, int32_t id);
  KeyedBlock* Get(int32_t handle);
  const KeyedBlock* Get(int32_t handle) const;
  // New bytes are zero; the kept ones keep their values. A locked block never
  // moves, so it cannot grow past the room it has. False when refused.
  bool Resize(int32_t handle, int32_t size);
  // The block's bytes; null for an unknown handle or an empty block.
  void* Data(int32_t handle);
  void* Lock(int32_t handle);
  void Unlock(int32_t handle);
  void Delete(int32_t handle);

  size_t size() const { return blocks_.size(); }
  const std::map<std::pair<uint32_t, int32_t>, KeyedBlock>& blocks() const { return blocks_; }

  // The stored form (see keyed_blocks_store.cpp). Handles and locks are not
  // stored: a loaded block gets a new handle.
  // Blocks whose key `except` holds are left out.
  void Write(ByteWriter& out, const BlockStore* except = nullptr) const;
  // Throws BlockStoreFormatError (or ShortRecordError) on bytes not in the format.
  static BlockStore Read(ByteReader& in);

 private:
  std::map<std::pair<uint32_t, int32_t>, KeyedBlock> blocks_;
  std::unordered_map<int32_t, std::pair<uint32_t, int32_t>> keys_;
};

// The keyed data one document keeps: its document blocks, saved with it, and
// the document's values of the shared slots, which live only for the session.
class DocumentBlocks {
 public:
  DocumentBlocks() = default;
  DocumentBlocks(DocumentBlocks&&) = default;
  DocumentBlocks& operator=(DocumentBlocks&&) = default;

  BlockStore& blocks() { return blocks_; }
  const BlockStore& blocks() const { return blocks_; }

  void* SlotValue(SharedSlot slot) const;
  void SetSlotValue(SharedSlot slot, void* value);
  // The document's data block of the slot, made from `initial` (zeros when
  // null) the first time it is asked for.
  void* SlotData(SharedSlot slot, int32_t size, const std::vector<uint8_t>& initial);
  void LockSlotData(SharedSlot slot);
  void ReleaseSlotData(SharedSlot slot);
  int32_t SlotDataLocks(SharedSlot slot) const;

  // The document blocks as bytes for the document file, and back. Deserialize
  // throws BlockStoreFormatError on bytes that are not such a record.
  std::vector<uint8_t> Serialize() const;
  static DocumentBlocks Deserialize(std::span<const uint8_t> bytes);

 private:
  struct SlotDataBlock {
    std::vector<uint8_t> bytes;
    int32_t locks = 0;
  };
  BlockStore blocks_;
  std::unordered_map<SharedSlot, void*> slotValues_;
  std::unordered_map<SharedSlot, SlotDataBlock> slotData_;
};

}  // namespace lm::host
