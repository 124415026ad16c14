// The filters' work buffers (work_buffer.h).
#include "work_buffer.h"

#include "shell/module_globals.h"

namespace lm::pixelfx {

int16_t ReserveWorkBuffer(WorkBuffer& buffer, uint32_t size) {
  if (buffer.block != nullptr && buffer.size >= size) return 0;
  FreeWorkBuffer(buffer);
  if (const int16_t status = Host().NewMemBlock(&buffer.block, size); status != 0) {
    buffer.block = nullptr;
    return status;
  }
  buffer.size = size;
  return 0;
}

void FreeWorkBuffer(WorkBuffer& buffer) {
  if (buffer.block != nullptr) Host().FreeMemBlock(buffer.block);
  buffer = {};
}

}  // namespace lm::pixelfx
