// 3D edit mode: one extruded object at a time shows its edit box instead of
// its selection handles, and every press on the view is one undoable "Edit
// Extrude" step that turns or stretches it. The mode runs as a tool-event
// hook until Esc, another tool (but the eyedropper, magnifier, hand and
// arrow), the host's end of the hooks or the document's close; leaving is the
// "Exit Extrude" step, which makes the frame symmetric about the object's
// centre of rotation once it was turned or stretched.
#pragma once

#include <cstdint>
#include <span>

#include "record_access.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/procs/messages_types.h"

namespace lm::extrude {

// The object's busy flag while it is dragged in edit mode or its mirror
// axis is placed.
inline constexpr uint32_t kObjectBusy = 0x8000;
// Asks an edit mode to end (as the host's end of the hooks does).
inline constexpr uint32_t kNoticeEndEditMode = 0x2C000015;

// The state of the running edit mode.
struct EditModeState {
  ObjectRef object = kNoObject;
  FixedRect frame{};  // the object's bounds at the start, updated by stretches
  bool handlesShown = false;
  bool changed = false;
  uint8_t liveDrag = 0;
  Listener* listener = nullptr;
};

// The span widened on the side nearer `centre` until the centre lies in its
// middle, plus a point (the side away from it moves when it is halfway).
void SymmetricSpan(double centre, double& low, double& high);

// The shared slot ('Extr', number): 0 edit mode, 1 the axis placing.
SharedSlot ExtrudeSlot(int32_t number);
// A listener of the module's own for the notices, or null (nothing made).
Listener* NewNoticeListener(HostProc handler, std::span<const uint32_t> notices);
void DisposeNoticeListener(Listener* listener, std::span<const uint32_t> notices);
// The key commands that are carried out by nobody while either mode runs.
bool IsSwallowedKeyCommand(uint16_t command);

// Null while no object is in edit mode.
EditModeState* CurrentEditMode();

// 0 when the object is not an extruded object, is in edit mode already or
// is refused as damaged (with one alert); 1 otherwise, also when the mode
// could not be made (then nothing changed).
uint8_t EnterExtrudeEdit(ObjectRef object);
// Ends the running mode without an undo step; always 1.
uint8_t LeaveExtrudeEdit(bool recomputeFrame);
// The same for an undo or redo about `object`: only when it is the one in
// edit mode.
void LeaveEditModeOf(ObjectRef object);
// The "Exit Extrude" step; 1, with edit mode going on when no undo group
// could be opened.
uint8_t ExitExtrudeEdit();
// A replayed step ends as the recorded one did: the user's edit mode, whose
// end recorded it, is left with the "Exit Extrude" step (the frame made
// symmetric about the centre of rotation), when it is `object`'s.
void EndReplayedEdit(ObjectRef object);

// The tool-event hook of the mode.
int32_t EditHookProc(uint32_t code, void* data);

// Sets (combine false) or post-multiplies (combine true) the object's orientation
// as one "Edit Extrude" step, entering edit mode first; 0 when done or when
// the object does not qualify, else the error of the undo group.
int16_t EditExtrude(ObjectRef object, const Matrix4& matrix, bool combine);
// Whether the object's orientation is `m` already: no turn is then needed.
bool SameOrientation(ObjectRef object, const Matrix4& m);

}  // namespace lm::extrude
