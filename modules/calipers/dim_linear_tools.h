// The eleven linear dimension tools: the click sequence of each, what a
// chain and a datum keep between clicks, the adjustment of picked points,
// and the placement drag that positions the dimension line and label.
#pragma once

#include <cstdint>

#include "dim_linear_layout.h"
#include "dim_settings.h"

namespace lm::calipers {

// Results beyond those of every tool (dimension_families.h).
enum LinearClickResult : int32_t {
  kClickPlaced = 0,
  kChainMember = -102,
  kChainStarted = -103,
  kChainEnded = -104,
};

// A press of tool 1 to 11 at the document point, with the new dimension
// object as the tool state's object.
int32_t LinearDimensionClick(DimToolData* data, Fixed v, Fixed h, int16_t tool);

// The placement drag from the press point: the pointer places the dimension
// line until the button is let go or another press ends it. True for a
// double click. `bounds` gets the dimension's rectangle.
bool TrackLinearPlacement(DimGeometry& g, int16_t family, FixedRect& bounds, DimensionRecord& record,
                          const FixedPoint& press);

// 1 when the points differ by less than 1.0 in both coordinates.
int32_t SamePointWithinOne(const FixedPoint& a, const FixedPoint& b);

}  // namespace lm::calipers
