// Placing the axis of a Circular or Sweep extrusion before its surface is
// built: a temporary copy of the outline shows with its mirror image across
// a thick axis line at the object's edge, both in the exclusive-or pen; the
// user drags the axis (it never stops inside the object) and finishes with
// Return or Enter (or the host's end of the hooks), which replaces the
// source by the surface and puts it into edit mode. Another tool (but the
// eyedropper, magnifier and hand), or the undo of the Extrude step, cancels
// and leaves the source as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "extrusion_settings.h"
#include "record_builders.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/messages_types.h"

namespace lm::extrude {

// The axis: a degenerate rectangle whose corners are its two ends.
// Vertical axis (orientation 1) at the centre plus `ratio` half widths,
// 8 points beyond the top and bottom; horizontal (0) likewise across.
void PlaceMirrorAxis(const SweepParams& params, const FixedRect& bounds, FixedRect* axis);
// Where the axis goes for the pointer at `p`: horizontal at the nearer of
// the top and bottom edges while the pointer is over the object's width,
// vertical beside it; it follows the pointer outside the object and stops
// at the nearer edge over it. True when the orientation changed (the axis
// was placed anew).
bool MoveMirrorAxis(const FixedRect& bounds, FixedPoint p, SweepParams* params, FixedRect* axis);
// The axis's place as a signed multiple of the half width (vertical) or
// height (horizontal) from the centre.
double RadiusRatioOf(const SweepParams& params, const FixedRect& bounds, const FixedRect& axis);
// The object's bounds united with their mirror image across the axis.
FixedRect MirroredBounds(const SweepParams& params, const FixedRect& bounds);

struct SweepRadiusState {
  ObjectRef temporary = kNoObject;
  SweepParams params;
  FixedRect axis{};
  std::vector<FixedPoint> outline;
  ObjectRef source = kNoObject;
  ExtrusionSettings settings = ExtrusionSettings::BuiltIn();
  Listener* listener = nullptr;
};

// Null while no axis is being placed.
SweepRadiusState* CurrentSweepRadiusEdit();

// Starts the mode on the temporary copy; 0, or the error of making its
// outline (nothing started).
// The settings applied go onto the surface; their rotation turns it.
int16_t BeginSweepRadiusEdit(ObjectRef temporary, const SweepParams& params, const ExtrusionSettings& settings,
                             ObjectRef source);
// Builds the surface as the "EndSurf" step and enters edit mode on it.
void FinishSweepRadiusEdit();
// Ends the mode keeping nothing: the temporary copy goes, the source stays.
void CancelSweepRadiusEdit();
// The surface object, or -1 (with the mode going on when no undo group
// could be opened).
ObjectRef EndSurf(bool withUndo);

int32_t SweepHookProc(uint32_t code, void* data);

}  // namespace lm::extrude
