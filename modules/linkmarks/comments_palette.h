// The Comments palette: the document's comments, one row each, filtered by
// reviewer; New adds one to the selected text or else the selected objects,
// Remove takes away one of the user's own, a double click goes to the
// commented object on its page.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

inline constexpr int16_t kCommentsPaletteId = 1297;

// Opens the palette where it was closed, or brings the open one forward.
void OpenCommentsPalette();
// The window the host asked for (left out of sight; the host places it).
DialogWindow* CreateCommentsPalette();
// Opens the palette again when it was open as the host saved its state.
void RestoreCommentsPalette();
// The host's TM_SELECTION_CHANGED: the open palette's rows and buttons again.
void CommentsSelectionChanged();
// Rebuilds the open palette's reviewers and rows from the document.
void RefreshCommentsPalette();
// The reviewer text comments made here carry: the registered user's name,
// then the initials in square brackets.
std::string ReviewerText();
int32_t CommentsPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

}  // namespace lm::linkmarks
