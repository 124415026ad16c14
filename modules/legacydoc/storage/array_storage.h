// The two halves of every element container: a storage owns the elements'
// bytes, an array gives the numbering (from 1; 0 means none) and iteration.
// A concrete container joins one storage kind with one array kind.
#pragma once

#include <cstdint>

#include "storage/object.h"
#include "storage/storage.h"

namespace lm::legacydoc {

class CInputPipe;
class COutputPipe;

class LM_EXPORT CArrayStorage : public virtual CObject {
 public:
  // Appends one element and answers its number.
  virtual int16_t XCreate(int32_t& n, uint8_t flag) = 0;
  // Removes the element; those behind it move down by one.
  virtual void Destroy(int32_t n) = 0;
  // Releases what the element owns but keeps its number.
  virtual void Purge(int32_t n);
  virtual int32_t Elements() = 0;
  virtual int16_t SetCount(int32_t n) = 0;
};

// Elements of their own sizes: every change of size goes through SetSize.
class LM_EXPORT CVariableStorage : public CArrayStorage {
 public:
  virtual int16_t SetSize(int32_t n, int32_t size);
  virtual int32_t GetSize(int32_t n);
  virtual int16_t Alloc(int32_t n, int32_t size);
  virtual int16_t Realloc(int32_t n, int32_t size);
  virtual void Unalloc(int32_t n);
};

class LM_EXPORT CArray : public virtual CObject {
 public:
  virtual int16_t Add(int32_t& n);
  virtual void Remove(int32_t n);
  virtual int32_t Count();
  virtual int32_t First();
  virtual int32_t Last();
  virtual int32_t Next(int32_t n);
  virtual int32_t Prev(int32_t n);

 protected:
  CArrayStorage* storage_ = nullptr;
};

// Fixed-size elements in one CStorage that grows by element size x grow
// count; the block keeps room for an element 0.
class LM_EXPORT CFixedStorage : public CArrayStorage {
 public:
  int16_t XCreate(int32_t& n, uint8_t flag) override;
  void Destroy(int32_t n) override;
  int32_t Elements() override { return count_; }
  int16_t SetCount(int32_t n) override;
  virtual int16_t Read(CInputPipe* pipe);
  virtual int16_t Write(COutputPipe* pipe);
  int32_t SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) override;
  void SetCIdentifier(int32_t identifier) override;

  int16_t IFixedArray(int32_t elementSize, int32_t growCount, uint8_t useHandle);
  int32_t GetElementSize() const { return elementSize_; }
  int32_t Size() const { return block_.Size() + 4; }
  void* Lock() { return block_.Lock(); }
  void Unlock() { block_.Unlock(); }
  // Null outside 1..Elements.
  void* GetPtr(int32_t n);

 private:
  int32_t elementSize_ = 0;
  int32_t count_ = 0;
  CStorage block_;
};

}  // namespace lm::legacydoc
