// One host undo record per style sheet change: it keeps the entries as they
// were (a paragraph style's ruler too), exchanges them with the live ones on
// undo and redo and brings the text up to date again; a deletion becomes
// final (the entry disposed, its id taken off the text) when its record
// leaves the history with the deletion in effect.
#pragma once

#include <cstdint>
#include <span>

#include "style_updates.h"

namespace lm::fontstyler {

enum StyleUndoKind : int16_t {
  kCharactersRedefined = 1,
  kParagraphsRedefined = 2,
  kCharacterDeleted = 3,
  kParagraphDeleted = 4,
};

// Posts the record for the listed entries (the changed or deleted one
// first) as they are now; false when none could be posted.
bool PostStyleUndoRecord(const StyleIdList& list, StyleUndoKind kind);

// Makes a deletion final now: the id off every text and the defaults, the
// entry disposed.
void FinishStyleDeletion(int32_t id, bool isCharacter);

}  // namespace lm::fontstyler
