// The envelope templates in the host's preference blocks: ('Enve', 0) holds
// their 16-bit count n, ('Enve', 1) .. ('Enve', n) one template each,
// numbered from 1 without gaps.
#pragma once

#include <cstdint>

namespace lm::envelope {

// The data of preference block (code, id) of any size, or null.
void* FindPrefData(uint32_t code, int32_t id);
// `size` bytes into block (code, id), made or resized; false (and no
// half-sized block left) when it cannot be sized.
bool StorePrefBlock(uint32_t code, int32_t id, const void* data, int32_t size);

// The number of templates; a missing count block is made with 0.
int16_t TemplateCount();
bool SetTemplateCount(int16_t count);
// Removes template `number` and numbers the later ones down; with one left
// the count block goes. Nothing changes when a copy cannot be made.
bool DeleteTemplate(uint32_t code, int32_t number);

}  // namespace lm::envelope
