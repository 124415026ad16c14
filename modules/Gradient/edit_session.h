// The gradient edit session: one object's gradient edited in place on the
// drawing through its handles. At most one runs; while it does, a hook of
// the module hears the tool events and a listener the document switches.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/gradient_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/pointer_types.h"

namespace lm::gradient {

// Begins a session on the object (0: the one selected object) with the
// colour record given, or with the object's own colour gradient when none
// is given. 1 when a session runs afterwards, 0 when none began (a hidden
// or missing object, not one selected object, no gradient), -1 for object
// -1.
int32_t EditObjectGradient(ObjectRef object, const GradientRecord* record);

// Begins a session on the object's transparency (0: the one selected
// object): its levels, or for an object without one a record whose first
// drag lays one. While a transparency tool is current, a transparency of
// another kind is first made that tool's kind. 1 when a session runs
// afterwards, 0 when none began, -1 for object -1.
int32_t EditObjectTransparency(ObjectRef object);

// Ends the running session; true when none remains. `keepSelection` 0
// selects the edited object again.
bool EndEditSession(bool keepSelection);

// Asks the view to draw the object again, grown by the handle tolerance,
// and while a session runs on it the area of the session's figure (which
// is taken away first; the view's redraw brings it back).
void InvalidateSessionArea(ObjectRef object);

// The object's colour gradient, fill first, else pen; nothing when neither
// is a gradient a session can edit.
std::optional<GradientRecord> ColourGradientOf(ObjectRef object);

bool EditSessionRuns();
ObjectRef EditSessionObject();
// The edited record while a session runs, else null.
const GradientRecord* EditSessionRecord();

// A press at the document point inside a session: the handle under it is
// dragged (a press on no handle moves the whole gradient when it lies in
// the handles' rectangle), and the record is written to the object when
// anything moved. 1 when the session took the press, 0 without a session.
int32_t SessionMouseDown(FixedPoint p);

// A right click at the document point (window point `window`) inside a
// session: the colour of the start or end place under it, or a new stop
// where it lies on the gradient, chosen in the host's colour pop-up preset
// to the colour there, and written to the object. 1 when the session took
// the click (also when the pop-up was cancelled), 0 off the gradient or
// without a session.
int32_t InsertStopWithColor(FixedPoint p, WindowPoint window);

// The same for a transparency: the level there, chosen in the level
// pop-up, becomes a new stop or the start's or end's level.
int32_t InsertStopWithLevel(FixedPoint p, WindowPoint window);

// A tool's TM_TOOL_SET_CURSOR: the session's cursor under the pointer
// shown; 0 without an event, else 1.
int32_t SetSessionCursor(const ToolMouseEvent* event);

// The cursor over p while a session runs, 0 without one.
int16_t SessionCursor(FixedPoint p, bool withModifier);

}  // namespace lm::gradient
