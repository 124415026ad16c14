// Building a blend from the selected key objects: the walk over the pairs,
// groups as key objects, the checks of inks and effects, and the blend
// group of a live blend with its attachments.
#pragma once

#include <cstdint>

#include "blend_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/undo_types.h"

namespace lm::morphsteps {

// The Blend command's entry: 0, or the error of posting the creation undo
// record; the engine's error word tells the rest (3 cancelled, -108 out of
// memory).
int16_t BuildBlendFromSelection(BlendSettings& settings, BlendGroupInfo& info, uint16_t toolId);
// Builds the blend of the selection; *path is the chosen path or -1, and
// comes back as its duplicate (result 1) when the path was a key object.
uint8_t BuildBlend(const BlendSettings& settings, ObjectRef* path);
// 0 all inks solid (or none), 1 the user chose Cancel, 2 Ignore. 1 as the
// object is the selection.
int16_t CheckSolidInks(ObjectRef object);
// The members of a group as key objects blend member by member: nested
// groups are collected in their place.
int32_t FlattenGroup(ObjectRef group, ObjectList* list);
// The host draws the object at once.
void UpdateObjectNow(ObjectRef object, int32_t flag);

}  // namespace lm::morphsteps
