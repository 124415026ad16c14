// The URL palette's grid (item 2510): every URL the document knows, one a
// row: the object URL table's texts, the link texts of its text and the
// names of its pages, each text once (upper and lower case differ).
// Clicking a row puts its URL into the field, typing the field selects the
// row of that text, double-clicking a row replaces its URL everywhere, and a
// row dragged onto an object gives the object its URL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

inline constexpr int32_t kUrlGridItem = 2510;

// The object URL table's texts, then the text links', each once.
std::vector<std::string> DocumentUrls();
// The texts in the order the grid lists them: those and the pages' names.
std::vector<std::string> CollectPaletteUrls();

void SetUpUrlGrid(DialogWindow* palette);
// Rebuilds the rows; only rows whose text changed are drawn again.
void RefreshUrlGrid(DialogWindow* palette);
// Forgets the rows when the palette closes.
void ClearUrlGrid();
// The list's events (TM_DIALOG_DRAW_LIST_ROW, TM_DIALOG_LIST_SELECT,
// TM_DIALOG_LIST_DOUBLE_CLICK, and a row's drag onto an object of the page:
// TM_DIALOG_LIST_DRAG_START, TM_DIALOG_LIST_DROP_ON_PAGE); 1 when handled.
int32_t UrlGridEvent(DialogWindow* palette, uint32_t code, void* extra);
// After the user typed into the field: Assign and the row follow its text.
void UrlFieldChanged(DialogWindow* palette);

}  // namespace lm::linkmarks
