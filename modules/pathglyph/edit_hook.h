// The tool-event hook of an edit in place: the keys, typing, deletion,
// moving between the members of a chain, word selection and the Edit
// menu's events while a curve text is edited.
#pragma once

#include <cstdint>

#include "curve_text_record.h"
#include "sdk/geometry.h"

namespace lm::pathglyph {

// The host's undo texts of typing, which composing shares.
inline constexpr int32_t kStrUndoTyping = 13653, kStrRedoTyping = 13654;

int32_t EditHook(uint32_t code, void* data);

// The key's character code with the event modifier bits; 1 when handled.
int32_t EditKey(int16_t modifiers, uint8_t code);
// One character (two bytes for a double-byte one) at the caret or in place
// of the selection.
void TypeCharacter(uint8_t byte, uint8_t second);
// Inserts the entry at `index` of the working copy, its style interned and
// its size measured; false when the copy cannot grow.
bool InsertTyped(int32_t index, CurveTextChar entry);
// The style a character typed before `index` takes: the typing style, else
// that of the character before.
int32_t TypingStyleAt(int32_t index);
// Deletes the selection, or the character after (`forward`) or before the caret.
void DeleteSelection(bool forward, bool redraw);
// Editing goes on in the next (or previous) member of the chain; false
// when there is none to go to.
bool MoveToChainMember(bool forward);
// Typing that runs past what the path of a chained member holds (`held`
// characters) goes on in the next member (not a closing receiver): the
// edit ends, its text flows on, and editing begins there with the caret
// `index` - `held` in. False when the edit stays.
bool CaretPastEnd(int32_t index, int32_t held);
// The word at the point (the whole text with `whole`) becomes the
// selection; false when no character is there.
bool SelectWordAt(FixedPoint point, bool whole);
// Ends the edit as one undo step that a later undo takes back into editing.
void EndEditWithUndo(const char* undoText, const char* redoText);

}  // namespace lm::pathglyph
