// The positions (from 1) of the items of a step's descriptor that the host
// shows, in their order: entry i is the item of displayed row i + 1.
#pragma once

#include <cstdint>

#include "item_refs.h"

namespace lm::sequencer {

inline constexpr uint32_t kItemIndexListTag = 0x02022000;

class ItemIndexList {
 public:
  ItemIndexList();
  ItemIndexList(const ItemIndexList& source);
  ItemIndexList& operator=(const ItemIndexList&) = delete;
  virtual ~ItemIndexList();

  // 0 while the list is usable, -1 otherwise.
  virtual int32_t IsValid() const;
  // Appends the position of every displayed item of the step's descriptor;
  // -1 when it has none, -108 when an append ran out of memory (the list
  // keeps what was appended).
  int32_t FillFromStep(Step step);
  // Grows by exactly one value once full; -108 and unchanged without memory.
  int32_t Append(int32_t position);
  uint32_t Count() const { return count_; }
  // Entry `index` from 0; -1 outside the list.
  int32_t At(uint32_t index) const { return index < count_ ? data_[index] : -1; }

 private:
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  uint32_t tag_ = kItemIndexListTag;
  int32_t* data_ = nullptr;
};

}  // namespace lm::sequencer
