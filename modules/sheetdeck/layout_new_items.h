// New page-level items (sheets, pages, slides or frames): inserting them
// with the master's layers and link, and the palette menu's Add command
// with its name dialog.
#pragma once

#include <cstdint>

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
// One item at the end, named from the record unless that is the default
// name; one undo step.
int32_t AddPageItem(const NewItemRecord& record, const char* defaultName);
// Nonzero when the dialog closed with OK.
uint8_t ShowNewItemDialog(NewItemRecord* record);
void NewItemCommand(DialogWindow* palette);

}  // namespace lm::sheetdeck
