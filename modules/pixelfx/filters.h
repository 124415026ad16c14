// The filter entries the module hands the host, by PiPL id.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"

namespace lm::pixelfx {

// The entry of the filter with that PiPL id; null for an id without one
// (the commands, Sample, Mosaic, anything unknown).
FilterEntry FilterEntryFor(uint32_t piplId);

// The fixed-kernel filters (blur_sharpen.cpp).
void BlurEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void BlurEdgesEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void BlurMoreEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void SharpenEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void SharpenEdgesEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void SharpenMoreEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
// brightness_contrast.cpp, offset_filter.cpp
void BrightnessContrastEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void OffsetEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
// levels.cpp, threshold.cpp, histogram_view.cpp
void LevelsEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void ThresholdEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void HistogramViewEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// The entry of a filter that is not in this module yet: every run is
// refused with kFilterNotAvailable and an error alert naming the filter.
template <int32_t kPiplId>
void NotAvailableEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
void ShowNotAvailable(int32_t piplId);

template <int32_t kPiplId>
void NotAvailableEntry(int16_t selector, FilterRecord*, intptr_t*, int16_t* result) {
  switch (selector) {
    case kFilterSelectorAbout: *result = 0; return;
    case kFilterSelectorParameters:
    case kFilterSelectorPrepare:
    case kFilterSelectorStart:
      ShowNotAvailable(kPiplId);
      *result = kFilterNotAvailable;
      return;
    default: return;
  }
}

}  // namespace lm::pixelfx
