// The input method's composition in a curve text edited in place: the
// composed characters stand in the working copy, marked by how the input
// method shows them, until the composition ends; the input method's byte
// offsets count two for a double-byte character.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/input_method.h"

namespace lm::pathglyph {

// The character of the working copy at the byte offset, and back.
int32_t CharIndexOfByte(int32_t offset);
int32_t ByteOffsetOfChar(int32_t index);

// The hook's composition events; each answers 1 when it handled the event.
int32_t StartComposition(CompositionStart& start);
int32_t UpdateComposition(const CompositionRecord& record);
int32_t EndComposition(const CompositionSpan& span);
int32_t Reconvert(const CompositionSpan& span);
int32_t PlaceCompositionWindow(CompositionWindowQuery& query);
int32_t HitEditedObject(EditedObjectHitQuery& query);
// The input method's questions: the typing font's kind, and whether the
// edit takes the composition in place (while its working copy is held).
int32_t AnswerInputFont(InputFontQuery& query);
int32_t AnswerInputInPlace(InputMethodQuery& query);
// The mark under a character the input method composes, by how it shows
// the character's clause (its drawCode): dotted while being typed, thin
// once converted, thick for the clause being chosen; in the port's fill
// and matrix, from `from` (the baseline) along `length`. Nothing on output.
void DrawCompositionMark(FixedPoint from, Fixed length, uint8_t drawCode);
// An edit ending while the input method composes keeps what was composed, unmarked.
void ForgetComposition();

}  // namespace lm::pathglyph
