// Block stores and their stored form.
//
// Every number is little-endian, written field by field:
//
//   block store    u32 count, then `count` blocks in (code, id) order
//   block          u32 code, i32 id, u32 size, `size` bytes as the block holds them
//
//   document blocks (DocumentBlocks::Serialize)
//                  "LMDB", u16 format 1, u16 0, block store
//
// Block bytes are opaque: they are kept and written exactly as modules left
// them. Readers check every count and size against the bytes that remain and
// refuse a key that appears twice and bytes left after the record.
#include "host/keyed_blocks_store.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

namespace lm::host {
namespace {

constexpr uint8_t kDocumentMagic[4] = {'L', 'M', 'D', 'B'};
constexpr uint16_t kDocumentFormat = 1;
constexpr size_t kStoredBlockHead = 12;  // code, id, size

std::atomic<int32_t> gNextId{0};

}  // namespace

int32_t NewKeyedId() {
  int32_t last = gNextId.load();
  do {
    if (last == std::numeric_limits<int32_t>::max()) return 0;
  } while (!gNextId.compare_exchange_weak(last, last + 1));
  return last + 1;
}

int32_t BlockStore::Find(uint32_t code, int32_t id, int32_t size) const {
  const auto it = blocks_.find({code, id});
  if (it == blocks_.end()) return 0;
  if (size != kAnyPrefBlockSize && (size < 0 || size_t(size) != it->second.bytes.size())) return 0;
  return it->second.handle;
}

int32_t BlockStore::Create(uint32_t code, int32_t id) {
  const int32_t handle = NewKeyedId();
  if (handle == 0) return 0;
  auto [it, inserted] = blocks_.try_emplace({code, id});
  if (!inserted) keys_.erase(it->second.handle);
  it->second = KeyedBlock{code, id, handle, 0, {}};
  keys_[handle] = {code, id};
  return handle;
}

KeyedBlock* BlockStore::Get(int32_t handle) {
  const auto key = keys_.find(handle);
  return key == keys_.end() ? nullptr : &blocks_.at(key->second);
}

const KeyedBlock* BlockStore::Get(int32_t handle) const { return const_cast<BlockStore*>(this)->Get(handle); }

bool BlockStore::Resize(int32_t handle, int32_t size) {
  KeyedBlock* block = Get(handle);
  if (block == nullptr || size < 0 || size > kMaxBlockSize) return false;
  if (block->locks > 0 && size_t(size) > block->bytes.capacity()) return false;
  try {
    block->bytes.resize(size_t(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void* BlockStore::Data(int32_t handle) {
  KeyedBlock* block = Get(handle);
  return block == nullptr || block->bytes.empty() ? nullptr : block->bytes.data();
}

void* BlockStore::Lock(int32_t handle) {
  KeyedBlock* block = Get(handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return Data(handle);
}

void BlockStore::Unlock(int32_t handle) {
  // Callers unlock even when the lock failed; an unlock without a lock is ignored.
  KeyedBlock* block = Get(handle);
  if (block != nullptr && block->locks > 0) --block->locks;
}

void BlockStore::Delete(int32_t handle) {
  const auto key = keys_.find(handle);
  if (key == keys_.end()) return;
  blocks_.erase(key->second);
  keys_.erase(key);
}

void BlockStore::Write(ByteWriter& out, const BlockStore* except) const {
  const auto left = [except](const std::pair<uint32_t, int32_t>& key) {
    return except != nullptr && except->blocks_.contains(key);
  };
  out.U32(uint32_t(std::ranges::count_if(blocks_, [&](const auto& entry) { return !left(entry.first); })));
  for (const auto& [key, block] : blocks_) {
    if (left(key)) continue;
    out.U32(block.code).I32(block.id).U32(uint32_t(block.bytes.size()));
    out.Bytes(block.bytes.data(), block.bytes.size());
  }
}

BlockStore BlockStore::Read(ByteReader& in) {
  BlockStore store;
  const uint32_t count = in.U32();
  if (count > in.remaining() / kStoredBlockHead) throw BlockStoreFormatError("block count larger than the record");
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t code = in.U32();
    const int32_t id = in.I32();
    const uint32_t size = in.U32();
    if (size > in.remaining() || size > uint32_t(kMaxBlockSize)) {
      throw BlockStoreFormatError("block size larger than the record");
    }
    if (store.Find(code, id) != 0) throw BlockStoreFormatError("a block key appears twice");
    const int32_t handle = store.Create(code, id);
    if (handle == 0) throw BlockStoreFormatError("no block ids left");
    const auto bytes = in.Span(size);
    store.Get(handle)->bytes.assign(bytes.begin(), bytes.end());
  }
  return store;
}

void* DocumentBlocks::SlotValue(SharedSlot slot) const {
  const auto it = slotValues_.find(slot);
  return it == slotValues_.end() ? nullptr : it->second;
}

void DocumentBlocks::SetSlotValue(SharedSlot slot, void* value) { slotValues_[slot] = value; }

void* DocumentBlocks::SlotData(SharedSlot slot, int32_t size, const std::vector<uint8_t>& initial) {
  if (size <= 0) return nullptr;
  auto [it, made] = slotData_.try_emplace(slot);
  if (made) {
    it->second.bytes.assign(size_t(size), 0);
    std::copy_n(initial.begin(), std::min(initial.size(), size_t(size)), it->second.bytes.begin());
  }
  return it->second.bytes.data();
}

void DocumentBlocks::LockSlotData(SharedSlot slot) {
  const auto it = slotData_.find(slot);
  if (it != slotData_.end()) ++it->second.locks;
}

void DocumentBlocks::ReleaseSlotData(SharedSlot slot) {
  const auto it = slotData_.find(slot);
  if (it != slotData_.end() && it->second.locks > 0) --it->second.locks;
}

int32_t DocumentBlocks::SlotDataLocks(SharedSlot slot) const {
  const auto it = slotData_.find(slot);
  return it == slotData_.end() ? 0 : it->second.locks;
}

std::vector<uint8_t> DocumentBlocks::Serialize() const {
  ByteWriter out;
  out.Bytes(kDocumentMagic, sizeof kDocumentMagic).U16(kDocumentFormat).U16(0);
  blocks_.Write(out);
  return out.Take();
}

DocumentBlocks DocumentBlocks::Deserialize(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  DocumentBlocks document;
  try {
    uint8_t magic[4];
    in.Bytes(magic, sizeof magic);
    if (!std::equal(std::begin(magic), std::end(magic), std::begin(kDocumentMagic))) {
      throw BlockStoreFormatError("not a document block record");
    }
    if (const uint16_t format = in.U16(); format != kDocumentFormat) {
      throw BlockStoreFormatError("document block record of unknown format " + std::to_string(format));
    }
    in.Skip(2);
    document.blocks_ = BlockStore::Read(in);
  } catch (const ShortRecordError&) {
    throw BlockStoreFormatError("document block record is cut short");
  }
  if (in.remaining() != 0) throw BlockStoreFormatError("bytes after the document block record");
  return document;
}

}  // namespace lm::host
