// The one growable container of the framework: fixed-size elements in one
// block that grows by a fixed step, with a current element for walks. The
// kinds differ only in how they destroy, copy and compare elements.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/host_types.h"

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
  // Gives up the storage without destroying the elements.
  int32_t FreeStorage();
  // The storage, now the caller's (HandleFree); the array is empty after.
  void* Detach();
  // The elements copied into a new host block (the caller frees it); the
  // array is empty afterwards either way.
  int32_t DetachToMemBlock(lm::MemBlock* out);
  // While locked the storage does not move; Unlock leaves no current element.
  void Lock();
  void Unlock();
  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  int32_t currentIndex() const { return currentIndex_; }
  uint32_t lockCount() const { return lockCount_; }

 protected:
  void Finish() { RemoveAll(); }
  virtual void DestroyElements() {}
  virtual void DestroyElement(void* /*element*/) {}
  virtual void CopyElement(void* destination, const void* source);
  uint8_t* At(uint32_t index) const { return data_ + static_cast<size_t>(index) * elementSize_; }
  void* Select(int64_t index);
  bool hasStorage() const { return data_ != nullptr; }

 private:
  int32_t InitStorage();
  int32_t Grow();

  size_t elementSize_;
  uint8_t* data_ = nullptr;
  uint32_t initialCount_;
  uint32_t growStep_;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  int32_t currentIndex_ = -1;
  uint32_t lockCount_ = 0;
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

// Pointers to heap blocks (HandleAlloc) that the array owns and frees.
class PointerArray : public LmArray {
 public:
  PointerArray(uint32_t initialCount, uint32_t growStep) : LmArray(sizeof(void*), initialCount, growStep) {}
  ~PointerArray() override { Finish(); }
  void** AddPointer(void* value) { return static_cast<void**>(Add(&value)); }
  // The element's value, 0 when there is no such element; each leaves the
  // current element where the record accessors would.
  void* FirstValue();
  void* LastValue();
  void* NextValue();
  void* PrevValue();
  void* CurrentValue();
  void* GetValueAt(uint32_t index);
  // RemoveAll that destroys a value held more than once only once.
  int32_t RemoveAllUnique();

 protected:
  void DestroyElements() override;
  void DestroyElement(void* element) override;
  static void* ValueOf(const void* element);
};

// Heap copies of texts, owned by the array.
class StringArray : public PointerArray {
 public:
  using PointerArray::PointerArray;
  const char* AddString(const char* text, const char** copy = nullptr);
  // Stores a copy of `text` at `index` in place of the old one; null (and
  // nothing changed) when index is not below the count.
  const char* ReplaceString(uint32_t index, const char* text);
  // 1 with the lowest index of an equal text (case-sensitive).
  int32_t FindString(const char* text, uint32_t* index);
  const char* StringAt(uint32_t index) { return static_cast<const char*>(GetValueAt(index)); }

 private:
  char* CopyOf(const char* text);
};

// What an ObjectArray holds: deleted through its virtual destructor.
class ArrayObject {
 public:
  virtual ~ArrayObject() = default;
};
// Deletes an object made for an array (null does nothing).
void HandleDeleteObject(ArrayObject* object);

class ObjectArray : public PointerArray {
 public:
  using PointerArray::PointerArray;
  ~ObjectArray() override { Finish(); }
  ArrayObject** AddObject(ArrayObject* object) { return reinterpret_cast<ArrayObject**>(AddPointer(object)); }

 protected:
  void DestroyElement(void* element) override;
};

// Host memory blocks (FreeMemBlock on removal).
class BlockArray : public PointerArray {
 public:
  using PointerArray::PointerArray;
  ~BlockArray() override { Finish(); }
  lm::MemBlock* AddBlock(lm::MemBlock block) { return reinterpret_cast<lm::MemBlock*>(AddPointer(block)); }

 protected:
  void DestroyElement(void* element) override;
};

}  // namespace lm::exportkit
