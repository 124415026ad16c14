// CHandStorage: one separate host block per element, and CHandArray, the
// container over it.
#pragma once

#include <cstdint>

#include "storage/array_storage.h"
#include "storage/fixed_array.h"

namespace lm::legacydoc {

// In memory only: one per element of a CHandStorage.
struct HandInfo {
  int32_t size;
  int32_t lockCount;
  uint8_t isHandle;
  void* lockedPointer;
};

class LM_EXPORT CHandStorage : public CVariableStorage {
 public:
  ~CHandStorage() override;
  int16_t XCreate(int32_t& n, uint8_t flag) override;
  void Destroy(int32_t n) override;
  void Purge(int32_t n) override;
  int32_t Elements() override { return hands_.Count(); }
  int16_t SetCount(int32_t n) override;
  int32_t GetSize(int32_t n) override;
  int16_t Alloc(int32_t n, int32_t size) override;
  int16_t Realloc(int32_t n, int32_t size) override;
  void Unalloc(int32_t n) override;
  int32_t SetBaseClassMemId(int32_t baseClassMemId, int32_t memId) override;
  void SetCIdentifier(int32_t identifier) override;

  int16_t IHandArray(uint8_t useHandle);
  int16_t Read(CInputPipe* pipe);
  int16_t Write(COutputPipe* pipe);
  int32_t Size();
  void* Lock(int32_t n);
  void Unlock(int32_t n);
  // Null without a block (valid until the element next changes size).
  void* GetPtr(int32_t n);
  void* GetHand(int32_t n);
  void SetHand(int32_t n, void* block);
  HandInfo* GetHandInfo(int32_t n);

 private:
  void FreeBlock(int32_t n);
  void** HandOf(int32_t n) { return static_cast<void**>(hands_.GetPtr(n)); }

  uint8_t defaultHandle_ = 0;
  CFixedArray hands_;
  CFixedArray infos_;
};

class LM_EXPORT CHandArray : public CHandStorage, public CArray {
 public:
  CHandArray() { storage_ = this; }
};

}  // namespace lm::legacydoc
