#include "exportkit/record_array.h"

#include <cstring>

#include "exportkit/errors.h"

namespace lm::exportkit {

LmArray::LmArray(size_t elementSize, uint32_t initialCount, uint32_t growStep)
    : elementSize_(elementSize), initialCount_(initialCount), growStep_(growStep) {}

LmArray::~LmArray() { RemoveAll(); }

void LmArray::CopyElement(void* destination, const void* source) { std::memcpy(destination, source, elementSize_); }

int32_t LmArray::InitStorage() {
  data_ = static_cast<uint8_t*>(HandleAllocFill(initialCount_ * elementSize_, 0));
  if (data_ == nullptr) return 0;
  capacity_ = initialCount_;
  count_ = 0;
  currentIndex_ = -1;
  return 1;
}

int32_t LmArray::Grow() {
  void* block = data_;
  if (HandleRealloc(&block, (count_ + growStep_) * elementSize_) == nullptr) return 0;
  data_ = static_cast<uint8_t*>(block);
  capacity_ = count_ + growStep_;
  std::memset(At(count_), 0, growStep_ * elementSize_);
  return 1;
}

void* LmArray::Add(const void* element) {
  if (data_ == nullptr) {
    if (InitStorage() == 0) return nullptr;
  } else if (count_ == capacity_ && Grow() == 0) {
    return nullptr;
  }
  uint8_t* slot = At(count_);
  CopyElement(slot, element);
  currentIndex_ = static_cast<int32_t>(count_);
  ++count_;
  return slot;
}

void* LmArray::Select(int64_t index) {
  if (index < 0 || index >= count_) {
    currentIndex_ = -1;
    return nullptr;
  }
  currentIndex_ = static_cast<int32_t>(index);
  return At(static_cast<uint32_t>(index));
}

void* LmArray::First() { return Select(0); }
void* LmArray::GetAt(uint32_t index) { return Select(index); }
void* LmArray::Next() { return Select(static_cast<int64_t>(currentIndex_) + 1); }
void* LmArray::Current() { return currentIndex_ >= 0 ? Select(currentIndex_) : nullptr; }

int32_t LmArray::RemoveAll() {
  if (data_ != nullptr && count_ != 0) DestroyElements();
  count_ = 0;
  HandleFree(data_);
  data_ = nullptr;
  capacity_ = 0;
  currentIndex_ = -1;
  return 1;
}

uint32_t ValueArray::GetValueAt(uint32_t index) {
  const void* element = GetAt(index);
  uint32_t value = 0;
  if (element != nullptr) std::memcpy(&value, element, sizeof value);
  return value;
}

const char* StringArray::AddString(const char* text) {
  const size_t length = std::strlen(text);
  char* copy = static_cast<char*>(HandleAlloc(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length + 1);
  if (Add(&copy) == nullptr) {
    HandleFree(copy);
    return nullptr;
  }
  return copy;
}

const char* StringArray::StringAt(uint32_t index) {
  const void* element = GetAt(index);
  char* text = nullptr;
  if (element != nullptr) std::memcpy(&text, element, sizeof text);
  return text;
}

int32_t StringArray::FindString(const char* text, uint32_t* index) {
  if (text == nullptr) return 0;
  for (uint32_t i = 0; i < count(); ++i) {
    const char* element = StringAt(i);
    if (element != nullptr && std::strcmp(element, text) == 0) {
      if (index) *index = i;
      return 1;
    }
  }
  return 0;
}

void StringArray::DestroyElements() {
  for (uint32_t i = 0; i < count(); ++i) {
    char* text = nullptr;
    std::memcpy(&text, At(i), sizeof text);
    HandleFree(text);
    std::memset(At(i), 0, sizeof text);
  }
}

}  // namespace lm::exportkit
