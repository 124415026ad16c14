// Storage of the SWF library. Every object, list and byte buffer comes from
// one pair of hooks so that the module that compiles the library in can put
// it on the host's tracked heap; the default is the C heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace lm::swf {

using SwfAllocHook = void* (*)(uint32_t size);
using SwfFreeHook = void (*)(void* block);

// Installs the allocation pair; null restores the C heap.
void SwfSetMemoryHooks(SwfAllocHook alloc, SwfFreeHook free);
// A size of 0 is taken as 1. Null when the hook refuses the block.
void* SwfAlloc(uint32_t size);
void SwfFree(void* block);
// Number of refused allocations since load; a writer compares it before and
// after building a movie to know that something was dropped.
uint32_t SwfAllocFailures();
// Counts a tag that could not be built (a failed compression, a refused
// input) with the refused allocations, so the movie that holds it fails.
void SwfRecordFailure();
// zlib's allocation pair on the same hooks.
void* SwfZlibAlloc(void* opaque, unsigned items, unsigned size);
void SwfZlibFree(void* opaque, void* block);

// Assertions of the library: they never change what is written.
inline void SwfDiagnostic(bool /*condition*/) {}

// Root of every library object. A failed allocation skips the constructor and
// the new-expression yields null, which every container ignores.
class SwfObject {
 public:
  SwfObject() = default;
  SwfObject(const SwfObject&) = delete;
  SwfObject& operator=(const SwfObject&) = delete;
  virtual ~SwfObject() = default;

  static void* operator new(std::size_t size) noexcept { return SwfAlloc(static_cast<uint32_t>(size)); }
  static void operator delete(void* block) noexcept { SwfFree(block); }
};

// An ordered list of owned objects, deleted with the list in insertion order.
template <class T>
class SwfList {
 public:
  SwfList() = default;
  SwfList(const SwfList&) = delete;
  SwfList& operator=(const SwfList&) = delete;
  ~SwfList() { Clear(); }

  // Takes ownership. A null item is ignored; when the list cannot grow the
  // item is deleted and the list marked incomplete.
  bool Add(T* item) {
    if (item == nullptr) {
      incomplete_ = true;
      return false;
    }
    if (count_ == capacity_ && !Grow()) {
      delete item;
      incomplete_ = true;
      return false;
    }
    items_[count_++] = item;
    return true;
  }
  void Clear() {
    for (uint32_t i = 0; i < count_; ++i) delete items_[i];
    SwfFree(items_);
    items_ = nullptr;
    count_ = capacity_ = 0;
  }
  uint32_t Count() const { return count_; }
  T* At(uint32_t index) const { return items_[index]; }
  T* const* begin() const { return items_; }
  T* const* end() const { return items_ + count_; }
  // Set when an item was lost to a failed allocation.
  bool Incomplete() const { return incomplete_; }

 private:
  bool Grow() {
    uint32_t capacity = capacity_ == 0 ? 8 : capacity_ * 2;
    auto* items = static_cast<T**>(SwfAlloc(capacity * static_cast<uint32_t>(sizeof(T*))));
    if (items == nullptr) return false;
    for (uint32_t i = 0; i < count_; ++i) items[i] = items_[i];
    SwfFree(items_);
    items_ = items;
    capacity_ = capacity;
    return true;
  }

  T** items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  bool incomplete_ = false;
};

}  // namespace lm::swf
