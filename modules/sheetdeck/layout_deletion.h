// Deleting a numbered range of page-level items: the Delete command of the
// Layout menu, its dialog and the deletion that its recorded step replays.
#pragma once

#include <cstdint>

namespace lm::sheetdeck {

// Indexes from 1 among the document's pages (the master page not counted),
// in either order.
struct DeleteRange {
  int32_t first = 1;
  int32_t last = 1;
};

inline constexpr int16_t kDeleteDialogId = 5009;
inline constexpr int16_t kDeleteFirstItem = 314;
inline constexpr int16_t kDeleteLastItem = 315;
inline constexpr int16_t kDeleteFrameItem = 316;

// From the current page (1 on the master page) to the last page.
DeleteRange GetDefaultDeleteRange();
// Nonzero when the dialog was closed with OK; the range holds the entries.
uint8_t RunDeleteItemsDialog(DeleteRange* range);
// 0 or the host's status; a range that would leave no page, or that names
// a page the document does not have, deletes nothing (the first with its
// alert, the second with -1).
int32_t DeletePageRange(const DeleteRange& range);
void DeleteItemsCommand();

}  // namespace lm::sheetdeck
