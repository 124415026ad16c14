// Tool 12, the angular dimension: a press on one straight edge, a press on a
// second, then the arc follows the pointer until the next press fixes it;
// and the drawing and rebuilding of stored angular dimensions.
#pragma once

#include <cstdint>

#include "angular_geometry.h"
#include "dim_settings.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

// kClickNoDimension until a press completes a dimension, then 0.
int32_t AngularMouseDown(DimToolData* data, Fixed v, Fixed h, int16_t tool);
int32_t DrawAngularDimension(ObjectRef object, const FixedRect& area);
void DrawAngularDimensionData(const DimensionRecord& record, const FixedRect& area);
void RebuildAngularDimension(DimensionRecord& copy, ObjectRef object);

// The record's points from the geometry as fractions of `frame`, grown first
// to hold both edges; the settings and font of the tool state.
void StoreAngularGeometry(DimensionRecord& record, const AngularGeometry& g, FixedRect& frame);
// The geometry from the record's points in `frame`, its settings made
// current and its rays and arc laid out again.
void LoadAngularGeometry(const DimensionRecord& record, const FixedRect& frame, AngularGeometry& g);

}  // namespace lm::calipers
