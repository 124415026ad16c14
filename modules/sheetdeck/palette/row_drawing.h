// The palette's rows drawn: each row composed in an offscreen bitmap of its
// own size (background and highlight, drop feedback, tree lines, plus/minus
// box, kind icon, name and picture cells) and copied to the list in one go.
// Also the owner-drawn trash and swap buttons.
#pragma once

#include <cstdint>

#include "palette/layout_row.h"
#include "platform/gdi.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Rows of the palette's list are this much narrower than its window.
inline constexpr int32_t kListInset = 31;

// Colours of the rows.
inline constexpr uint8_t kSelectedRowRgb[3] = {153, 204, 255};
inline constexpr uint8_t kOnionSkinRgb[3] = {204, 230, 255};
inline constexpr uint8_t kInsertionRgb[3] = {0, 0, 255};

// The handler of TM_DIALOG_DRAW_LIST_ROW for the palette's list.
void DrawLayoutRow(DialogWindow* dialog, const ListRowDrawRecord* record);

// The painters, each drawing into `dc` with the row rectangle `r` at (0, 0).
void DrawExpanderCell(const LayoutRow& row, const Rect16& box, platform::HDC dc);
void DrawAncestorLines(DialogWindow* dialog, platform::HDC dc, const LayoutRow& row, const Rect16& r);
void DrawRowConnector(platform::HDC dc, const LayoutRow& row, const Rect16& box, const Rect16& icon);
void DrawKindIcon(const LayoutRow& row, const Rect16& icon, platform::HDC dc);
void DrawObjectIcon(const ObjectIconDescription& description, ObjectRef object, platform::HDC dc, const Rect16& icon);
void DrawRowName(DialogWindow* dialog, const LayoutRow& row, platform::HDC dc, const Rect16& text);
void DrawRowCells(DialogWindow* dialog, const LayoutRow& row, const Rect16& r, platform::HDC dc);
void DrawInsertionLine(DialogWindow* dialog, platform::HDC dc, const Rect16& r);
bool IsMixedSelection(DialogWindow* dialog);
// Whether a drop on a row of this item goes between rows (an insertion
// line at the row's edge) and not into it (a frame).
bool TakesInsertionLine(DialogWindow* dialog, const LayoutItem& item);

// Item 311 (the trash) and item 405 (the swap button of Document Setup).
void DrawOwnerButton(int32_t itemId, const Rect16& rect, bool up, bool mark, platform::HDC dc);
void DrawTrashItem(const Rect16& rect, bool enabled, bool highlighted, platform::HDC dc);

}  // namespace lm::sheetdeck
