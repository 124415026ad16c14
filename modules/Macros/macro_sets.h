// What the module does with the host's two macro sets: the palette lists
// that mirror them, deleting and clearing macros (the document set with
// undo, the application set without) and the palette's name search.
#pragma once

#include <cstddef>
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

// Nothing picked for the Macro tool any more.
void ForgetPickedMacro();

// The macro whose self-reference is being checked, or null: the instance
// code clears it when it meets an instance of that macro.
extern const MacroEntry* gMacroGuard;

// The document's instances of the macro (a host object list the caller
// disposes of); null when memory ran out.
ObjectList* CollectMacroObjects(const MacroEntry& entry);
// Resizes the document macro's picture to `size` bytes and copies `picture`
// into it; false when the host kept the old one. `stored`, when given, gets
// the macro's picture as stored (null when the host has none).
bool StoreMacroPicture(const MacroEntry& entry, const void* picture, uint32_t size, void** stored = nullptr);
// Keeps the document macro's picture and frame for its undo step, before a
// replace stores new ones; false when nothing was posted.
bool PostReplaceMacroUndo(const MacroEntry& entry);

// Upper-cases `text` in place; the 1-based index of the first macro of the
// current list from `start` on (then from 0) whose name begins with it
// regardless of case; 0 when none, for an empty text or an empty list.
int16_t FindMacroByName(char* text, int16_t start);
// Writes the name of entry `index` (from 0), terminated, into `name`.
using NameAtIndex = void (*)(int32_t index, char* name, size_t size, const void* context);
// The first of `count` names from index `start` on (then once more from the
// first, when `start` was not 0) that begins with `text`, without regard to
// case: its index + 1, or 0. `text` is upper-cased.
int16_t FindNameWithPrefix(char* text, int16_t start, int32_t count, NameAtIndex nameAt, const void* context);

}  // namespace lm::macros
