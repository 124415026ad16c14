// What the module does with the host's two macro sets: the palette lists
// that mirror them, deleting and clearing macros (the document set with
// undo, the application set without) and the palette's name search.
#pragma once

#include <cstdint>

#include "palette_globals.h"

namespace lm::macros {

// Rebuild a palette list from the host's set: only listed macros enter it.
void RebuildDocumentSet();
void LoadApplicationMacroSet();

// Nonzero when done; posts an undo step that lists the macro again.
uint8_t DeleteDocumentMacro(const MacroEntry& entry);
// The undo group's status: 0 when done or when the list is empty.
int32_t ClearDocumentSet();
uint8_t DeleteAppMacro(const MacroEntry& entry);
void ClearAppSet();

// Upper-cases `text` in place; the 1-based index of the first macro of the
// current list from `start` on (then from 0) whose name begins with it
// regardless of case; 0 when none, for an empty text or an empty list.
int16_t FindMacroByName(char* text, int16_t start);

}  // namespace lm::macros
