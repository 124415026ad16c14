// A growing list of attachment references kept in one memory block: word 0
// the count, then the references, each listed once.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

class RefList {
 public:
  // Room for 99 references at first, 100 more each time the count reaches a
  // hundred.
  static constexpr uint32_t kGrowthBytes = 400;

  RefList();
  ~RefList();
  RefList(const RefList&) = delete;
  RefList& operator=(const RefList&) = delete;

  // False when the first block could not be had.
  explicit operator bool() const { return block_ != nullptr; }
  // 0, or -108 when the block cannot grow (the list is kept as it was).
  int32_t Add(AttachmentRef reference);
  uint32_t Count() const;
  AttachmentRef At(uint32_t index) const;
  MemBlock Block() const { return block_; }
  // Disposes of every listed attachment; the list is empty afterwards.
  void DisposeAttachments();

 private:
  uint32_t* Words() const { return static_cast<uint32_t*>(block_); }
  MemBlock block_ = nullptr;
};

}  // namespace lm::flowwrap
