// The four circle and arc tools of the host's oval group: Circle 3 Points,
// Circle Radius, Arc 3 Points and Arc Radius. Each follows the pointer
// between its clicks and makes one host oval or arc as one undoable step.
#pragma once

#include <cstdint>

#include "circle_geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::shapekit {

// Registers the four tools; the results are not needed by the start-up.
void RegisterCircleTools(int16_t toolId);

int32_t CircleToolProc(PaletteTool* tool, uint32_t code, void* data);

// The object the tool makes from its points (the third point of the
// two-point tools is their second); 0 when set, kNoCircle when the points
// give no valid circle or arc.
int32_t SetCircleGeometry(ObjectRef object, int32_t toolType, const PointD& s, const PointD& q, const PointD& m);
// The geometry after the second click alone.
int32_t SetTwoPointGeometry(ObjectRef object, int32_t toolType, const PointD& s, const PointD& q);

}  // namespace lm::shapekit
