// The SVG writer's refinement of the drawing-call gate. The host's shape
// procedures paint a shape as a fill and then a stroke of the same path; the
// gate holds the fill back while a shape procedure runs and, when the stroke
// of the very same path follows, hands both to the writer as one path with
// both paint bits, so one element carries fill and stroke.
#pragma once

#include <cstdint>

#include "exportkit/errors.h"
#include "sdk/draw_port.h"

namespace vectorweb::SvgGate {

// Drops any held call and turns the refinement on or off.
void Enable(bool on);
// Hands a held call to the writer with `flags` (0: its own); 0 when nothing was held.
int32_t FlushPending(int32_t flags);
bool HasHeldPath();
void DropHeldPath();
// -129 when the call was not taken; else the hook's answer.
inline constexpr int32_t kNotTaken = -129;
int32_t HoldOrMerge(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts,
                    int16_t subpaths);
// The same paint structure and the same points: the stroke of the held fill.
bool MatchesHeldPath(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts,
                     int16_t subpaths);

// Hooks of the port's fields.
int32_t PolyShapePassOn(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t CurveShapePassOn(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t PolyPath(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t CurvePath(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t SaveState();
int32_t ClipState();
int32_t RestoreState(int32_t state);
// Answers 0 and draws nothing.
int32_t IgnoreDrawCall(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);

// Puts the SVG writer's hooks into the host's port and view procedures.
void InstallHooks(lm::exportkit::RestoreList& list);

}  // namespace vectorweb::SvgGate
