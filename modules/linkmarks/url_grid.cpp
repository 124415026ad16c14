#include "url_grid.h"

#include <algorithm>
#include <cstring>

#include "extension_table.h"
#include "link_records.h"
#include "linkmarks_ids.h"
#include "list_row_text.h"
#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "shell/dialog_events.h"
#include "shell/module_globals.h"
#include "text_links.h"
#include "url_assignment.h"
#include "url_palette.h"
#include "url_table.h"
#include "url_text.h"
#include "url_update.h"

namespace lm::linkmarks {
namespace {

constexpr int16_t kGridRowHeight = 18;
constexpr int16_t kGridRowWidth = 158;

// The rows the grid shows; the palette is open once at most.
std::vector<std::string> gGridUrls;

void AddOnce(std::vector<std::string>& urls, const std::string& text) {
  if (!text.empty() && std::find(urls.begin(), urls.end(), text) == urls.end()) urls.push_back(text);
}

int32_t GridValue(DialogWindow* palette) { return int32_t(Host().GetDialogItemValue(palette, kUrlGridItem)); }

// What a row dragged out of the grid carries.
struct UrlRowDragData {
  uint32_t size;
  uint32_t kind;  // 0x1002
  int32_t row;
  int32_t end;  // -1
};
constexpr uint32_t kUrlRowDragKind = 0x1002;

// The upper object of the current layer whose bounds hold the point; -1
// when none does.
ObjectRef TopmostObjectAt(Fixed h, Fixed v) {
  PageService& pages = *Services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  for (int32_t n = pages.GetObjectCount(layer); n >= 1; --n) {
    const ObjectRef object = pages.GetObjectByIndex(layer, n);
    FixedRect bounds{};
    if (Host().GetObjectBounds(object, &bounds) != 0) continue;
    if (h >= bounds.left && h <= bounds.right && v >= bounds.top && v <= bounds.bottom) return object;
  }
  return -1;
}

void BeginRowDrag(DialogWindow* palette, const ListDragRecord& record) {
  if (record.row < 1 || size_t(record.row) > gGridUrls.size()) return;
  const UrlRowDragData data{sizeof(UrlRowDragData), kUrlRowDragKind, record.row, -1};
  Host().RunListDrag(palette, kUrlGridItem, nullptr, &data);
}

// The row's URL (in the field since the press selected the row) goes to the
// object under the point; drags of other lists give nothing.
void DropRowOnPage(const ListPageDropRecord& drop) {
  const auto* data = static_cast<const UrlRowDragData*>(drop.data);
  if (data == nullptr || data->size != sizeof(UrlRowDragData) || data->kind != kUrlRowDragKind || data->end != -1 ||
      data->row < 1 || size_t(data->row) > gGridUrls.size())
    return;
  const ObjectRef target = TopmostObjectAt(drop.h, drop.v);
  if (target != -1) {
    UrlAssignment assignment{};
    const std::string& url = gGridUrls[size_t(data->row - 1)];
    std::memcpy(assignment.url, url.c_str(), std::min(url.size() + 1, sizeof assignment.url - 1));
    if (AssignUrl(target, assignment) == 0) RefreshUrlField();
  }
  // The arrow tool is current after the drop.
  if (PaletteTool* arrow = Host().FindPaletteTool(FourCC("ARRW"))) Host().SelectPaletteTool(arrow);
}

void SelectRow(DialogWindow* palette, int32_t row) {
  const bool known = row >= 1 && size_t(row) <= gGridUrls.size();
  Host().SetDialogItemText(palette, kUrlFieldItem, known ? gGridUrls[size_t(row - 1)].c_str() : "");
  const int32_t previous = GridValue(palette);
  Host().SetDialogItemValue(palette, kUrlGridItem, known ? row : 0);
  if (previous > 0) Host().InvalidateListRow(palette, kUrlGridItem, previous);
  if (known) Host().InvalidateListRow(palette, kUrlGridItem, row);
  Host().UpdateDialogItem(palette, kUrlGridItem);
}

}  // namespace

std::vector<std::string> DocumentUrls() {
  std::vector<std::string> urls;
  const UrlTable table = CurrentUrlTable();
  const int32_t slots = table != nullptr ? TableHeader(table).slotCount : 0;
  for (int32_t n = 1; n <= slots; ++n) {
    if (const char* text = UrlEntryText(table, n)) AddOnce(urls, text);
  }
  const int32_t records = CountExtensionRecords();
  for (int32_t n = 1; n <= records; ++n) AddOnce(urls, ExtensionRecordText(n));
  return urls;
}

std::vector<std::string> CollectPaletteUrls() {
  std::vector<std::string> urls = DocumentUrls();
  // The pages' names, which links to the document's own pages use.
  PageService& pages = *Services().page;
  const int32_t count = pages.CountItems(kItemListFollowers);
  for (int32_t n = 1; n <= count; ++n) {
    char name[130] = {};
    if (pages.GetPageName(pages.GetItem(kItemListFollowers, n), name, sizeof name) != 0) continue;
    if (IsAllBlanks(name) == 0) AddOnce(urls, name);
  }
  return urls;
}

void SetUpUrlGrid(DialogWindow* palette) {
  Host().InitDrawnListItem(palette, kUrlGridItem, nullptr, 0x400, kGridRowWidth, kGridRowHeight, 0);
  RefreshUrlGrid(palette);
}

void RefreshUrlGrid(DialogWindow* palette) {
  std::vector<std::string> urls = CollectPaletteUrls();
  const size_t old = gGridUrls.size(), now = urls.size(), both = std::min(old, now);
  for (size_t row = 1; row <= both; ++row) {
    if (urls[row - 1] != gGridUrls[row - 1]) Host().InvalidateListRow(palette, kUrlGridItem, int32_t(row));
  }
  if (now > old) Host().SetListRowCount(palette, kUrlGridItem, int32_t(now));
  for (size_t row = both + 1; row <= std::max(old, now) && now != old; ++row)
    Host().InvalidateListRow(palette, kUrlGridItem, int32_t(row));
  if (now < old) Host().SetListRowCount(palette, kUrlGridItem, int32_t(now));
  gGridUrls = std::move(urls);
  Host().UpdateDialogItem(palette, kUrlGridItem);
}

void ClearUrlGrid() { gGridUrls.clear(); }

namespace {

bool IsGridRow(int32_t row) { return row >= 1 && size_t(row) <= gGridUrls.size(); }

const DialogEvents kGridEvents =
    DialogEvents{}
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow* palette, int32_t, const ListRowDrawRecord& record) {
          // The text 10 units in from the left.
          if (IsGridRow(record.row))
            DrawRowTexts(record, GridValue(palette) == record.row, {{10, gGridUrls[size_t(record.row - 1)]}});
          return 1;
        })
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow* palette, int32_t, const ListRowRecord& record) {
          SelectRow(palette, record.row);
          return 1;
        })
        .On<TM_DIALOG_LIST_DOUBLE_CLICK>([](DialogWindow* palette, int32_t, const ListRowRecord& record) {
          if (IsGridRow(record.row)) UpdateGridUrl(palette, gGridUrls[size_t(record.row - 1)]);
          return 1;
        })
        .On<TM_DIALOG_LIST_DRAG_START>([](DialogWindow* palette, int32_t, const ListDragRecord& record) {
          BeginRowDrag(palette, record);
          return 1;
        })
        .On<TM_DIALOG_LIST_DROP_ON_PAGE>([](DialogWindow*, int32_t, const ListPageDropRecord& record) {
          DropRowOnPage(record);
          return 1;
        });

}  // namespace

int32_t UrlGridEvent(DialogWindow* palette, uint32_t code, void* extra) {
  return kGridEvents.Dispatch(code, extra, 0, palette, kUrlGridItem);
}

void UrlFieldChanged(DialogWindow* palette) {
  char text[kMaxLinkText] = {};
  Host().GetDialogItemText(palette, kUrlFieldItem, text, sizeof text);
  StripControlChars(text);
  // Assign is offered for a text that can be a link.
  if (text[0] != 0 && IsUnusableLinkText(text) == 0) {
    Host().EnableDialogItem(palette, kAssignItem);
  } else {
    Host().DisableDialogItem(palette, kAssignItem);
  }
  const auto found = std::find(gGridUrls.begin(), gGridUrls.end(), std::string(text));
  const int32_t row = found != gGridUrls.end() ? int32_t(found - gGridUrls.begin()) + 1 : 0;
  const int32_t current = GridValue(palette);
  if (current != 0 && current != row) Host().InvalidateListRow(palette, kUrlGridItem, current);
  if (row != 0) Host().InvalidateListRow(palette, kUrlGridItem, row);
  Host().SetDialogItemValue(palette, kUrlGridItem, row);
}

}  // namespace lm::linkmarks
