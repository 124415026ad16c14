// Pipes that put a buffer in front of another pipe, so that a file or a
// compressor behind them sees few large transfers.
#pragma once

#include <cstdint>

#include "storage/pipe.h"

namespace lm::legacydoc {

class CStorage;

class LM_EXPORT CBufferedInputPipe : public CInputPipe {
 public:
  ~CBufferedInputPipe() override;
  int16_t IBufferedInputPipe(CInputPipe* inner, uint32_t bufferSize);

 protected:
  int16_t ReadData(void* destination, uint32_t count) override;

 private:
  CInputPipe* inner_ = nullptr;
  CStorage* buffer_ = nullptr;
  uint32_t bufferSize_ = 0;
  uint32_t available_ = 0;
  uint32_t start_ = 0;  // first byte not yet delivered
};

class LM_EXPORT CBufferedOutputPipe : public COutputPipe {
 public:
  ~CBufferedOutputPipe() override;
  int16_t IBufferedOutputPipe(COutputPipe* inner, uint32_t bufferSize);
  int16_t Close() override;

 protected:
  int16_t WriteData(const void* source, uint32_t count) override;

 private:
  int16_t Flush();

  COutputPipe* inner_ = nullptr;
  CStorage* buffer_ = nullptr;
  uint32_t bufferSize_ = 0;
  uint32_t fill_ = 0;
};

}  // namespace lm::legacydoc
