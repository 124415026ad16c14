// The spelling check of curve text: a word ended while typing goes to the
// speller, which corrects it or has its characters marked (a style bit the
// marks travel with through edits, undo and storage); a right click on a
// marked character hands the click to the speller's suggestions.
#pragma once

#include <climits>
#include <cstdint>

#include "curve_text_record.h"
#include "sdk/object_context_click.h"

namespace lm::pathglyph {

inline constexpr int32_t kNothingChanged = INT32_MAX;
inline constexpr int32_t kCheckTyping = 0, kCheckWord = 1;

bool IsMarkedMisspelled(CurveTextRecord* record, const CurveTextChar& entry);
// Marks (or unmarks) `count` characters from `first` of the object (its
// working copy while it is edited); a range that starts before 0 or runs
// past the object's end goes on in the members before and after it in its
// chain. The first changed index of the object, or kNothingChanged.
int32_t MarkMisspelled(int32_t first, int32_t count, bool mark, ObjectRef object);
// Typing (`typed` just went in before `index`): a word character unmarks the
// word being typed; any other character has the word it ends checked,
// corrected or marked. Otherwise the word around `index` is checked. The
// first changed index, or kNothingChanged.
int32_t CheckSpellingAt(int32_t mode, uint8_t typed, int32_t index, ObjectRef object);
// The speller's dictionaries changed: the object takes the new stamp and
// every marked word in it is checked again (a word now accepted loses its
// mark).
void RecheckObjectSpelling(ObjectRef object);
// After a key typed into the edited text, the caret after it.
void CheckTypedCharacter(uint8_t typed);
// The owner's answer to the right click on a curve text.
int32_t CurveTextContextClick(ObjectContextClick& click);

}  // namespace lm::pathglyph
