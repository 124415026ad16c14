// Loading the working format and standard for a tool or from a dimension's
// record: the standard's lengths in points, the display scale that turns
// measured lengths into shown numbers, and the value text's font metrics in
// the tool state.
#pragma once

#include <cstdint>

#include "dim_settings.h"

namespace lm::calipers {

// Points per unit of a unit code (72 inch, 1 pixel, 28.34645 centimetre,
// 12 pica, 1 otherwise) times a, divided by b.
Fixed UnitScale(int16_t units, Fixed a, Fixed b);
// 1, 10, 100, 1000, 10000 for precisions 1-5, 0 (fractions) for 6, 1000
// for any other.
int32_t PrecisionMultiplier(int16_t precision);

// The eight lengths into points and back; the two spares become 0.
void ScaleStandardLengths(DimStandard& standard);
void UnscaleStandardLengths(DimStandard& standard);

// unitScale and unitFactor of the working format for `tool`.
void SetDisplayScale(int16_t tool);

void LoadDimToolSettings(const DimToolData& data);
void LoadRecordSettings(const DimensionRecord& record);

// The value text's font, sizes and metrics into the tool state (from the
// record, or the current text style without one), leaving the port at the
// value text's font, style and size.
void SetUpDimTextMetrics(const DimensionRecord* record);

}  // namespace lm::calipers
