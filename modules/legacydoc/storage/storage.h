// CStorage: one resizable block of bytes, in a plain host memory block or in
// a relocatable host handle, with nested locks and a stream form (32-bit
// quantum, 32-bit size, then the bytes).
#pragma once

#include <cstdint>

#include "storage/object.h"

namespace lm::legacydoc {

class CInputPipe;
class COutputPipe;

class LM_EXPORT CStorage : public CObject {
 public:
  CStorage() = default;
  ~CStorage() override;

  // Frees the block; the object itself stays.
  void Dispose() override;

  int16_t IStorage(int32_t quantum, uint8_t useHandle);
  // The stream form: always a handle.
  int16_t IStorage(CInputPipe* pipe);
  int16_t SetSize(int32_t size);
  int32_t GetSize() const { return size_; }
  // The bytes Write produces.
  int32_t Size() const { return size_ + 8; }
  void* Lock();
  void Unlock();
  void* GetPtr();
  void* GetStorageHand() const { return storageHand_; }
  bool IsHandle() const { return isHandle_ != 0; }
  int32_t Quantum() const { return quantum_; }
  int32_t Allocated() const { return allocated_; }
  int32_t LockCount() const { return lockCount_; }
  int16_t Read(CInputPipe* pipe);
  int16_t Write(COutputPipe* pipe);

 private:
  int16_t Resize(uint32_t bytes);
  int16_t ReadBytes(CInputPipe* pipe);

  void* storageHand_ = nullptr;
  uint8_t isHandle_ = 0;
  int32_t quantum_ = 0;
  int32_t size_ = 0;
  int32_t allocated_ = 0;
  int32_t lockCount_ = 0;
  void* lockedPointer_ = nullptr;
};

}  // namespace lm::legacydoc
