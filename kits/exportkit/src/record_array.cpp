#include "exportkit/record_array.h"

#include <cstring>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"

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
  Unlock();
  void* block = data_;
  if (HandleRealloc(&block, (static_cast<size_t>(count_) + growStep_) * elementSize_) == nullptr) return 0;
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
  if (data_ != nullptr && count_ != 0) {
    Lock();
    DestroyElements();
    Unlock();
  }
  return FreeStorage();
}

int32_t LmArray::FreeStorage() {
  count_ = 0;
  HandleFree(data_);
  data_ = nullptr;
  capacity_ = 0;
  currentIndex_ = -1;
  lockCount_ = 0;
  return 1;
}

void* LmArray::Detach() {
  void* storage = data_;
  data_ = nullptr;
  count_ = capacity_ = 0;
  currentIndex_ = -1;
  lockCount_ = 0;
  return storage;
}

int32_t LmArray::DetachToMemBlock(lm::MemBlock* out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  const size_t bytes = static_cast<size_t>(count_) * elementSize_;
  void* storage = Detach();
  int16_t status = Host().NewMemBlock(out, static_cast<uint32_t>(bytes));
  status = Host().CheckAllocResult(status, 0, out, 1, __LINE__, __FILE__);
  int32_t result = 0;
  if (status == 0 && *out != nullptr) {
    void* target = Host().LockHandleTracked(*out, 1, 0, 0, __LINE__, __FILE__);
    if (target != nullptr) {
      if (bytes != 0) std::memcpy(target, storage, bytes);
      result = 1;
    } else {
      Host().FreeMemBlock(*out);
      *out = nullptr;
    }
  } else {
    if (*out != nullptr) Host().FreeMemBlock(*out);
    *out = nullptr;
    PushError(kErrorNoMemory);
  }
  HandleFree(storage);
  return result;
}

void LmArray::Lock() {
  if (data_ == nullptr) return;
  currentIndex_ = lockCount_ == 0 ? 0 : -1;
  ++lockCount_;
}

void LmArray::Unlock() {
  if (data_ != nullptr && lockCount_ > 0) --lockCount_;
  currentIndex_ = -1;
}

uint32_t ValueArray::GetValueAt(uint32_t index) {
  const void* element = GetAt(index);
  uint32_t value = 0;
  if (element != nullptr) std::memcpy(&value, element, sizeof value);
  return value;
}

void* PointerArray::ValueOf(const void* element) {
  void* value = nullptr;
  if (element != nullptr) std::memcpy(&value, element, sizeof value);
  return value;
}

void* PointerArray::FirstValue() { return ValueOf(First()); }
void* PointerArray::LastValue() { return count() == 0 ? ValueOf(Select(-1)) : ValueOf(Select(count() - 1)); }
void* PointerArray::NextValue() { return ValueOf(Next()); }
void* PointerArray::PrevValue() {
  // From no current element there is no previous one.
  if (currentIndex() < 0) return nullptr;
  return ValueOf(Select(static_cast<int64_t>(currentIndex()) - 1));
}
void* PointerArray::CurrentValue() { return ValueOf(Current()); }
void* PointerArray::GetValueAt(uint32_t index) { return ValueOf(GetAt(index)); }

void PointerArray::DestroyElements() {
  for (uint32_t i = 0; i < count(); ++i) {
    DestroyElement(At(i));
    std::memset(At(i), 0, sizeof(void*));
  }
}

void PointerArray::DestroyElement(void* element) { HandleFree(ValueOf(element)); }

int32_t PointerArray::RemoveAllUnique() {
  if (hasStorage() && count() != 0) {
    Lock();
    for (uint32_t i = 0; i + 1 < count(); ++i) {
      void* value = ValueOf(At(i));
      if (value == nullptr) continue;
      for (uint32_t j = i + 1; j < count(); ++j)
        if (ValueOf(At(j)) == value) std::memset(At(j), 0, sizeof(void*));
    }
    Unlock();
  }
  return RemoveAll();
}

char* StringArray::CopyOf(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  char* copy = static_cast<char*>(HandleAlloc(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

const char* StringArray::AddString(const char* text, const char** copyOut) {
  char* copy = CopyOf(text);
  if (copy == nullptr) return nullptr;
  if (AddPointer(copy) == nullptr) {
    DestroyElement(&copy);
    return nullptr;
  }
  if (copyOut != nullptr) *copyOut = copy;
  return copy;
}

const char* StringArray::ReplaceString(uint32_t index, const char* text) {
  char* copy = CopyOf(text);
  if (copy == nullptr) return nullptr;
  if (index >= count()) {
    DestroyElement(&copy);
    return nullptr;
  }
  DestroyElement(At(index));
  CopyElement(At(index), &copy);
  return copy;
}

int32_t StringArray::FindString(const char* text, uint32_t* index) {
  if (text == nullptr || count() == 0) return 0;
  int32_t found = 0;
  Lock();
  for (uint32_t i = 0; i < count(); ++i) {
    const auto* element = static_cast<const char*>(ValueOf(At(i)));
    if (element != nullptr && std::strcmp(element, text) == 0) {
      if (index) *index = i;
      found = 1;
      break;
    }
  }
  Unlock();
  return found;
}

void HandleDeleteObject(ArrayObject* object) { delete object; }

void ObjectArray::DestroyElement(void* element) { HandleDeleteObject(static_cast<ArrayObject*>(ValueOf(element))); }

void BlockArray::DestroyElement(void* element) {
  if (lm::MemBlock block = ValueOf(element); block != nullptr) Host().FreeMemBlock(block);
}

}  // namespace lm::exportkit
