#include "column_guides_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "column_guides_preview.h"
#include "guides_dialog_kit.h"
#include "guides_ids.h"
#include "guides_text.h"
#include "page_pictures.h"
#include "platform/gdi.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "section_apply.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::guides {
namespace {

using Block = ColumnGuidesRecord*;

constexpr int16_t kAcrossPresets[] = {kItemOneColumn, kItemTwoColumns, kItemThreeColumns};
constexpr int16_t kVerticalPresets[] = {kItemOneTier, kItemTwoTiers, kItemThreeTiers, kItemFourTiers, kItemFiveTiers};
constexpr int16_t kAllPresets[] = {kItemOneColumn,   kItemTwoColumns, kItemThreeColumns, kItemNarrowLeft,
                                   kItemNarrowRight, kItemOneTier,    kItemTwoTiers,     kItemThreeTiers,
                                   kItemFourTiers,   kItemFiveTiers};

void SetExtent(ColumnGuidesRecord& record, double extent) {
  (record.vertical != 0 ? record.height : record.width) = extent;
}

MenuHandle MenuOf(const char* name, const std::vector<std::string>& texts) {
  MenuHandle menu = Host().NewMenu(name, 0, 0);
  for (const std::string& text : texts) Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text.c_str(), 0, 0), 0);
  return menu;
}

void InitPopup(DialogWindow* window, int16_t item, MenuHandle menu) {
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().InitPopupItem(window, item, &source);
}

void SetEnabled(DialogWindow* window, int16_t item, bool on) {
  if (on)
    Host().EnableDialogItem(window, item);
  else
    Host().DisableDialogItem(window, item);
}

// The preset that shows a count; 0 for none.
int16_t PresetFor(const ColumnGuidesRecord& record, int32_t n) {
  if (record.vertical != 0) return n >= 1 && n <= 5 ? kVerticalPresets[n - 1] : 0;
  return n >= 1 && n <= 3 ? kAcrossPresets[n - 1] : 0;
}

void ShowPreset(DialogWindow* window, int16_t on) {
  for (int16_t item : kAllPresets) Host().SetDialogItemValue(window, item, item == on ? 1 : 0);
}

void ShowPresetSet(const ColumnGuidesRecord& record, DialogWindow* window) {
  const bool vertical = record.vertical != 0;
  for (int16_t item : {kItemOneColumn, kItemTwoColumns, kItemThreeColumns, kItemNarrowLeft, kItemNarrowRight}) {
    if (vertical)
      Host().HideDialogItem(window, item);
    else
      Host().ShowDialogItem(window, item);
  }
  for (int16_t item : kVerticalPresets) {
    if (vertical)
      Host().ShowDialogItem(window, item);
    else
      Host().HideDialogItem(window, item);
  }
  for (int16_t item : {kItemFlowLeftToRight, kItemFlowRightToLeft}) SetEnabled(window, item, !vertical);
}

void RebuildColumnMenu(DialogWindow* window, int32_t n) {
  std::vector<std::string> texts{ModuleText(kStrFirstColumn)};
  for (int32_t c = 2; c <= n; ++c) texts.push_back(std::to_string(c));
  InitPopup(window, kItemColumnNumber, MenuOf("COLUMNNUMBER", texts));
}

// The Column and Gutter fields of the current column.
void ShowCurrentColumn(const ColumnGuidesRecord& record, DialogWindow* window) {
  const int32_t c = std::clamp(record.currentColumn, 1, record.columnCount);
  const bool last = c == record.columnCount;
  Host().SetDialogItemValue(window, kItemColumnNumber, c);
  Host().SetDialogItemValue(window, kItemColumnWidth, record.entries()[c].width);
  Host().SetDialogItemMinValue(window, kItemGutterWidth, last ? 0.0 : kMinimumGutter);
  Host().SetDialogItemValue(window, kItemGutterWidth, record.entries()[c].gutter);
  SetEnabled(window, kItemGutterWidth, !last);
  SetEnabled(window, kItemColumnWidth, record.equalWidths == 0);
}

void ShowRecord(const ColumnGuidesRecord& record, DialogWindow* window) {
  const int32_t n = record.columnCount;
  Host().SetDialogItemText(window, kItemSectionName, record.name);
  Host().SetDialogItemValue(window, kItemApplyTo, kApplyThisPage);
  ShowPresetSet(record, window);
  ShowPreset(window, n == 1 || record.equalWidths != 0 ? PresetFor(record, n) : 0);
  Host().SetDialogItemValue(window, kItemColumnCount, n);
  Host().SetDialogItemValue(window, kItemEqualWidths, record.equalWidths);
  Host().SetDialogItemValue(window, kItemFixedWidths, record.fixedWidths);
  Host().SetDialogItemValue(window, kItemFixedGutters, record.fixedGutters);
  Host().SetDialogItemValue(window, kItemVertical, record.vertical);
  for (int16_t item : {kItemEqualWidths, kItemFixedWidths, kItemFixedGutters}) SetEnabled(window, item, n != 1);
  Host().SetDialogItemValue(window, kItemFlowLeftToRight, record.textFlow == 1 ? 1 : 0);
  Host().SetDialogItemValue(window, kItemFlowRightToLeft, record.textFlow == 1 ? 0 : 1);
  RebuildColumnMenu(window, n);
  ShowCurrentColumn(record, window);
}

void InitColumnGuidesDialog(Block& block, DialogWindow* window) {
  const PageRef page = Services().page->GetCurrentPage();
  ItemSource none{};
  none.itemId = kItemSectionName;
  Host().InitComboItem(window, kItemSectionName, &none);
  int32_t count = 0;
  Services().guide->GetSectionCount(page, &count);
  std::vector<std::string> names;
  for (int32_t i = 1; i <= count; ++i) {
    char name[kSectionNameSize] = {};
    if (Services().guide->GetSectionName(page, i, name) != 0) break;
    names.emplace_back(name);
  }
  ItemSource list{};
  list.menu = MenuOf("SECTIONNAMES", names);
  list.ownsMenu = 1;
  list.itemId = kItemSectionName;
  Host().SetDialogItemSource(window, kItemSectionName, &list);
  const int32_t last = Services().document->GetFacingPages() != 0 ? kStrAllRightPages : kStrAllPages;
  std::vector<std::string> applyTo;
  for (int32_t id = kStrThisPage; id <= last; ++id) applyTo.push_back(ModuleText(id));
  InitPopup(window, kItemApplyTo, MenuOf("APPLYTO", applyTo));
  InitPopup(window, kItemSectionMenu,
            MenuOf("FITSECTION", {ModuleText(kStrDeleteSection), "-", ModuleText(kStrFitToPage),
                                  ModuleText(kStrFitToTopHalf), ModuleText(kStrFitToBottomHalf)}));
  for (const PictureItem& picture : kPictureItems) Host().InitUserDrawnItem(window, picture.item);
  InitNumberField(window,
                  {kItemColumnCount, false, 1.0, 0, 1.0, double(std::max(MaxColumnCount(block->width, 2.0), 1))});
  for (int16_t item : {kItemEqualWidths, kItemFixedWidths, kItemFixedGutters, kItemVertical})
    Host().InitCheckBoxItem(window, item);
  if (ModuleHostGlobals->doubleByteText != 0)
    Host().ShowDialogItem(window, kItemVertical);
  else
    Host().HideDialogItem(window, kItemVertical);
  Host().InitUserDrawnItem(window, kItemPreview);
  Host().InitGroupBoxItem(window, kItemTextFlowGroup);
  Host().InitGroupBoxItem(window, kItemSizeGroup);
  FixedRect pageRect{};
  Services().page->GetPageRect(page, &pageRect);
  const double pageWidth = FixedToDouble(pageRect.right - pageRect.left);
  InitNumberField(window, {kItemColumnWidth, true, 1.0, 2, kMinimumColumnWidth, pageWidth});
  InitNumberField(window, {kItemGutterWidth, true, 1.0, 2, kMinimumGutter, pageWidth});
  Host().InitPushButtonItem(window, kItemCancel);
  Host().InitPushButtonItem(window, kItemOk);
  ShowRecord(*block, window);
}

// Changes the record's columns through the arithmetic; false when the block
// cannot take the new count (the record is as it was).
template <typename Change>
bool ChangeLayout(Block& block, Change&& change) {
  ColumnLayout layout = LayoutOf(*block);
  change(layout);
  if (!StoreLayout(&block, layout)) return false;
  SetExtent(*block, layout.extent);
  return true;
}

void EqualWidthsHandler(Block& block, DialogWindow* window) {
  block->equalWidths = int32_t(Host().GetDialogItemValue(window, kItemEqualWidths));
  if (block->equalWidths == 0) {
    SetEnabled(window, kItemColumnWidth, true);
    ShowPreset(window, 0);
    return;
  }
  const int32_t n = block->columnCount;
  const double gutter = block->entries()[std::clamp(block->currentColumn, 1, n)].gutter;
  const double width = EqualColumnWidth(block->extent(), n, gutter);
  ColumnEntry* entries = block->entries();
  for (int32_t c = 1; c <= n; ++c) entries[c] = {width, gutter};
  entries[0].gutter = 0;
  entries[n].gutter = 0;
  block->currentColumn = 1;
  ShowCurrentColumn(*block, window);
  ShowPreset(window, PresetFor(*block, n));
}

void CountHandler(Block& block, DialogWindow* window) {
  const int32_t most = std::max(MaxColumnCount(block->width, 2.0), 1);
  const int32_t n = std::clamp(int32_t(Host().GetDialogItemValue(window, kItemColumnCount)), 1, most);
  const double extent = block->extent();
  if (!ChangeLayout(block, [&](ColumnLayout& layout) {
        layout.extent = extent;
        SetEqualColumns(layout, n);
      })) {
    return;
  }
  block->columnCount = n;
  block->currentColumn = 1;
  ShowPreset(window, n == 1 || block->equalWidths != 0 ? PresetFor(*block, n) : 0);
  RebuildColumnMenu(window, n);
  for (int16_t item : {kItemEqualWidths, kItemFixedWidths, kItemFixedGutters}) SetEnabled(window, item, n != 1);
  if (n != 1) {
    Host().SetDialogItemValue(window, kItemEqualWidths, 1);
    EqualWidthsHandler(block, window);
  }
  ShowCurrentColumn(*block, window);
}

void NarrowPreset(Block& block, DialogWindow* window, bool narrowLeft) {
  Host().SetDialogItemValue(window, kItemColumnCount, 2);
  CountHandler(block, window);
  const double extent = block->extent();
  const double g = DefaultGutter(extent, 2);
  const double w = (extent - (kMinimumGutter + kMinimumGutter + g)) / 3;
  block->equalWidths = 0;
  Host().SetDialogItemValue(window, kItemEqualWidths, 0);
  ColumnEntry* entries = block->entries();
  entries[0] = {0, kMinimumGutter};
  entries[1] = {narrowLeft ? w : 2 * w, g};
  entries[2] = {narrowLeft ? 2 * w : w, kMinimumGutter};
  block->currentColumn = 1;
  ShowCurrentColumn(*block, window);
  ShowPreset(window, narrowLeft ? kItemNarrowLeft : kItemNarrowRight);
}

void VerticalHandler(Block& block, DialogWindow* window) {
  const int32_t vertical = int32_t(Host().GetDialogItemValue(window, kItemVertical)) != 0;
  if (vertical == block->vertical) return;
  const double from = block->extent();
  block->vertical = vertical;
  const double to = block->extent();
  ChangeLayout(block, [&](ColumnLayout& layout) { ScaleColumns(layout, from, to); });
  ShowPresetSet(*block, window);
  if (block->equalWidths != 0) ShowPreset(window, PresetFor(*block, block->columnCount));
  ShowCurrentColumn(*block, window);
}

void GutterHandler(Block& block, DialogWindow* window) {
  const double v = Host().GetDialogItemValue(window, kItemGutterWidth);
  const int32_t n = block->columnCount, c = block->currentColumn;
  ColumnEntry* entries = block->entries();
  if (block->equalWidths == 0) {
    entries[c].gutter = v;
  } else {
    const bool outer = c == 0 || c == n;
    const double w = outer ? (block->extent() - ((n - 1) * entries[1].gutter + 2 * v)) / n
                           : (block->extent() - ((n - 1) * v + 2 * entries[0].gutter)) / n;
    if (w < kMinimumColumnWidth) {
      Host().SetDialogItemValue(window, kItemGutterWidth, entries[c].gutter);
      return;
    }
    for (int32_t i = 1; i <= n; ++i) entries[i].width = w;
    if (outer) {
      entries[0].gutter = entries[n].gutter = v;
    } else {
      for (int32_t i = 1; i < n; ++i) entries[i].gutter = v;
    }
    Host().SetDialogItemValue(window, kItemColumnWidth, w);
  }
  SetExtent(*block, ColumnsTotal(LayoutOf(*block)));
}

void Fit(Block& block, DialogWindow* window, int32_t choice) {
  FixedRect layout{};
  Services().page->GetPageLayoutRect(Services().page->GetCurrentPage(), &layout);
  const double from = block->extent();
  block->left = FixedToDouble(layout.left);
  block->top = FixedToDouble(layout.top);
  block->width = FixedToDouble(layout.right - layout.left);
  block->height = FixedToDouble(layout.bottom - layout.top);
  if (choice != kFitToPage) block->height /= 2;
  if (choice == kFitToBottomHalf) block->top += block->height;
  const double to = block->extent();
  ChangeLayout(block, [&](ColumnLayout& columns) { ScaleColumns(columns, from, to); });
  ShowCurrentColumn(*block, window);
}

void SectionMenu(Block& block, DialogWindow* window) {
  const int32_t choice = int32_t(Host().GetDialogItemValue(window, kItemSectionMenu));
  if (choice == kDeleteSectionChoice) {
    const int16_t answer =
        Host().ShowAlert(ToolString(ModuleText(kStrReallyDeleteSection).c_str()), ToolString().FromResource(10002),
                         ToolString().FromResource(10001), ToolString(""));
    if (answer == 2) {
      block->deleteRequested = 1;
      Host().CloseDialog(window, 1);
    }
  } else if (choice >= kFitToPage && choice <= kFitToBottomHalf) {
    Fit(block, window, choice);
  }
}

// A name typed into "Section name": a name no section has is the record's;
// another section's name loads that section.
void SectionName(Block& block, DialogWindow* window) {
  char text[kSectionNameSize] = {};
  Host().GetDialogItemText(window, kItemSectionName, text, kSectionNameSize);
  const PageRef page = Services().page->GetCurrentPage();
  int32_t count = 0;
  Services().guide->GetSectionCount(page, &count);
  for (int32_t i = 1; i <= count; ++i) {
    char name[kSectionNameSize] = {};
    const int32_t status = Services().guide->GetSectionName(page, i, name);
    if (status != 0) {
      Host().ShowErrorAlert(int16_t(status), ToolString(ModuleText(kStrChangeSectionName).c_str()), ToolString(""));
      return;
    }
    if (std::strcmp(name, text) != 0) continue;
    if (i == block->sectionIndex) return;
    ColumnGuidesRecord* other = nullptr;
    if (LoadSectionRecord(page, i, &other) == 0) {
      Host().FreeMemBlock(block);
      block = other;
      ShowRecord(*block, window);
    } else if (other != nullptr) {
      Host().FreeMemBlock(other);
    }
    return;
  }
  std::memcpy(block->name, text, sizeof block->name);
}

int32_t ColumnGuidesItem(Block& block, DialogWindow* window, int32_t item) {
  const double value = Host().GetDialogItemValue(window, item);
  switch (item) {
    case kItemOneColumn:
    case kItemOneTier:
    case kItemTwoColumns:
    case kItemTwoTiers:
    case kItemThreeColumns:
    case kItemThreeTiers:
    case kItemFourTiers:
    case kItemFiveTiers: {
      const int32_t n = item == kItemOneColumn || item == kItemOneTier         ? 1
                        : item == kItemTwoColumns || item == kItemTwoTiers     ? 2
                        : item == kItemThreeColumns || item == kItemThreeTiers ? 3
                        : item == kItemFourTiers                               ? 4
                                                                               : 5;
      Host().SetDialogItemValue(window, kItemColumnCount, n);
      CountHandler(block, window);
      break;
    }
    case kItemNarrowLeft: NarrowPreset(block, window, true); break;
    case kItemNarrowRight: NarrowPreset(block, window, false); break;
    case kItemColumnCount: CountHandler(block, window); break;
    case kItemEqualWidths: EqualWidthsHandler(block, window); break;
    case kItemFixedWidths: block->fixedWidths = int32_t(value) != 0; break;
    case kItemFixedGutters: block->fixedGutters = int32_t(value) != 0; break;
    case kItemVertical: VerticalHandler(block, window); break;
    case kItemColumnNumber:
      block->currentColumn = std::clamp(int32_t(value), 1, block->columnCount);
      ShowCurrentColumn(*block, window);
      break;
    case kItemColumnWidth:
      block->entries()[block->currentColumn].width = value;
      SetExtent(*block, ColumnsTotal(LayoutOf(*block)));
      break;
    case kItemGutterWidth: GutterHandler(block, window); break;
    case kItemSectionName: SectionName(block, window); break;
    case kItemSectionMenu: SectionMenu(block, window); break;
    case kItemApplyTo: block->applyTo = int32_t(value); break;
    case kItemPreview: break;  // a click only redraws it
    case kItemFlowLeftToRight:
    case kItemFlowRightToLeft:
      block->textFlow = item == kItemFlowLeftToRight ? 1 : 2;
      Host().SetDialogItemValue(window, kItemFlowLeftToRight, block->textFlow == 1);
      Host().SetDialogItemValue(window, kItemFlowRightToLeft, block->textFlow == 2);
      break;
    case kItemOk: {
      ColumnLayout layout = LayoutOf(*block);
      CorrectTotal(layout);
      SetExtent(*block, layout.extent);
      return 0;  // the host closes the dialog
    }
    default: return 0;
  }
  return 1;
}

const PictureItem* PictureOf(int32_t item) {
  for (const PictureItem& picture : kPictureItems) {
    if (picture.item == item) return &picture;
  }
  return nullptr;
}

bool IsPreset(int32_t item) { return std::ranges::find(kAllPresets, item) != std::end(kAllPresets); }

// A handled item changes what the preview shows. A press turns a preset
// over as a check box would; its handler then shows the preset the columns
// have.
int32_t ColumnGuidesItemRedrawn(Block& block, DialogWindow* window, int32_t item) {
  if (IsPreset(item)) Host().SetDialogItemValue(window, item, Host().GetDialogItemValue(window, item) != 0 ? 0 : 1);
  const int32_t handled = ColumnGuidesItem(block, window, item);
  if (handled != 0) {
    Host().InvalidateDialogItem(window, 0);
    Host().UpdateDialogItem(window, 0);
  }
  return handled;
}

int32_t DrawColumnGuidesItem(Block& block, DialogWindow* window, int32_t item, const DialogDrawItemRecord& draw) {
  if (item == kItemPreview) {
    DrawColumnPreview(*block, draw);
    return 1;
  }
  const PictureItem* picture = PictureOf(item);
  if (picture == nullptr) return 0;
  const int32_t face = picture->offPicture + (Host().GetDialogItemValue(window, item) != 0 ? 1 : 0);
  Host().DrawBitmapResourceAt(draw.target, draw.rect.left, draw.rect.top, ModuleInstance, face, platform::SRCCOPY);
  return 1;
}

// The pointer presses a picture: let go over it, it acts as a press.
int32_t PressPictureItem(Block& block, DialogWindow* window, int32_t item, const DialogMouseRecord&) {
  if (PictureOf(item) == nullptr) return 0;
  if (ReleasedOverItem(window, item)) ColumnGuidesItemRedrawn(block, window, item);
  return 1;
}

const DialogTable<Block> kColumnGuidesEvents = DialogTable<Block>{}
                                                   .On<TM_DIALOG_INIT>([](Block& block, DialogWindow* w, int32_t) {
                                                     InitColumnGuidesDialog(block, w);
                                                     return 1;
                                                   })
                                                   .On<TM_DIALOG_ITEM_HIT>(&ColumnGuidesItemRedrawn)
                                                   .On<TM_DIALOG_ITEM_CHANGED>(&ColumnGuidesItemRedrawn)
                                                   .On<TM_DIALOG_DRAW_ITEM>(&DrawColumnGuidesItem)
                                                   .On<TM_DIALOG_MOUSE_DOWN>(&PressPictureItem);

int32_t ColumnGuidesDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kColumnGuidesEvents.Dispatch(window, item, code, extra);
}

}  // namespace

ColumnLayout LayoutOf(const ColumnGuidesRecord& record) {
  ColumnLayout layout;
  layout.extent = record.extent();
  layout.fixedWidths = record.fixedWidths != 0;
  layout.fixedGutters = record.fixedGutters != 0;
  layout.entries.assign(record.entries(), record.entries() + record.columnCount + 1);
  return layout;
}

bool StoreLayout(ColumnGuidesRecord** block, const ColumnLayout& layout) {
  const int32_t n = layout.count();
  if (n < 1 || n > kMaxSectionColumns) return false;
  if (n != (*block)->columnCount) {
    MemBlock memory = *block;
    if (Host().ResizeMemBlock(&memory, ColumnGuidesRecordSize(n)) != 0 || memory == nullptr) return false;
    *block = static_cast<ColumnGuidesRecord*>(memory);
    (*block)->columnCount = n;
  }
  std::copy(layout.entries.begin(), layout.entries.end(), (*block)->entries());
  return true;
}

int32_t RunColumnGuidesDialog(int32_t index) {
  const PageRef page = Services().page->GetCurrentPage();
  ColumnGuidesRecord* block = nullptr;
  int32_t answer = 0;
  if (LoadSectionRecord(page, index, &block) == 0) {
    answer = RunModuleDialog(kColumnGuidesDialog, Guarded<&ColumnGuidesDialogProc>, &block, kStrColumnGuidesTitle);
    if (answer != 0) ApplyColumnGuides(page, &block);
  }
  if (block != nullptr) Host().FreeMemBlock(block);
  return answer;
}

void RunColumnGuidesCommand() {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return;
  int32_t index = 0, isNew = 0;
  status = PickSectionForCommand(&index, &isNew);
  const PageRef page = Services().page->GetCurrentPage();
  FixedRect area{};
  if (status == 0) status = Services().guide->GetSectionRect(page, index, &area);
  if (status == 0 && RunColumnGuidesDialog(index) == 0) {
    InvalidateSectionArea(page, index, &area);
    status = kStatusCancelled;
  }
  if (status == 0)
    undo.SetUndoText(ModuleText(kStrUndoSectionChanges).c_str(), ModuleText(kStrRedoSectionChanges).c_str());
  undo.EndUndoGroup(status);
}

}  // namespace lm::guides
