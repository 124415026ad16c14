// Applying extrusion: the palette's object becomes an extruded object (its
// outline, composite contours, captured text glyphs or group members as
// parts) that replaces it as one undoable step, or an object that is already
// extruded takes the new settings.
#pragma once

#include <cstdint>

#include "extrusion_settings.h"
#include "record_builders.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::extrude {

inline constexpr int32_t kStrCircularText = 22008;
inline constexpr int32_t kStrCircularComposite = 22009;
inline constexpr int32_t kStrCircularGroup = 22010;
inline constexpr int32_t kStrCircularOther = 22013;
inline constexpr int32_t kStrUndoExtrude = 22015;
inline constexpr int32_t kStrRedoExtrude = 22016;
inline constexpr int32_t kStrUndoApply = 22023;
inline constexpr int32_t kStrRedoApply = 22024;
inline constexpr int32_t kStrApplyOperation = 22003;
inline constexpr int32_t kStrTooManyPoints = 22005;
inline constexpr int32_t kStrTooManyContours = 22006;
inline constexpr int32_t kStrNoMemory = 22007;
inline constexpr int32_t kStrDoubleByteSkipped = 22029;

// The failure of applying: "apply extrusion" with the reason `detail`.
void ShowApplyError(int16_t error, int32_t detail);

// The object's frame becomes the one its record projects to.
void FitFrameToRecord(ObjectRef object);

// 0 when done or when there was nothing to do; *refused (when given) is 1
// when the eligibility check refused the object.
int16_t ApplyExtrusion(ExtrusionSettings* settings, bool interactive, int32_t* refused);
int16_t ExtrudeObject(ObjectRef source, ObjectRef* result, ExtrusionSettings* settings, bool interactive);
int16_t ExtrudeOutlineObject(ObjectRef work, ObjectRef* result);
int16_t ExtrudeComposite(ObjectRef work, ObjectRef* result);
int16_t ExtrudeGroup(ObjectRef group, ObjectRef* result);
int16_t ExtrudeRevolvedAtOnce(ObjectRef work, ObjectRef* result, ExtrusionSettings* settings);
// The revolution's parameters from the settings; a Sweep of 360 degrees is
// made a Circular extrusion.
SweepParams RevolutionParamsFor(ExtrusionSettings* settings);
// The result takes the source's place; an interactive apply then puts it
// into edit mode within the same undo step.
int16_t ReplaceWithExtrusion(ObjectRef source, ObjectRef result, ExtrusionSettings* settings, bool hadTransform,
                             const Matrix* transform, bool interactive);
int16_t ReapplyExtrusion(ObjectRef object, ExtrusionSettings* settings);

// The menu command: the extrude palette opens.
int32_t ExtrudeSelection(const MenuCommandRecord& record);

}  // namespace lm::extrude
