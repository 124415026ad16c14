// Which document a pane window belongs to: the Type palette's ruler and the
// vertical ruler are entered with the document that was active when they
// were made, so that they draw and refresh for their own document while
// another one is active. The table holds 100 windows; a window beyond them
// is not entered and then works on the active document.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/sdk.h"

namespace lm::fontstyler {

struct WindowDocumentPair {
  void* window;  // null: a free pair
  DocumentRef document;
};
inline constexpr int kWindowDocumentPairs = 100;

// The table as a host block the host keeps for the module; null when it
// cannot be had.
WindowDocumentPair* NewWindowDocumentTable();

// Each does nothing without the module's table.
void RegisterWindowDocument(void* window, DocumentRef document);
void UnregisterWindowDocument(void* window);
// 0 when the window is not entered.
DocumentRef FindWindowDocument(void* window);
// Makes the window's document current; the one that was current before, or
// 0 when nothing was switched.
DocumentRef SwitchToWindowDocument(void* window);
void SwitchBackDocument(DocumentRef document);

}  // namespace lm::fontstyler
