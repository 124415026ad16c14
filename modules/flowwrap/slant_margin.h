// Slant Margin: the frame of one selected text becomes a parallelogram. The
// command takes a drop cap and a wrap off the text, brings a slanted frame
// back to its plain rectangle and shows the frame's corner handles; dragging
// a handle sets how far the lines move along per point down the frame and
// which corner the slant keeps in place. The command and every later drag
// are undo steps of their own.
#pragma once

#include <cstdint>
#include <optional>

#include "flowwrap_ids.h"
#include "sdk/sdk.h"
#include "sdk/text_layout_records.h"

namespace lm::flowwrap {

inline constexpr StringId kStrUndoSlant = StringId(5024), kStrRedoSlant = StringId(5025);

// The command (and the replay of its step), on the selection.
void SlantMargins();
// Puts a slant of `amount` (points along per point down, 16.16) anchored at
// `corner` (0 to 3) on the text in edit, keeping the text's `link` in the
// new block; 0 or the host's memory error.
int32_t ApplySlant(Fixed amount, int16_t corner, const std::optional<TextLinkData>& link);
// Posts an undo record of the text's slant as it is now; null when none.
UndoRecord* RecordSlantChange(ObjectRef text);
// Ends the handle editing, when it runs.
void EndSlantHook();
// The text whose handles are shown; -1 when none.
ObjectRef SlantedObject();

}  // namespace lm::flowwrap
