// The recording of gradient edits: when an edit session ends while the host
// records, each property of the gradient that differs from the copy taken
// when the session began becomes one small step of the recording, and a
// replay of such a step sets that property of the selected object's
// gradient.
#pragma once

#include <cstdint>

#include "sdk/gradient_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::gradient {

// Owner code of the steps and their action ids (stored in recordings).
inline constexpr uint32_t kEditStepOwner = 0x4F504151;  // 'OPAQ'
inline constexpr uint32_t kStepKind = 24399;
inline constexpr uint32_t kStepStartLevel = 24420;
inline constexpr uint32_t kStepEndLevel = 24421;
inline constexpr uint32_t kStepStartX = 24422;
inline constexpr uint32_t kStepStartY = 24423;
inline constexpr uint32_t kStepExtentX = 24424;
inline constexpr uint32_t kStepExtentY = 24425;
inline constexpr uint32_t kStepRadialAngle = 24426;

// Tells the host that a step meant for the recording could not be made, so
// the recording is marked incomplete and the user told once.
void ReportStepNotRecorded(uint32_t ownerCode, uint32_t actionId);

// The copy a session compares against when it ends.
void TakeReferenceCopy(ObjectRef object, const GradientRecord& record);
ObjectRef LastEditedObject();

// Writes the steps for the properties in which `record` differs from the
// reference copy, then forgets the copy's object. Nothing is written while
// the host does not record.
void RecordGradientEdits(const GradientRecord& record);
// The same for a colour gradient session on `object`: when its stops were
// changed (added, moved, removed or re-coloured), which no property step
// says, the object's whole gradient is one fill step instead.
void RecordColourGradientEdits(ObjectRef object, const GradientRecord& record);

// Whole degrees, 0 to 360, of a radial gradient's end seen from its start
// in the object's box (0 up, 90 right, 180 down).
int32_t RadialAngle(const GradientRecord& record, ObjectRef object);

// The value a kind is stored as in the kind step, and back (0 for a stored
// value no kind has).
int16_t StoredKind(int32_t kind);
int32_t KindOfStored(int16_t stored);

// Plays one step back onto the one selected object's colour gradient (a
// level step, or an object without one: onto its transparency): 0 when done, -1 (the object left as it was) for an
// unknown step, data of the wrong size, a value out of range or no single gradient object.
int32_t PerformEditStep(uint32_t actionId, const void* data, uint32_t size);

}  // namespace lm::gradient
