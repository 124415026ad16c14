// A filter's work buffer: one host memory block, made at Start and grown to
// what each work rectangle needs, freed at Finish.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm::pixelfx {

struct WorkBuffer {
  MemBlock block = nullptr;
  uint32_t size = 0;
};
// A buffer of at least `size` bytes (the one held when it is large enough);
// the host's status, nothing held after a failure.
int16_t ReserveWorkBuffer(WorkBuffer& buffer, uint32_t size);
void FreeWorkBuffer(WorkBuffer& buffer);

}  // namespace lm::pixelfx
