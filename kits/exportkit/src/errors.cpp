#include "exportkit/errors.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "exportkit/message_text.h"

namespace lm::exportkit {
namespace {

struct ErrorEntry {
  uint32_t code;
  bool hasText;
  char text[kErrorTextSize];
};

struct ErrorStack {
  uint16_t count = 0;
  uint32_t suppression = 0;
  ErrorEntry entries[kMaxErrors + 1]{};
};

ErrorStack gErrors;

}  // namespace

void PushError(uint32_t code, const char* text) {
  if (gErrors.suppression != 0) return;
  ErrorEntry& entry = gErrors.entries[gErrors.count];
  entry.code = code;
  entry.hasText = text != nullptr;
  if (text != nullptr) {
    std::strncpy(entry.text, text, kErrorTextSize - 1);
    entry.text[kErrorTextSize - 1] = '\0';
  }
  if (gErrors.count < kMaxErrors) ++gErrors.count;
}

uint32_t GetError(uint16_t index, const char** text) {
  if (text != nullptr) *text = nullptr;
  if (index == 0 || index > gErrors.count) return 0;
  const ErrorEntry& entry = gErrors.entries[index - 1];
  if (text != nullptr && entry.hasText) *text = entry.text;
  return entry.code;
}

uint32_t GetLatestError(const char** text) { return GetError(gErrors.count, text); }
uint16_t GetErrorCount() { return gErrors.count; }

int32_t ClearErrors() {
  const uint32_t suppression = gErrors.suppression;
  gErrors = ErrorStack{};
  gErrors.suppression = suppression;
  return 0;
}

void SuppressErrors(int32_t flag) {
  if (flag != 0)
    ++gErrors.suppression;
  else if (gErrors.suppression != 0)
    --gErrors.suppression;
}

int32_t ReportError(uint16_t index, uint32_t style) {
  const char* detail = nullptr;
  const uint32_t code = GetError(index, &detail);
  if (code == 0) return -1;
  MessageText message(code);
  if (detail != nullptr) {
    if (std::strstr(message.Text(), "%s") != nullptr) {
      message.Format(1, detail);
    } else {
      const std::string text = message.Text();
      message.FormatText("%s\n\n%s", 2, text.c_str(), detail);
    }
  }
  return message.Report(style);
}

void* HandleAlloc(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) PushError(kErrorNoMemory);
  return block;
}

void* HandleAllocFill(size_t size, uint8_t byte) {
  void* block = HandleAlloc(size);
  if (block != nullptr) std::memset(block, byte, size);
  return block;
}

void* HandleRealloc(void** block, size_t size) {
  if (*block == nullptr) return *block = HandleAlloc(size);
  void* grown = std::realloc(*block, size == 0 ? 1 : size);
  if (grown == nullptr) {
    PushError(kErrorNoMemory);
    return nullptr;
  }
  return *block = grown;
}

void HandleFree(void* block) { std::free(block); }

MemBlock::MemBlock(size_t size) : data_(HandleAllocFill(size, 0)), size_(data_ ? size : 0) {}

MemBlock::~MemBlock() { Free(); }

void* MemBlock::Resize(size_t newSize, bool keepLarger) {
  if (data_ != nullptr && size_ > newSize && keepLarger) return data_;
  if (data_ != nullptr) {
    if (HandleRealloc(&data_, newSize) == nullptr) return nullptr;
    if (newSize > size_) std::memset(static_cast<uint8_t*>(data_) + size_, 0, newSize - size_);
  } else {
    data_ = HandleAllocFill(newSize, 0);
    if (data_ == nullptr) return nullptr;
  }
  size_ = newSize;
  lockCount_ = 0;
  return data_;
}

void MemBlock::Free() {
  HandleFree(data_);
  data_ = nullptr;
  size_ = 0;
  lockCount_ = 0;
}

void* MemBlock::Lock() {
  if (data_ == nullptr) return nullptr;
  ++lockCount_;
  return data_;
}

void MemBlock::Unlock() {
  if (data_ != nullptr && lockCount_ > 0) --lockCount_;
}

bool RestoreList::SetWord(void* field, uintptr_t value) {
  if (count_ >= kCapacity || field == nullptr) return false;
  Entry& entry = entries_[count_++];
  entry.address = field;
  entry.value = value;
  std::memcpy(&entry.previous, field, sizeof entry.previous);
  std::memcpy(field, &value, sizeof value);
  return true;
}

uintptr_t RestoreList::LookUpPrevious(uintptr_t value) const {
  for (size_t i = 0; i < count_; ++i)
    if (entries_[i].value == value) return entries_[i].previous;
  return 0;
}

void RestoreList::RestoreAll() {
  // Last patch first, so a word patched twice ends with its original value.
  // A word that held 0 gets its 0 back: a hook must never outlive the export.
  for (size_t i = count_; i-- > 0;) {
    const Entry& entry = entries_[i];
    if (entry.address != nullptr) std::memcpy(entry.address, &entry.previous, sizeof entry.previous);
  }
  Clear();
}

void RestoreList::Clear() {
  count_ = 0;
  for (Entry& entry : entries_) entry = Entry{};
}

}  // namespace lm::exportkit
