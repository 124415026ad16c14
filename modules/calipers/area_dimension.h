// Tools 16 and 17: one press on an object makes a plain text label at the
// pointer with the object's area or perimeter in the document's units. The
// label is not a dimension object and keeps no link to what it measured.
#pragma once

#include <cstdint>
#include <string>

#include "dim_settings.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

enum MeasureKind : int16_t { kMeasureArea = 1, kMeasurePerimeter = 2 };

// 0 with the label as the tool state's object; kClickNoDimension when no
// object is under the pointer or the label could not be made.
int32_t AreaDimensionClick(DimToolData* data, Fixed v, Fixed h, int16_t tool);
// The new text object 128 x 64 points at `at`, holding the label; 0 when
// none was made.
ObjectRef MakeMeasureLabel(const DimToolData& data, int16_t tool, const FixedPoint& at, ObjectRef measured);
// "Area = 1.00 sq. in.", "Perimeter = 4.00 in. "; "N.A." for a measure the
// host has not (zero, negative or not a number).
std::string BuildMeasureText(const DimToolData& data, ObjectRef measured, MeasureKind kind);

}  // namespace lm::calipers
