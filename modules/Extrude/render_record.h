// Drawing an extrusion record: one 3D database per part, the parts ordered
// far to near, each painted into the current drawing port and destroyed
// again. No database outlives the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "object_db.h"
#include "record_access.h"

namespace lm::extrude {

// Syncs the light's colour model to the material's, frames the facets when
// the host asks for it, and renders every part.
void RenderExtrudedObject(Record record);
// The parts alone, as the light preview draws them.
void RenderExtrusionData(Record record);
// True when every part got a database and was drawn; false, with nothing
// drawn, for a record without parts, a damaged chain or a part whose
// database cannot be built.
bool RenderObjectParts(Record record);

void FillRenderSetup(Record record, const PartSpan* part, RenderSetup* setup);
// The part's kind, surfaces, contours and points, with the record's setup.
void PrepareObjectSpec(Record record, const PartSpan& part, ObjectDBSpec* spec);
// The same for a part block at `at`, inside the record or apart from it.
void PreparePartSpec(Record record, const uint8_t* at, uint32_t vertexStart, int32_t pointCount, ObjectDBSpec* spec);

struct PartDepthEntry {
  PartSpan part;
  std::shared_ptr<ObjectDB> database;
  double maxZ = 0;
};
// Ascending by maximum Z; equal keys keep their order.
void SortPartsByDepth(std::vector<PartDepthEntry>& entries);

void SyncLightColorModel(Record record);

}  // namespace lm::extrude
