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

// Counts an entity of `kind` that was not converted, for the report after the import.
void NoteLeftOut(const std::string& kind);
void ApplyEntityPen(ObjectRef object, int16_t colour, int16_t lineType, Fixed penWidth);
void ExtendImportExtents(Fixed top, Fixed left, Fixed bottom, Fixed right);
// Reads group pairs up to the next group code 0 (left unread); *out = -1.
int16_t SkipEntity(ObjectRef* out);
// A new object of the kind on top of the current layer (left unplaced
// without `place`); -108 when the host cannot make or place it (*out may
// then hold the half-made object), kStatusTooManyObjects past the import's
// object limit.
int16_t NewObjectOfKind(ObjectRef* out, int16_t kind, bool place = true);

// The entities met in ENTITIES sections since the import began.
int32_t EntitiesMet();

}  // namespace lm::cadbridge
