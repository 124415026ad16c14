#include "ref_list.h"

#include "shell/module_globals.h"

namespace lm::flowwrap {

RefList::RefList() {
  if (Host().NewMemBlock(&block_, kGrowthBytes) != 0) block_ = nullptr;
  if (block_ != nullptr) Words()[0] = 0;
}

RefList::~RefList() {
  if (block_ != nullptr) Host().FreeMemBlock(block_);
}

int32_t RefList::Add(AttachmentRef reference) {
  if (block_ == nullptr) return kResultOutOfMemory;
  const uint32_t count = Count();
  for (uint32_t i = 0; i < count; ++i) {
    if (At(i) == reference) return kResultOk;
  }
  const uint32_t next = count + 1;
  if (next % 100 == 0) {
    MemBlock grown = block_;
    if (Host().ResizeMemBlock(&grown, Host().GetBlockSize(block_) + kGrowthBytes) != 0 || grown == nullptr)
      return kResultOutOfMemory;
    block_ = grown;
  }
  Words()[next] = uint32_t(reference);
  Words()[0] = next;
  return kResultOk;
}

uint32_t RefList::Count() const { return block_ != nullptr ? Words()[0] : 0; }

AttachmentRef RefList::At(uint32_t index) const { return AttachmentRef(Words()[1 + index]); }

void RefList::DisposeAttachments() {
  for (uint32_t i = 0, n = Count(); i < n; ++i) Host().DisposeAttachment(At(i));
  if (block_ != nullptr) Words()[0] = 0;
}

}  // namespace lm::flowwrap
