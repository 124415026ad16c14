#include "palette/row_list.h"

#include <algorithm>
#include <cstring>

#include "layout_ids.h"
#include "layout_queries.h"
#include "palette/expansion_store.h"
#include "palette/object_icons.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_cells.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kListTrashItem = 311;
constexpr int32_t kListOwnerItem = 200;
constexpr int16_t kRowHeight = 18;
constexpr int32_t kListLinkMaster = 32;
constexpr uint32_t kObjectHiddenFlag = 0x8;
constexpr int32_t kNotPrintedFlag = 4;
constexpr int32_t kObjectNameSize = 108;
constexpr int16_t kClickToggle = 0x1000;
constexpr int16_t kClickRange = 0x200;

uint32_t DocumentId() { return uint32_t(Pages().GetDocumentId(0)); }
PageRef KeyPage(const LayoutItem& item) { return item.contextPage != 0 ? item.contextPage : item.page; }

// The first and last rows of the list that are shown; 0 and 0 for none.
void VisibleListRange(DialogWindow* dialog, int32_t* first, int32_t* last) {
  *first = *last = 0;
  if (Host().GetListRowCount(dialog, kPaletteListItem) == 0) return;
  Rect16 list{};
  Host().GetDialogItemRect(dialog, kPaletteListItem, &list);
  *first = Host().GetListTopRow(dialog, kPaletteListItem);
  *last = *first + (list.bottom - list.top) / kRowHeight - 1;
}

// What the row's stored state in the store is, corrected for what the item
// can show: 3 only for an item without children.
int32_t ExpandState(DialogWindow* dialog, const LayoutItem& item, int32_t* status) {
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  int32_t state = 0;
  if (IsMasterItem(item)) {
    *status = GetMasterState(store, item.contextPage, &state);
  } else if (IsPageItem(item)) {
    *status = GetPageState(store, item.page, &state);
  } else if (IsLayerItem(item)) {
    *status = GetLayerState(store, KeyPage(item), item.layer, &state);
  } else {
    *status = GetObjectState(store, KeyPage(item), item.object, &state);
  }
  const bool canExpand = CanExpandItem(item);
  int32_t corrected = state;
  if (state == kStateNoChildren && canExpand) corrected = kStateCollapsed;
  if (state != kStateNoChildren && !canExpand) corrected = kStateNoChildren;
  if (corrected != state) {
    if (IsMasterItem(item)) {
      *status = SetMasterState(store, item.contextPage, corrected);
    } else if (IsPageItem(item)) {
      *status = SetPageState(store, item.page, corrected);
    } else if (IsLayerItem(item)) {
      *status = SetLayerState(store, KeyPage(item), item.layer, corrected);
    } else {
      *status = SetObjectState(store, KeyPage(item), item.object, corrected);
    }
  }
  return corrected;
}

bool IsAnimation() {
  return Services().document->GetLayoutType() == kLayoutSlides && Services().document->IsAnimationDocument() != 0;
}

// The row's values as the document has them now.
LayoutRow ComputeRow(DialogWindow* dialog, const LayoutRow& stored, const LayoutItem& item, int32_t number,
                     int32_t* status) {
  PageService& pages = Pages();
  LayoutRow row = stored;
  row.item = item;
  row.instanceCount = row.colorOverride = row.hasPassword = row.current = 0;
  row.masterShown = row.masterLinked = row.onionSkin = row.fillInk = row.penInk = 0;
  row.frameDuration = -1;
  std::memset(row.name, 0, sizeof row.name);
  std::memset(&row.description, 0, sizeof row.description);
  row.description.mode = kIconStock;
  row.selected = IsItemSelected(dialog, item) ? 1 : 0;
  const PageRef key = KeyPage(item);
  int32_t present = 0;
  if (IsPageItem(item)) {
    GetPageRowName(item.page, row.name, number);
    row.visible = IsAnyLayerVisible(item.page, item.contextPage, item.contextPage != 0) ? 1 : 0;
    row.printable = IsAnyLayerPrintable(item.page, item.contextPage, item.contextPage != 0) ? 1 : 0;
    row.locked = AreAllLayersLocked(item.page) ? 1 : 0;
    int32_t hasPassword = 0;
    GetPagePassword(item.page, &hasPassword);
    row.hasPassword = uint32_t(hasPassword);
    row.current = item.page == pages.GetCurrentPage() ? 1 : 0;
    row.masterShown = uint32_t(IsAnySharedLayerVisible(item.page));
    if (!IsMasterPage(item.page)) {
      int32_t linked = 0;
      pages.GetLinkedItem(item.page, kListLinkMaster, &linked);
      row.masterLinked = uint32_t(linked);
      row.frameDuration = pages.GetFrameDuration(item.page);
    }
    if (IsAnimation() && !IsMasterPage(pages.GetCurrentPage()))
      row.onionSkin = IsOnionSkinFrame(dialog, item.page) ? 1 : 0;
    row.grayed = IsPageGrayed(item.page) ? 1 : 0;
  } else if (IsLayerItem(item)) {
    char name[kLayerNameSize] = {};
    pages.GetLayerName(item.layer, name, sizeof name);
    CutRowName(name, row.name);
    row.instanceCount = uint32_t(pages.GetLayerInstanceCount(item.layer));
    row.visible = uint32_t(pages.GetLayerVisible(key, item.layer));
    row.printable = uint32_t(pages.GetLayerPrintable(key, item.layer));
    row.locked = uint32_t(pages.GetLayerLocked(item.layer));
    ColorRecord color{};
    pages.GetLayerColor(item.layer, &present, &color);
    row.colorOverride = present != 0 ? 1 : 0;
    if (present != 0) row.color = color;
    int32_t hasPassword = 0;
    char unused[2] = {};
    pages.GetLayerPassword(item.layer, &hasPassword, unused, sizeof unused);
    row.hasPassword = uint32_t(hasPassword);
    row.current = item.layer == pages.GetCurrentLayer() ? 1 : 0;
    row.grayed = uint32_t(pages.GetLayerGrayed(key, item.layer));
  } else {
    char name[kObjectNameSize] = {};
    Host().GetObjectName(item.object, name, sizeof name);
    if (name[0] != '\0') {
      CutRowName(name, row.name);
    } else {
      palettekit::HostString text;
      DescribeUnnamedObject(item.object, &text);
      CutRowName(text.Text(), row.name);
    }
    const ObjectHeader* header = Host().GetObjectHeader(item.object);
    row.visible = header != nullptr && (header->flags & kObjectHiddenFlag) == 0 ? 1 : 0;
    row.printable = !IsGuideOrSectionObject(item.object) && GetObjectAttributeFlag(item.object, kNotPrintedFlag) == 0;
    row.locked = (Host().GetObjectFlags(item.object) & kObjectLocked) != 0 ? 1 : 0;
    DescribeObjectIcon(item.object, &row.description, kRowIconBox);
    row.fillInk = uint32_t(Host().GetObjectFillInk(item.object));
    row.penInk = uint32_t(Host().GetObjectPenInk(item.object));
    row.grayed = uint32_t(pages.GetLayerGrayed(key, item.layer));
  }
  if (row.selected != 0) row.current = 0;
  row.expandState = uint32_t(ExpandState(dialog, item, status));
  row.isLastChild = IsLastSibling(item) ? 1 : 0;
  row.isFirstChild = IsFirstSibling(item) ? 1 : 0;
  return row;
}

struct RowWalker {
  DialogWindow* dialog;
  int32_t layoutType;
  int32_t facing;
  int32_t pageIndex = 0;
  int32_t pageNumber = 0;
  int32_t row = 0;
  int32_t last = 0;  // the last row to refresh

  bool Visit(const LayoutItem& item) {
    int32_t number = 0;
    if (IsPageItem(item) && !IsMasterItem(item)) {
      pageNumber = GetPageDisplayNumber(item.page, ++pageIndex, layoutType, facing);
      number = pageNumber;
    } else if (IsMasterItem(item)) {
      number = 1;
    } else if (IsObjectItem(item)) {
      number = pageNumber;
    }
    RefreshRow(dialog, ++row, item, number);
    return row <= last;
  }
};

}  // namespace

void CountRows(DialogWindow* dialog, int32_t* count) {
  int32_t n = 0;
  WalkTreeRows(StoreStates(GetExpansionStore(dialog)), [&](const LayoutItem&) {
    ++n;
    return true;
  });
  *count = n;
}

void UpdateTreeLines(DialogWindow* dialog, const Rect16& rowRect, const LayoutItem& item,
                     uint32_t (&treeLines)[kTreeLineDepths], int32_t* changed) {
  const int32_t depth = std::min(ItemDepth(item), kTreeLineDepths);
  uint32_t marks[kTreeLineDepths] = {};
  LayoutItem at = item;
  for (int32_t d = ItemDepth(item) - 1; d >= 0; --d) {
    LayoutItem parent{};
    if (!GetParentItem(at, &parent)) break;
    if (d < depth) marks[d] = IsLastSibling(parent) ? kTreeLineLast : kTreeLineContinues;
    at = parent;
  }
  const Rect16 name = CellRect(dialog, rowRect, kNameCellId, nullptr);
  for (int32_t d = 0; d < kTreeLineDepths; ++d) {
    if (treeLines[d] == marks[d]) continue;
    treeLines[d] = marks[d];
    *changed = 1;
    const int16_t left = int16_t(name.left + kBoxWidth * d);
    const Rect16 cell{rowRect.top, left, rowRect.bottom, int16_t(left + kBoxWidth)};
    InvalidateListRect(dialog, cell);
  }
}

int32_t UpdateRowRecord(DialogWindow* dialog, int32_t row, const LayoutItem& item, int32_t* changed, int32_t number) {
  const LayoutRow stored = GetRow(dialog, row);
  int32_t status = 0;
  LayoutRow next = ComputeRow(dialog, stored, item, number, &status);
  bool nameCell = false, iconCell = false, expandBox = false;
  auto differs = [&]<typename T>(T LayoutRow::*field) { return !(stored.*field == next.*field); };
  if (stored.item != item) nameCell = iconCell = expandBox = true;
  if (std::strcmp(stored.name, next.name) != 0 || differs(&LayoutRow::instanceCount) || differs(&LayoutRow::selected) ||
      differs(&LayoutRow::current) || differs(&LayoutRow::onionSkin))
    nameCell = true;
  if (std::memcmp(&stored.description, &next.description, sizeof next.description) != 0 ||
      differs(&LayoutRow::fillInk) || differs(&LayoutRow::penInk))
    iconCell = true;
  if (differs(&LayoutRow::expandState) || differs(&LayoutRow::isLastChild) || differs(&LayoutRow::isFirstChild))
    expandBox = true;
  // A stored colour of a model no one knows is replaced, without a redraw,
  // so that it never reads as a change.
  bool colorCell = differs(&LayoutRow::colorOverride);
  if (next.colorOverride != 0) {
    colorCell = colorCell || std::memcmp(&stored.color, &next.color, sizeof next.color) != 0;
  } else if (!IsKnownColorModel(&next.color)) {
    next.color = ColorRecord{};
    next.color.model = FourCC("rgb ");
  }
  const Rect16 rect = [&] {
    Rect16 r{};
    Host().GetListRowRect(dialog, kPaletteListItem, row, &r);
    return r;
  }();
  int32_t treeChanged = 0;
  UpdateTreeLines(dialog, rect, item, next.treeLines, &treeChanged);

  if (nameCell) InvalidateNameCell(dialog, row, item);
  if (iconCell) InvalidateIconCell(dialog, row, item);
  if (expandBox) InvalidateExpandBox(dialog, row, item);
  if (differs(&LayoutRow::frameDuration)) InvalidateFrameDurationCell(dialog, row, item);
  if (differs(&LayoutRow::masterShown) || differs(&LayoutRow::masterLinked))
    InvalidateColumnCell(dialog, row, kMasterColumn);
  if (differs(&LayoutRow::visible) || differs(&LayoutRow::grayed)) InvalidateColumnCell(dialog, row, kEyeColumn);
  if (differs(&LayoutRow::locked) || differs(&LayoutRow::hasPassword)) InvalidateColumnCell(dialog, row, kLockedColumn);
  if (differs(&LayoutRow::printable)) InvalidateColumnCell(dialog, row, kPrintableColumn);
  if (colorCell) InvalidateColumnCell(dialog, row, kColorOverrideColumn);

  if (std::memcmp(&stored, &next, sizeof next) != 0) *changed = 1;
  SetRow(dialog, row, next);
  return status;
}

void RefreshRow(DialogWindow* dialog, int32_t row, const LayoutItem& item, int32_t number) {
  const LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || row < 1 || row > state->rowCount) return;
  int32_t changed = 0;
  UpdateRowRecord(dialog, row, item, &changed, number);
  state = GetPaletteState(dialog);
  SetRowStamp(dialog, row, state->layoutStamp);
  if (state->mode != kPaletteMode || state->syncSuspended == 1) return;
  const bool inDocument =
      IsObjectItem(item) ? Services().selection->IsObjectSelected(item.object) != 0 : item == state->currentItem;
  const bool selected = IsRowSelected(dialog, row);
  if (inDocument && !selected) {
    SelectRow(dialog, row, true);
  } else if (!inDocument && selected && (state->clickModifiers & (kClickToggle | kClickRange)) == 0) {
    DeselectRowIfCurrent(dialog, row);
  }
}

int32_t RefreshRowList(DialogWindow* dialog, int32_t resetSelection) {
  LayoutPaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return kResultRefused;
  const uint32_t document = DocumentId();
  int32_t count = 0;
  CountRows(dialog, &count);
  SyncCurrentItem(dialog);
  const LayoutItem current = state->currentItem;
  int32_t first = 0, last = 0;
  VisibleListRange(dialog, &first, &last);
  BuildOnionSkinFrames(dialog);

  int32_t status = 0;
  state = GetPaletteState(dialog);
  if (count != state->rowCount || document != state->layoutStamp) {
    if (count != state->rowCount) {
      status = SetRowCount(dialog, count);
      if (status == 0) {
        const int32_t shown = Host().GetListRowCount(dialog, kPaletteListItem);
        for (int32_t r = shown; r > count; --r) Host().InvalidateListRow(dialog, kPaletteListItem, r);
        Host().SetListRowCount(dialog, kPaletteListItem, GetPaletteState(dialog)->rowCount);
        for (int32_t r = count; r > shown; --r) {
          if (r >= first && r <= last) Host().InvalidateListRow(dialog, kPaletteListItem, r);
        }
      }
    }
    state = GetPaletteState(dialog);
    if (document != state->layoutStamp) state->layoutStamp = document;
    state->trashHighlighted = 0;
    const LayoutToolData* data = ToolData();
    if (data != nullptr && data->paletteWindow == dialog) {
      Host().InvalidateDialogItem(dialog, kListTrashItem);
      Host().UpdateDialogItem(dialog, kListTrashItem);
    }
    Host().EnableDialogItem(dialog, kListOwnerItem);
  }

  const int32_t pageItems = Pages().CountItems(kItemListPalette);
  const int32_t layoutType = Services().document->GetLayoutType();
  const int32_t facing = Services().document->GetFacingPages();
  if (resetSelection == 1) DeselectAll(dialog, true);

  // Rows up to the row before the next page's (or every row on the last
  // page), and at least those shown.
  int32_t lastRow = last;
  int32_t index = 0;
  const StoreStates states(GetExpansionStore(dialog));
  if (Pages().GetItemIndex(kItemListPalette, Pages().GetCurrentPage(), &index) != 0) {
    PageRef next = kNoRef;
    int32_t nextRow = 0;
    if (index == pageItems) {
      lastRow = GetPaletteState(dialog)->rowCount;
    } else if (Pages().GetNextPage(Pages().GetCurrentPage(), &next, 1) != 0 &&
               RowOfItem(states, &nextRow, {next, 0, 0, 0})) {
      lastRow = nextRow - 1;
    }
    lastRow = std::max(lastRow, last);
  }
  RowWalker walker{dialog, layoutType, facing};
  walker.last = lastRow;
  WalkTreeRows(states, [&](const LayoutItem& item) { return walker.Visit(item); });

  FreeOnionSkinFrames(dialog);
  int32_t selected = 0;
  if (SelectionCount(dialog) < 1 && !IsObjectItem(current) && current != kNullItem)
    SelectItemAtEnd(dialog, current, &selected);
  if (SelectionCount(dialog) != 0) {
    const int32_t anchor = GetSelectedItem(dialog, 1, nullptr);
    state = GetPaletteState(dialog);
    state->anchorRow = anchor;
    if (uint32_t(pageItems) != state->refreshMark) {
      const bool grew = uint32_t(pageItems) > state->refreshMark;
      state->refreshMark = uint32_t(pageItems);
      if (grew && anchor > 0) {
        Rect16 list{};
        Host().GetDialogItemRect(dialog, kPaletteListItem, &list);
        const int32_t top = Host().GetListTopRow(dialog, kPaletteListItem);
        const int32_t bottom = top + (list.bottom - list.top + 1) / kRowHeight - 1;
        if (anchor < top || anchor > bottom) Host().ScrollToListRow(dialog, kPaletteListItem, anchor);
      }
    }
  }
  return status;
}

}  // namespace lm::sheetdeck
