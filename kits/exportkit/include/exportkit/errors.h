// The error stack of the current message, the heap functions that record
// running out of memory, growable memory blocks, and the list of patched
// words that puts host procedures back after an export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "shell/guard.h"

namespace lm::exportkit {

enum ErrorCode : uint32_t {
  kErrorNone = 0,
  kErrorNotSupported = 1,
  kErrorUnexpectedState = 2,
  kErrorCancelled = 3,
  kErrorUnknownMessage = 4,
  kErrorSystem = 5,
  kErrorUnknownOption = 6,
  kErrorBadOptionValue = 7,
  kErrorFileGeneral = 256,
  kErrorFileNotOpen = 257,
  kErrorFileCannotOpen = 258,
  kErrorFileCannotRead = 259,
  kErrorFileBadPosition = 260,
  kErrorFileEnd = 261,
  kErrorFileCannotWrite = 262,
  kErrorFileExists = 263,
  kErrorNoMemory = 512,
  kErrorNoSuite = 768,
  kErrorCannotExportPage = 4098,
  kErrorUnknown = 65535,
};

// Visible entries; later errors land in an overflow slot that is never shown.
inline constexpr uint16_t kMaxErrors = 8;
inline constexpr size_t kErrorTextSize = 256;

// --- error stack (module-wide)
void PushError(uint32_t code, const char* text = nullptr);
// Entry `index` from 1; 0 and a null text when there is no such entry.
uint32_t GetError(uint16_t index, const char** text = nullptr);
uint32_t GetLatestError(const char** text = nullptr);
uint16_t GetErrorCount();
int32_t ClearErrors();
// Nonzero nests one level of suppression, 0 takes one away.
void SuppressErrors(int32_t flag);
// Shows entry `index` in a message box of `style`; -1 when there is none.
int32_t ReportError(uint16_t index, uint32_t style);

// --- heap memory; a failure records kErrorNoMemory and answers null
void* HandleAlloc(size_t size);
void* HandleAllocFill(size_t size, uint8_t byte);
// Resizes *block (allocates when it is null); on failure *block is kept.
void* HandleRealloc(void** block, size_t size);
void HandleFree(void* block);

// A growable zero-filled block with a lock counter.
class MemBlock {
 public:
  explicit MemBlock(size_t size = 0);
  virtual ~MemBlock();
  MemBlock(const MemBlock&) = delete;
  MemBlock& operator=(const MemBlock&) = delete;

  // With keepLarger a larger block stays as it is.
  void* Resize(size_t newSize, bool keepLarger);
  void Free();
  void* Data() const { return data_; }
  size_t Size() const { return size_; }
  void* Lock();
  void Unlock();
  uint32_t lockCount() const { return lockCount_; }
  // Exchanges the two blocks' memory, sizes and lock counts.
  void Swap(MemBlock& other) {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(lockCount_, other.lockCount_);
  }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
  uint32_t lockCount_ = 0;
};

// Words patched for the length of an export: each entry remembers what the
// word held before, so that RestoreAll can put it back.
class RestoreList {
 public:
  static constexpr size_t kCapacity = 30;

  RestoreList() = default;
  ~RestoreList() { RestoreAll(); }
  RestoreList(const RestoreList&) = delete;
  RestoreList& operator=(const RestoreList&) = delete;

  // Stores the module's procedure `Proc` into the host's procedure slot
  // `*field`, behind the module's guard; false when the list is full.
  template <auto Proc, typename Slot>
  bool Hook(Slot* field) {
    return Set(field, static_cast<Slot>(Guarded<Proc>));
  }
  // The procedure that Hook<Proc> replaced; null when it replaced none.
  template <auto Proc>
  decltype(Proc) Replaced() const {
    return Previous(Guarded<Proc>);
  }
  // Puts every patched word back, also those that held 0 before.
  void RestoreAll();
  void Clear();
  size_t count() const { return count_; }

 private:
  // Stores `value` into the pointer-sized `*field`; false when the list is full.
  template <typename T>
  bool Set(T* field, T value) {
    static_assert(sizeof(T) == sizeof(uintptr_t));
    uintptr_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    return SetWord(field, raw);
  }
  bool SetWord(void* field, uintptr_t value);
  // What the first entry that stored `value` replaced; 0 when none did.
  uintptr_t LookUpPrevious(uintptr_t value) const;
  template <typename T>
  T Previous(T value) const {
    uintptr_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    raw = LookUpPrevious(raw);
    T result;
    std::memcpy(&result, &raw, sizeof result);
    return result;
  }

  struct Entry {
    void* address;
    uintptr_t value;
    uintptr_t previous;
  };
  size_t count_ = 0;
  Entry entries_[kCapacity]{};
};

}  // namespace lm::exportkit
