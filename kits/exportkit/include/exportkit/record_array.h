// The one growable container of the framework: fixed-size elements in one
// block that grows by a fixed step, with a current element for walks. The
// kinds differ only in how they destroy, copy and compare elements.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm::exportkit {

class LmArray {
 public:
  LmArray(size_t elementSize, uint32_t initialCount, uint32_t growStep);
  virtual ~LmArray();
  LmArray(const LmArray&) = delete;
  LmArray& operator=(const LmArray&) = delete;

  // Null when memory runs out (recorded); the array is then unchanged.
  void* Add(const void* element);
  void* First();
  void* GetAt(uint32_t index);
  void* Next();
  void* Current();
  int32_t RemoveAll();
  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  int32_t currentIndex() const { return currentIndex_; }

 protected:
  void Finish() { RemoveAll(); }
  virtual void DestroyElements() {}
  virtual void CopyElement(void* destination, const void* source);
  uint8_t* At(uint32_t index) const { return data_ + static_cast<size_t>(index) * elementSize_; }

 private:
  int32_t InitStorage();
  int32_t Grow();
  void* Select(int64_t index);

  size_t elementSize_;
  uint8_t* data_ = nullptr;
  uint32_t initialCount_;
  uint32_t growStep_;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  int32_t currentIndex_ = -1;
};

// 4-byte values that own nothing.
class ValueArray : public LmArray {
 public:
  ValueArray(uint32_t initialCount, uint32_t growStep) : LmArray(sizeof(uint32_t), initialCount, growStep) {}
  uint32_t* AddValue(uint32_t value) { return static_cast<uint32_t*>(Add(&value)); }
  uint32_t GetValueAt(uint32_t index);
};

// Records of one size, copied byte for byte.
class RecordArray : public LmArray {
 public:
  RecordArray(size_t recordSize, uint32_t initialCount, uint32_t growStep)
      : LmArray(recordSize, initialCount, growStep) {}
};

// Heap copies of texts, owned by the array.
class StringArray : public LmArray {
 public:
  StringArray(uint32_t initialCount, uint32_t growStep) : LmArray(sizeof(char*), initialCount, growStep) {}
  ~StringArray() override { Finish(); }
  const char* AddString(const char* text);
  // 1 with the lowest index of an equal text.
  int32_t FindString(const char* text, uint32_t* index);
  const char* StringAt(uint32_t index);

 protected:
  void DestroyElements() override;
};

}  // namespace lm::exportkit
