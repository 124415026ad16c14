// The filter entries the module hands the host, by PiPL id. How to add a
// filter: filter_base.h.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"

namespace lm::pixelfx {

// The entry of the filter with that PiPL id; null for an id without one
// (the commands, Sample, Mosaic, anything unknown).
FilterEntry FilterEntryFor(uint32_t piplId);

// Mosaic's entry: carried complete, offered to no host (FilterEntryFor has
// none for it); its tests run it in place of the module's answer.
void MosaicEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// Brightness/Contrast's entry, which the protocol tests drive directly.
void BrightnessContrastEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

}  // namespace lm::pixelfx
