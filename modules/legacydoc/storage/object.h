// The root of the storage and stream class library: every object of the
// library lives on one private heap of the module, made on the first
// allocation and destroyed with the last block, and carries an identifier
// from a module-wide counter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/records.h"

namespace lm::legacydoc {

// Statuses of the library (16-bit signed).
inline constexpr int16_t kStatusOk = 0;
inline constexpr int16_t kStatusRefused = -1;  // refused, or a malformed stream
inline constexpr int16_t kStatusDiskFull = -34;
inline constexpr int16_t kStatusEndOfData = -39;
inline constexpr int16_t kStatusOutOfMemory = -108;

class LM_EXPORT CObject {
 public:
  CObject();
  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  // Releases the object itself (its destructor runs, so nothing it owns is
  // lost). Classes that own a block override it to give the block back.
  virtual void Dispose();
  // A hook for subclasses: 1, nothing done.
  virtual int16_t Copy(CObject* other);
  // Stores both ids and answers the first. Classes with member containers
  // hand the first unchanged and the second plus a fixed addend to each.
  virtual int32_t SetBaseClassMemId(int32_t baseClassMemId, int32_t memId);
  virtual int32_t GetCIdentifier();
  virtual void SetCIdentifier(int32_t identifier);

  // The class-wide allocation of the library: null when the heap cannot be
  // made or the host refuses the block, so `new` answers null.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // The private heap (null while none exists) and its live blocks.
  static void* hHeap;
  static int32_t numAllocsInHeap;

 protected:
  int32_t baseClassMemId_;  // not set by the constructor
  int32_t memId_;
  int32_t identifier_;
};

}  // namespace lm::legacydoc
