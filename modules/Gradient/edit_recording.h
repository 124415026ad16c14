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

// A step of our own, written before the property steps of one session:
// the next `count` steps (1 to 16) are replayed onto the colour gradient
// (target 0) or the transparency (target 1), which an object having both
// could not tell from the steps themselves. Data: two 32-bit values.
inline constexpr uint32_t kEditTargetStep = 26318;
inline constexpr int32_t kEditTargetColour = 0;
inline constexpr int32_t kEditTargetTransparency = 1;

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

// The end of a session on `object`, whose gradient (colour, or with
// `transparency` its transparency) is now `record`: stops changed (added,
// moved, removed or re-coloured), which no property step says, or a
// transparency laid where there was none, become one step holding the
// whole gradient; otherwise the property steps are written behind an
// edit-target step naming the gradient they belong to.
void RecordSessionEdits(ObjectRef object, const GradientRecord& record, bool transparency);

// Whole degrees, 0 to 360, of a radial gradient's end seen from its start
// in the object's box (0 up, 90 right, 180 down).
int32_t RadialAngle(const GradientRecord& record, ObjectRef object);

// The value a kind is stored as in the kind step, and back (0 for a stored
// value no kind has).
int16_t StoredKind(int32_t kind);
int32_t KindOfStored(int16_t stored);

// Plays one step back onto the one selected object's gradient: the one an
// edit-target step named, else the colour gradient (a level step, or an
// object without one: the transparency). An edit-target step itself is
// taken (0) when its values are in range. 0 when done, -1 (the object left
// as it was) for an unknown step, data of the wrong size, a value out of
// range or no single gradient object.
int32_t PerformEditStep(uint32_t actionId, const void* data, uint32_t size);
// Forgets an edit target not used up (a replay that stopped midway).
void ForgetEditTarget();

}  // namespace lm::gradient
