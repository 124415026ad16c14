// New page-level items (sheets, pages, slides or frames): inserting them
// with the master's layers and link, and the palette menu's Add command
// with its name dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_queries.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kNewItemDialogId = 5001;
inline constexpr int16_t kNewItemNameField = 109;
inline constexpr int16_t kNewItemLabel = 300;

struct NewItemRecord {
  char name[kPageNameSize];
  uint8_t changed;
};

// "Sheet ", "Page ", "Slide " or "Frame " and the page count + 1.
void DefaultItemName(int32_t layoutType, int32_t isAnimation, char* out, int32_t size);
// Inserts `count` items next to item `index` of the document's pages, each
// with its first layer named, the master's layers and link when a master
// precedes it and the default transition on slides; goes to the last one.
// `pages` receives the new items.
int32_t InsertPageItems(int32_t index, int32_t after, int32_t count, PageRef* pages);
// Inserts a copy of each listed item next to item `index` (as
// InsertPageItems): its master link, its name with the " Copy" suffix, its
// shared layers themselves and copies of its own layers, at their places.
// `copies` receives the new items; on a failure it is emptied (inserted
// items stay for the caller's undo group, copies never placed are freed).
int32_t DuplicatePages(int32_t index, int32_t after, const std::vector<PageRef>& sources, std::vector<PageRef>* copies);
// The copies put next to the page at `followerIndex` of the pages that
// follow the master (one past the last: after it), and the first copy made
// current. An index outside them copies nothing.
int32_t DuplicatePagesAt(int32_t followerIndex, int32_t after, const std::vector<PageRef>& sources);
// One item at the end, named from the record unless that is the default
// name; one undo step.
int32_t AddPageItem(const NewItemRecord& record, const char* defaultName);
// Nonzero when the dialog closed with OK.
uint8_t ShowNewItemDialog(NewItemRecord* record);
void NewItemCommand(DialogWindow* palette);

}  // namespace lm::sheetdeck
