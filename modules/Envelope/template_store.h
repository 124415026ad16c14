// The envelope templates in the host's preference blocks: ('Enve', 0) holds
// their 16-bit count n, ('Enve', 1) .. ('Enve', n) one template each,
// numbered from 1 without gaps.
#pragma once

#include <cstdint>

#include "effectkit/host_routines.h"

namespace lm::envelope {

using effectkit::FindPrefData;
using effectkit::SavePrefBlock;

// The number of templates; a missing count block is made with 0.
int16_t TemplateCount();
bool SetTemplateCount(int16_t count);
// Removes template `number` and numbers the later ones down; with one left
// the count block goes. Nothing changes when a copy cannot be made.
bool DeleteTemplate(uint32_t code, int32_t number);

}  // namespace lm::envelope
