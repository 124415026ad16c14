// The palette's rows: their order (pages, master rows, layers, objects and
// group members as the expansion store opens them), the count that sizes the
// list, and the refresh that recomputes a row from the document and marks
// only the cells whose values changed.
#pragma once

#include <cstdint>

#include "layout_items.h"
#include "palette/layout_row.h"
#include "palettekit/host_string.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Brings the list up to date with the document: its count, the list's row
// count, the rows that are or will be shown, the selection's anchor and the
// scrolling. With resetSelection the palette selection is emptied first.
int32_t RefreshRowList(DialogWindow* dialog, int32_t resetSelection);
void CountRows(DialogWindow* dialog, int32_t* count);
void RefreshRow(DialogWindow* dialog, int32_t row, const LayoutItem& item, int32_t number);
int32_t UpdateRowRecord(DialogWindow* dialog, int32_t row, const LayoutItem& item, int32_t* changed, int32_t number);

// The text of a page-level row; `out` holds kRowNameSize bytes.
void GetPageRowName(PageRef page, char* out, int32_t number);
// The first 123 bytes of `text` at most, never splitting a double-byte
// character of the code page (the system's by default), terminated.
void CutRowName(const char* text, char (&out)[kRowNameSize], uint32_t codePage = 0);
void UpdateTreeLines(DialogWindow* dialog, const Rect16& rowRect, const LayoutItem& item,
                     uint32_t (&treeLines)[kTreeLineDepths], int32_t* changed);

int32_t DescribeUnnamedObject(ObjectRef object, palettekit::HostString* text);
int32_t AppendFillAndPenNames(ObjectRef object, palettekit::HostString* text);
// `out` holds 256 bytes.
void GetInkDisplayName(InkRef ink, char* out);
bool IsKnownColorModel(const ColorRecord* color);

}  // namespace lm::sheetdeck
