// A host point list owned by the module: a memory block whose first 8 bytes
// are a header (a word, then the point count n) followed by n points. The
// block may hold room for more entries than it uses.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/memory_types.h"

namespace lm::import {

class PointList {
 public:
  PointList() = default;
  // Takes ownership of a block of that layout (null: an empty list).
  explicit PointList(MemBlock block) : block_(block) {}
  ~PointList() { Reset(); }
  PointList(const PointList&) = delete;
  PointList& operator=(const PointList&) = delete;
  PointList(PointList&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  PointList& operator=(PointList&& other) noexcept;

  MemBlock block() const { return block_; }
  bool empty() const { return block_ == nullptr; }
  // The count of the header, checked against the block's size; 0 for none.
  int32_t count() const;
  FixedPoint* points() const;
  const FixedPoint& front() const { return points()[0]; }
  const FixedPoint& back() const { return points()[count() - 1]; }
  // Room for `entries` 8-byte entries, the header included; makes the block
  // when there is none. Throws LmBadAllocException when memory runs out.
  void Reserve(int64_t entries);
  // Appends points after the last one, growing the block as needed.
  void Append(const FixedPoint* source, int32_t n);
  void Append(const FixedPoint& point) { Append(&point, 1); }
  void Reset();

 private:
  MemBlock block_ = nullptr;
};

}  // namespace lm::import
