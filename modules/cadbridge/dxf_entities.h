// The ENTITIES section and the frame every entity converter shares: the
// dispatch by entity name, layer selection, pens, extents and skipping.
#pragma once

#include <cstdint>
#include <string>

#include "dxf_geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

// Reads entities up to "ENDSEC"; the host's stop answer into *stop.
int16_t ReadEntitiesSection(int16_t* stop);
// The converter of `name` (the entity's group pairs follow); *out is the
// object made or -1. The reader stops after the next group code 0.
int16_t DispatchEntity(const std::string& name, ObjectRef* out, const BlockMatrix* transform);

// Makes the named layer current, adding it when new; an empty name is the
// current layer. A name longer than the layer table's field is bad data.
int16_t SelectLayer(std::string name);
void ApplyEntityPen(ObjectRef object, int16_t colour, int16_t lineType, Fixed penWidth);
void ExtendImportExtents(Fixed top, Fixed left, Fixed bottom, Fixed right);
// Reads group pairs up to the next group code 0 (left unread); *out = -1.
int16_t SkipEntity(ObjectRef* out);
int16_t NewObjectOfKind(ObjectRef* out, int16_t kind);

// The entities met in ENTITIES sections since the import began.
int32_t EntitiesMet();

}  // namespace lm::cadbridge
