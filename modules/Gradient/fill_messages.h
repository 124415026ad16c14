// The host's small questions and requests about gradient fills: opacity,
// spot colours, the colours of the stops, transparency, and the conversions
// to and from the older layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/gradient_records.h"

namespace lm::gradient {

// TM_GET_FILL_OPACITY: 100, 0, or -1 for data that is not a current gradient.
int32_t AnswerFillOpacity(const void* data, size_t size);
int32_t CollectSpotColors(FillSpotColorsRecord& record);
int32_t EnumerateFillColors(const EnumFillColorsRecord& record);
int32_t QueryFillTransparency(FillTransparencyQuery& query);
int32_t ConvertFillData(FillDataConversionRecord& record);
int32_t ExportOldFillData(FillDataConversionRecord& record);

}  // namespace lm::gradient
