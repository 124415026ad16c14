// Pipes over memory: host memory blocks, global memory, plain memory with
// its bounds, and the resource pipes, which have no function on this
// platform.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "storage/pipe.h"

namespace lm::legacydoc {

class LM_EXPORT CHandInputPipe : public CInputPipe {
 public:
  // -1 for a null block.
  int16_t IHandInputPipe(MemBlock block);
  uint32_t Position() const { return position_; }

 protected:
  int16_t ReadData(void* destination, uint32_t count) override;
  MemBlock block_ = nullptr;
  uint32_t position_ = 0;
  uint32_t size_ = 0;
};

class LM_EXPORT CHandOutputPipe : public COutputPipe {
 public:
  // A new empty block into the caller's variable, written from 0.
  int16_t IHandOutputPipe(MemBlock& block);
  // Appends to an existing block from `start`.
  int16_t IHandOutputPipe(MemBlock* block, uint32_t start);
  void PreAllocWrite(uint32_t count) override;

 protected:
  int16_t WriteData(const void* source, uint32_t count) override;
  MemBlock* block_ = nullptr;
  uint32_t position_ = 0;
};

class LM_EXPORT CResourceInputPipe : public CHandInputPipe {
 public:
  ~CResourceInputPipe() override;
  // Refused: -1.
  int16_t IResourceInputPipe(const char* type, int16_t id);
  virtual int16_t Close();
};

class LM_EXPORT CResourceOutputPipe : public CHandOutputPipe {
 public:
  // Accepted without effect; writes are refused (-1) and touch nothing.
  int16_t IResourceOutputPipe(const char* type, int16_t id);
  int16_t Close() override;
};

class LM_EXPORT CHGLOBALInputPipe : public CInputPipe {
 public:
  int16_t IHGLOBALInputPipe(void* global);

 protected:
  int16_t ReadData(void* destination, uint32_t count) override;
  void* global_ = nullptr;
  uint32_t position_ = 0;
  uint32_t size_ = 0;
};

class LM_EXPORT CHGLOBALOutputPipe : public COutputPipe {
 public:
  int16_t IHGLOBALOutputPipe(void*& global);
  int16_t IHGLOBALOutputPipe(void** global, uint32_t start);
  void PreAllocWrite(uint32_t count) override;

 protected:
  int16_t WriteData(const void* source, uint32_t count) override;
  void** global_ = nullptr;
  uint32_t position_ = 0;
};

// Plain memory of `size` bytes: a read past the end answers -39 and a write
// past it -34, moving nothing.
class LM_EXPORT CMemInputPipe : public CInputPipe {
 public:
  int16_t IMemInputPipe(const void* address, uint32_t size);

 protected:
  int16_t ReadData(void* destination, uint32_t count) override;
  const uint8_t* cursor_ = nullptr;
  uint32_t left_ = 0;
};

class LM_EXPORT CMemOutputPipe : public COutputPipe {
 public:
  int16_t IMemOutputPipe(void* address, uint32_t size);

 protected:
  int16_t WriteData(const void* source, uint32_t count) override;
  uint8_t* cursor_ = nullptr;
  uint32_t left_ = 0;
};

}  // namespace lm::legacydoc
