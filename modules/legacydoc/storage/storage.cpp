// CStorage's block, its growth by quantum and its stream form.
#include "storage/storage.h"

#include "shell/module_globals.h"
#include "storage/pipe.h"

namespace lm::legacydoc {

CStorage::~CStorage() { CStorage::Dispose(); }

void CStorage::Dispose() {
  if (storageHand_ == nullptr) return;
  if (isHandle_) {
    Host().FreeTempBlock(static_cast<HostHandle>(storageHand_));
  } else {
    Host().FreeMemBlock(storageHand_);
  }
  storageHand_ = nullptr;
  lockCount_ = 0;
  lockedPointer_ = nullptr;
}

int16_t CStorage::IStorage(int32_t quantum, uint8_t useHandle) {
  if (quantum < 0) return kStatusRefused;
  Dispose();
  isHandle_ = useHandle;
  if (useHandle) {
    storageHand_ = Host().NewHostHandle(uint32_t(quantum), 0);
    // A storage without its block would fail at every later step.
    if (storageHand_ == nullptr) return kStatusOutOfMemory;
  } else {
    MemBlock block = nullptr;
    if (const int16_t status = Host().NewMemBlock(&block, uint32_t(quantum)); status != kStatusOk) return status;
    storageHand_ = block;
  }
  quantum_ = quantum;
  allocated_ = quantum;
  size_ = 0;
  return kStatusOk;
}

int16_t CStorage::IStorage(CInputPipe* pipe) {
  uint32_t quantum = 0;
  if (const int16_t status = ReadPipeLong(pipe, &quantum); status != kStatusOk) return status;
  if (int32_t(quantum) < 0) return kStatusRefused;
  if (const int16_t status = IStorage(int32_t(quantum), 1); status != kStatusOk) return status;
  return ReadBytes(pipe);
}

int16_t CStorage::Read(CInputPipe* pipe) {
  uint32_t quantum = 0;
  if (const int16_t status = ReadPipeLong(pipe, &quantum); status != kStatusOk) return status;
  if (int32_t(quantum) < 0) return kStatusRefused;
  quantum_ = int32_t(quantum);
  return ReadBytes(pipe);
}

// The size, then that many bytes into the block.
int16_t CStorage::ReadBytes(CInputPipe* pipe) {
  uint32_t size = 0;
  if (const int16_t status = ReadPipeLong(pipe, &size); status != kStatusOk) return status;
  if (int32_t(size) < 0) return kStatusRefused;
  if (const int16_t status = SetSize(int32_t(size)); status != kStatusOk) return status;
  void* bytes = Lock();
  if (bytes == nullptr) {
    Unlock();
    return kStatusOutOfMemory;
  }
  const int16_t status = pipe->Read(bytes, size);
  Unlock();
  return status;
}

int16_t CStorage::Write(COutputPipe* pipe) {
  const uint32_t quantum = uint32_t(quantum_);
  const uint32_t size = uint32_t(size_);
  if (const int16_t status = WritePipeLong(pipe, &quantum); status != kStatusOk) return status;
  if (const int16_t status = WritePipeLong(pipe, &size); status != kStatusOk) return status;
  void* bytes = Lock();
  if (bytes == nullptr) {
    Unlock();
    return kStatusOutOfMemory;
  }
  const int16_t status = pipe->Write(bytes, size);
  Unlock();
  return status;
}

int16_t CStorage::Resize(uint32_t bytes) {
  if (storageHand_ == nullptr) return kStatusOutOfMemory;
  if (isHandle_) return Host().ResizeHostHandle(static_cast<HostHandle>(storageHand_), bytes);
  return Host().ResizeMemBlock(&storageHand_, bytes);
}

int16_t CStorage::SetSize(int32_t size) {
  if (size < 0) return kStatusRefused;
  // The next multiple of the quantum above the size: a whole extra quantum
  // when the size is one already, so growth in small steps rarely resizes.
  const int64_t stepped = quantum_ != 0 ? int64_t(size) + quantum_ - size % quantum_ : size;
  if (stepped > INT32_MAX) return kStatusOutOfMemory;
  // A block of that size already: nothing to move (the host copies a whole
  // block to resize it, which a table growing a record at a time would pay
  // for at every record).
  if (storageHand_ != nullptr && stepped == allocated_) {
    size_ = size;
    return kStatusOk;
  }
  int16_t status = Resize(uint32_t(stepped));
  if (status == kStatusOk) {
    allocated_ = int32_t(stepped);
  } else if (stepped > size) {
    Host().CompactMemory();
    status = Resize(uint32_t(size));
    if (status == kStatusOk) allocated_ = size;
  }
  if (status == kStatusOk) size_ = size;
  return status;
}

void* CStorage::Lock() {
  if (lockCount_ == 0) {
    if (storageHand_ == nullptr) {
      lockedPointer_ = nullptr;
    } else if (isHandle_) {
      lockedPointer_ = Host().LockHandle(static_cast<HostHandle>(storageHand_));
    } else {
      lockedPointer_ = storageHand_;
    }
  }
  ++lockCount_;
  return lockedPointer_;
}

void CStorage::Unlock() {
  if (lockCount_ == 0) return;
  if (--lockCount_ == 0) {
    if (isHandle_ && lockedPointer_ != nullptr) Host().UnlockHandle(static_cast<HostHandle>(storageHand_));
    lockedPointer_ = nullptr;
  }
}

void* CStorage::GetPtr() {
  if (storageHand_ == nullptr) return nullptr;
  return isHandle_ ? Host().GetTempBlockPointer(static_cast<HostHandle>(storageHand_)) : storageHand_;
}

}  // namespace lm::legacydoc
