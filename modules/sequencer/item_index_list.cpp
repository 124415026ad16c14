#include "item_index_list.h"

#include <algorithm>
#include <new>

#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {

ItemIndexList::ItemIndexList() : data_(new (std::nothrow) int32_t[0]) {}

ItemIndexList::ItemIndexList(const ItemIndexList& source) : data_(new (std::nothrow) int32_t[source.capacity_]) {
  if (data_ == nullptr) return;
  std::copy(source.data_, source.data_ + source.count_, data_);
  capacity_ = source.capacity_;
  count_ = source.count_;
}

ItemIndexList::~ItemIndexList() { delete[] data_; }

int32_t ItemIndexList::IsValid() const { return tag_ == kItemIndexListTag && data_ != nullptr ? 0 : kNotFound; }

int32_t ItemIndexList::Append(int32_t position) {
  if (data_ == nullptr) return kNotFound;
  if (count_ < capacity_) {
    data_[count_++] = position;
    return 0;
  }
  int32_t* grown = new (std::nothrow) int32_t[count_ + 1];
  if (grown == nullptr) return kNoMemory;
  std::copy(data_, data_ + count_, grown);
  grown[count_] = position;
  delete[] data_;
  data_ = grown;
  ++count_;
  ++capacity_;
  return 0;
}

int32_t ItemIndexList::FillFromStep(Step step) {
  ActionDescriptor* descriptor = Suite() != nullptr ? S().GetStepDescriptor(step) : nullptr;
  if (descriptor == nullptr) return kNotFound;
  ActionService& actions = *Services().action;
  ActionReader* reader = actions.OpenReader(descriptor, nullptr);
  if (reader == nullptr) return kNotFound;
  int32_t status = 0;
  uint32_t key = 0, type = kTypeNull;
  int32_t position = 0;
  while (actions.GetNextKeyInfo(reader, &key, &type, &position) != 0) {
    if (actions.IsDisplayedKey(key) != 0) status = Append(position);
  }
  return actions.CloseReader(status, reader);
}

}  // namespace lm::sequencer
