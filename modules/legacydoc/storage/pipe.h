// The byte streams of the library: an input pipe hands out bytes from a
// source, an output pipe takes them to a target. Both count what passes,
// report progress to a hook (whose nonzero answer stops the stream) and
// carry the byte order of their stream, so that containers know to swap the
// 32-bit values they hold.
#pragma once

#include <cstdint>

#include "storage/object.h"

namespace lm::legacydoc {

// Called after every successful transfer with the new running total; a
// nonzero answer is returned as the transfer's status.
using PipeHookProc = int16_t (*)(uint32_t total, void* data);

class LM_EXPORT CInputPipe : public CObject {
 public:
  CInputPipe();
  ~CInputPipe() override = default;

  int16_t IInputPipe();
  // Exactly `count` bytes or an error; a null destination skips them.
  virtual int16_t Read(void* destination, uint32_t count);
  int16_t ReadByteOrder();
  void SetByteOrder(uint8_t byteOrder);
  void SetHookProc(PipeHookProc proc, void* data);
  uint32_t BytesRead() const { return bytesRead_; }
  bool Swapped() const { return swap_ != 0; }
  uint8_t GetByteOrder() const { return byteOrder_; }

 protected:
  // What a concrete pipe supplies: exactly `count` bytes (none moved on
  // failure); a null destination skips.
  virtual int16_t ReadData(void* destination, uint32_t count) = 0;

 private:
  uint8_t swap_ = 0;
  uint8_t byteOrder_;
  uint32_t bytesRead_ = 0;
  PipeHookProc hookProc_ = nullptr;
  void* hookData_ = nullptr;
};

class LM_EXPORT COutputPipe : public CObject {
 public:
  COutputPipe();
  ~COutputPipe() override = default;

  int16_t IOutputPipe();
  virtual int16_t Close();
  // Lets the target reserve room for `count` more bytes.
  virtual void PreAllocWrite(uint32_t count);
  // A null source writes zeros.
  int16_t Write(const void* source, uint32_t count);
  int16_t WriteByteOrder();
  void SetByteOrder(uint8_t byteOrder);
  void SetHookProc(PipeHookProc proc, void* data);
  uint32_t BytesWritten() const { return bytesWritten_; }
  bool Swapped() const { return swap_ != 0; }
  uint8_t GetByteOrder() const { return byteOrder_; }

 protected:
  virtual int16_t WriteData(const void* source, uint32_t count) = 0;

 private:
  uint8_t swap_ = 0;
  uint8_t byteOrder_;
  uint32_t bytesWritten_ = 0;
  PipeHookProc hookProc_ = nullptr;
  void* hookData_ = nullptr;
};

// The stream values of the library's containers: 32-bit values in the
// stream's byte order (native in memory), bulk bytes unchanged.
int16_t ReadPipeLong(CInputPipe* pipe, uint32_t* value);
int16_t WritePipeLong(COutputPipe* pipe, const uint32_t* value);
int16_t ReadPipeBytes(CInputPipe* pipe, void* destination, uint32_t count);
int16_t WritePipeBytes(COutputPipe* pipe, const void* source, uint32_t count);
// Swaps `count` 32-bit values in place.
void SwapLongs(void* values, uint32_t count);

}  // namespace lm::legacydoc
