#include "find_objects_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "find_actions.h"
#include "find_ids.h"
#include "find_object_list.h"
#include "find_object_search.h"
#include "find_options_panel.h"
#include "find_palette.h"
#include "find_records.h"
#include "find_type_chooser.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

constexpr int32_t kItemType = 1030, kItemFill = 1032, kItemFillInk = 1033;
constexpr int32_t kItemPen = 1034, kItemPenInk = 1035, kItemStroke = 1036, kItemStrokeChooser = 1037;
constexpr int32_t kItemName = 1038, kItemNameField = 1039, kItemAddToSelection = 1051;
constexpr int32_t kItemLayered = 1054, kItemLiveEffect = 1055, kItemLens = 1056;
constexpr int32_t kItemNumber = 1057, kItemNumberField = 1058, kItemUseSelected = 1059;
constexpr int32_t kStrNoAttribute = 16231;

struct CheckBox {
  int32_t item;
  uint32_t flag;
};
constexpr CheckBox kCheckBoxes[] = {
    {kItemType, kCriterionKind},
    {kItemFill, kCriterionFill},
    {kItemPen, kCriterionPen},
    {kItemStroke, kCriterionStroke},
    {kItemName, kCriterionName},
    {kItemLayered, kCriterionLayered},
    {kItemLiveEffect, kCriterionLiveEffect},
    {kItemLens, kCriterionLens},
    {kItemNumber, kCriterionNumber},
};

DialogWindow* Pane(int32_t item) { return PaneOfItem(item); }

void PageSetValue(int32_t item, double value) {
  if (DialogWindow* pane = Pane(item)) Host().SetDialogItemValue(pane, item, value);
}

double PageValue(int32_t item) {
  DialogWindow* pane = Pane(item);
  return pane != nullptr ? Host().GetDialogItemValue(pane, item) : 0.0;
}

void SetText(int32_t item, const char* text) {
  if (DialogWindow* pane = Pane(item)) Host().SetDialogItemText(pane, item, text);
}

void UpdateCriteriaListRows() {
  const FindObjectListHeader* list = GetFindObjectList();
  DialogWindow* panel = OptionsPanelWindow();
  if (list == nullptr || panel == nullptr) return;
  Host().SetListRowCount(panel, kItemCriteriaList, list->count);
  for (int32_t row = 1; row <= list->count; ++row) Host().InvalidateListRow(panel, kItemCriteriaList, row);
  Host().SetDialogItemValue(panel, kItemCriteriaList, list->current);
  Host().UpdateDialogItem(panel, kItemCriteriaList);
  SetPaletteItemEnabled(kItemClear, list->count > 1);
}

// The popup's entries: the inks of the document in the order they were made.
MenuHandle InkMenu(const char* name) {
  MenuHandle menu = Host().NewMenu(name, 0, 0);
  for (int32_t i = 1;; ++i) {
    const InkRef ink = Host().GetInkAt(i);
    if (ink == 0) break;
    char label[64] = {};
    Host().GetInkLabel(ink, label, sizeof label);
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(label[0] != 0 ? label : "Ink", 0, i), -1);
  }
  return menu;
}

void InitPopup(DialogWindow* page, int32_t item, MenuHandle menu) {
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().InitPopupItem(page, item, &source);
}

int32_t InkPlace(uint32_t ink) {
  for (int32_t i = 1;; ++i) {
    const InkRef at = Host().GetInkAt(i);
    if (at == 0) return 0;
    if (uint32_t(at) == ink) return i;
  }
}

void RefreshCriteriaItems() {
  const FindObjectCriteria* entry = CurrentObjectCriteria();
  if (entry == nullptr) return;
  if (DialogWindow* pane = Pane(kItemTypeChooser)) Host().InvalidateDialogItem(pane, kItemTypeChooser);
  PageSetValue(kItemFillInk, InkPlace(entry->fillInk));
  PageSetValue(kItemPenInk, InkPlace(entry->penInk));
  PageSetValue(kItemStrokeChooser, entry->stroke);
  for (int32_t item : {kItemFillInk, kItemPenInk, kItemStrokeChooser}) {
    if (DialogWindow* pane = Pane(item)) Host().InvalidateDialogItem(pane, item);
  }
}

void SetNameFieldEnabled(bool on) { SetPaletteItemEnabled(kItemNameField, on); }
void SetNumberFieldEnabled(bool on) { SetPaletteItemEnabled(kItemNumberField, on); }

// A set without criteria leaves the list unless it is the only one.
void DropEmptySet() {
  const FindObjectCriteria* entry = CurrentObjectCriteria();
  if (entry == nullptr || (entry->flags & kAllCriteria) != 0) return;
  if (RemoveObjectCriteria()) UpdateCriteriaListRows();
}

void CriterionToggled(int32_t item, uint32_t flag) {
  FindObjectCriteria* entry = CurrentObjectCriteria();
  if (entry == nullptr) return;
  const bool on = PageValue(item) != 0;
  on ? entry->flags |= flag : entry->flags &= ~flag;
  if (item == kItemName) SetNameFieldEnabled(on);
  if (item == kItemLayered) entry->layerState = on ? 1 : 0;
  if (item == kItemLiveEffect) entry->effectState = on ? 1 : 0;
  if (item == kItemLens) entry->lensState = on ? 1 : 0;
  if (item == kItemNumber) {
    SetNumberFieldEnabled(on);
    if (on) {
      const double value = PageValue(kItemNumberField);
      entry->objectNumber = value != 0 ? uint32_t(value) : 2;
      PageSetValue(kItemNumberField, entry->objectNumber);
    }
  }
  if (!on) DropEmptySet();
  ShowObjectCriteria();
}

// A chooser's value becomes the set's; its check box goes on.
void ChooserChanged(int32_t item) {
  FindObjectCriteria* entry = CurrentObjectCriteria();
  if (entry == nullptr) return;
  const int32_t value = int32_t(PageValue(item));
  int32_t box = 0;
  uint32_t flag = 0;
  if (item == kItemFillInk || item == kItemPenInk) {
    const InkRef ink = Host().GetInkAt(value);
    (item == kItemFillInk ? entry->fillInk : entry->penInk) = uint32_t(ink);
    box = item == kItemFillInk ? kItemFill : kItemPen;
    flag = item == kItemFillInk ? kCriterionFill : kCriterionPen;
  } else {
    // The stroke chooser's value is the stroke itself.
    entry->stroke = uint32_t(value);
    box = kItemStroke;
    flag = kCriterionStroke;
  }
  if ((entry->flags & flag) == 0) {
    entry->flags |= flag;
    PageSetValue(box, 1);
  }
}

}  // namespace

void TypeCellChosen(int32_t cell) {
  FindObjectCriteria* entry = CurrentObjectCriteria();
  const int32_t kind = TypeCellToKind(cell);
  if (entry == nullptr || kind == 0) return;
  entry->kind = uint8_t(kind);
  if ((entry->flags & kCriterionKind) == 0) {
    entry->flags |= kCriterionKind;
    PageSetValue(kItemType, 1);
  }
  ShowObjectCriteria();
}

namespace {

void ReadNameAndNumber() {
  FindObjectCriteria* entry = CurrentObjectCriteria();
  DialogWindow* page = Pane(kItemNameField);
  if (entry == nullptr || page == nullptr) return;
  if (entry->flags & kCriterionName) {
    char text[256] = {};
    Host().GetDialogItemText(page, kItemNameField, text, sizeof text);
    std::memset(entry->name, 0, sizeof entry->name);
    std::memcpy(entry->name, text, std::min(std::strlen(text), sizeof entry->name - 1));  // longer is cut
  }
  if (const double value = PageValue(kItemNumberField); value != 0) entry->objectNumber = uint32_t(value);
}

void NumberChanged() {
  FindObjectCriteria* entry = CurrentObjectCriteria();
  if (entry == nullptr) return;
  double value = PageValue(kItemNumberField);
  if (!(value >= 2)) {
    Host().MessageBeep(0xFFFFFFFF);
    value = 2;
    PageSetValue(kItemNumberField, value);
  } else if (value > 2147483647.0) {
    Host().MessageBeep(0xFFFFFFFF);
    value = 2147483647.0;
    PageSetValue(kItemNumberField, value);
  }
  entry->objectNumber = uint32_t(std::trunc(value));
}

// The criteria of the one selected object; false when not exactly one is
// selected (the special-object states are cleared then).
bool ReadSelectedObjectAttributes() {
  FindObjectListHeader* list = GetFindObjectList();
  FindObjectCriteria* entry = CurrentObjectCriteria();
  if (list == nullptr || entry == nullptr) return false;
  SelectionService& selection = *Services().selection;
  if (selection.GetSelectionCount() != 1) {
    list->currentCell = 3;
    entry->layerState = entry->effectState = entry->lensState = 0;
    return false;
  }
  const ObjectRef object = selection.GetSelectedObject(1);
  const ObjectHeader* header = Host().GetObjectHeader(object);
  if (header == nullptr) return false;
  int32_t paint = 0;
  {
    HeldSuite<PaintObjectSuite> suite(kPaintObjectSuiteName, 1);
    if (!suite || suite->IsPaintObject(object, &paint) != 0) paint = 0;
  }
  if (paint != 0) {
    entry->fillInk = entry->stroke = entry->penInk = 0;
  } else {
    entry->fillInk = header->fillInk;
    // A stroke that draws no pen keeps the pen ink but gives no stroke.
    if (Host().StrokeDrawsPen(header->stroke) != 0) {
      entry->penInk = header->penInk;
      if (header->stroke != 0) entry->stroke = header->stroke;
    } else {
      entry->stroke = 0;
    }
  }
  char name[40] = {};
  if (Host().GetObjectName(object, name, sizeof name) == 0 && name[0] != 0) std::memcpy(entry->name, name, sizeof name);
  const int32_t kind = header->kind;
  const int32_t cell = kind == kPaintObjectKind ? -1 : KindToTypeCell(kind);
  if (cell > 0) {
    entry->kind = uint8_t(kind);
    list->currentCell = cell;
  } else if (paint != 0) {
    entry->kind = uint8_t(kPaintObjectKind);
    list->currentCell = 2;
  } else {
    list->currentCell = 0;
  }
  const bool live = Host().HasLiveEffect(object) != 0;
  entry->layerState = Host().IsLayeredObject(object) != 0 && !live ? 1 : 0;
  entry->effectState = live ? 1 : 0;
  entry->lensState = Host().IsLensObject(object) != 0 ? 1 : 0;
  return true;
}

void SetCriterion(FindObjectCriteria& entry, int32_t item, uint32_t flag, bool on) {
  on ? entry.flags |= flag : entry.flags &= ~flag;
  PageSetValue(item, on ? 1 : 0);
}

void ApplySelectedObjectAttributes(bool found) {
  FindObjectListHeader* list = GetFindObjectList();
  FindObjectCriteria* entry = CurrentObjectCriteria();
  if (list == nullptr || entry == nullptr) return;
  if (found) {
    SetCriterion(*entry, kItemPen, kCriterionPen, entry->stroke != 0);
    SetCriterion(*entry, kItemStroke, kCriterionStroke, entry->stroke != 0);
    if (entry->fillInk != 0) SetCriterion(*entry, kItemFill, kCriterionFill, true);
    const bool typed = list->currentCell > 0;
    SetCriterion(*entry, kItemType, kCriterionKind, typed);
    if (!typed) list->currentCell = 3;
    const bool named = entry->name[0] != 0;
    SetCriterion(*entry, kItemName, kCriterionName, named);
    SetNameFieldEnabled(named);
    SetText(kItemNameField, named ? std::string(entry->name, strnlen(entry->name, 39)).c_str() : "");
    SetCriterion(*entry, kItemNumber, kCriterionNumber, false);
    SetNumberFieldEnabled(false);
    SetCriterion(*entry, kItemLayered, kCriterionLayered, entry->layerState != 0);
    SetCriterion(*entry, kItemLiveEffect, kCriterionLiveEffect, entry->effectState != 0);
    SetCriterion(*entry, kItemLens, kCriterionLens, entry->lensState != 0);
  } else {
    for (auto [item, flag] : {std::pair{kItemPen, kCriterionPen},
                              {kItemFill, kCriterionFill},
                              {kItemType, kCriterionKind},
                              {kItemStroke, kCriterionStroke},
                              {kItemName, kCriterionName},
                              {kItemLayered, kCriterionLayered},
                              {kItemLiveEffect, kCriterionLiveEffect},
                              {kItemLens, kCriterionLens}}) {
      SetCriterion(*entry, item, flag, false);
    }
    SetText(kItemNameField, "");
    SetNameFieldEnabled(false);
  }
  RefreshCriteriaItems();
}

void AddSet(bool copy) {
  const FindObjectListHeader* list = GetFindObjectList();
  if (list == nullptr || list->count > kMaxCriteria - 1) return;
  const int32_t made = copy ? DuplicateObjectCriteria() : AppendObjectCriteria(EmptyCriteria());
  if (made == 0) return;
  UpdateCriteriaListRows();
  ShowObjectCriteria();
}

void ClearSet() {
  if (!RemoveObjectCriteria()) {
    Host().MessageBeep(0);
    return;
  }
  UpdateCriteriaListRows();
  ShowObjectCriteria();
}

void SelectObjects() {
  ReadNameAndNumber();
  const FindObjectCriteria* current = CurrentObjectCriteria();
  const FindPrefs* prefs = GetFindPrefs();
  if (current == nullptr || prefs == nullptr) return;
  if ((current->flags & kAllCriteria) == 0) {
    ToolString ok;
    ok.FromResource(10004);
    const std::string message = ToolString().FromResource(kStrNoAttribute).Text();
    Host().ShowAlertOfKind(message.c_str(), ok, ToolString(""), ToolString(""), 475);
    return;
  }
  const FindObjectCriteria* entries = LockObjectCriteriaAt(1);
  const FindObjectListHeader* list = GetFindObjectList();
  if (entries == nullptr || list == nullptr) return;
  const int32_t count = list->count;
  SelectMatchingObjects(entries, count);
  DoFindObjects(entries, count, prefs->addToSelection, prefs->allLayers, kActionContextRecordOnly);
  UnlockFindObjectList();
}

// The page change as an undo record: {page before, page after}; undo and
// redo go to the one or the other.
int32_t PageChangeUndo(UndoRecord* /*record*/, int32_t code, void* data) {
  // The undo record's data is the two pages this file stored.
  const auto* pages = static_cast<const PageRef*>(data);
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  const int32_t status = Services().page->GoToPage(pages[code == kUndoCodeUndo ? 0 : 1]);
  if (status == 0) RefreshFindPalette();
  return status;
}

void GoToNextPage() {
  DocumentService& documents = *Services().document;
  PageService& pages = *Services().page;
  const int32_t layout = documents.GetLayoutType();
  const char* name = layout == 1 ? "Next Sheet" : layout == 3 ? "Next Slide" : "Next Page";
  const int32_t count = pages.GetPageCount();
  const PageRef current = pages.GetCurrentPage();
  const int32_t index = pages.GetPageIndex(current);
  if (index < 1 || index + 1 > count) return;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    const PageRef next = pages.GetPageByIndex(index + 1);
    UndoRecord* record = nullptr;
    status = undo.NewUndoRecord(&record, &PageChangeUndo, 2 * sizeof(PageRef), kFindCode);
    if (status == 0) {
      auto* kept = static_cast<PageRef*>(undo.GetUndoRecordData(record));
      kept[0] = current;
      kept[1] = next;
      status = Services().selection->DeselectAll();
      if (status == 0) status = pages.GoToPage(next);
      status = undo.PostUndoRecord(record, status);
    }
  }
  if (status == 0) undo.SetUndoText((std::string("Undo ") + name).c_str(), (std::string("Redo ") + name).c_str());
  status = undo.EndUndoGroup(status);
  if (status != 0) Host().ShowErrorAlert(int16_t(status), name, nullptr);
  RefreshFindPalette();
}

}  // namespace

void InitObjectsPage(DialogWindow* page) {
  for (const CheckBox& box : kCheckBoxes) Host().InitCheckBoxItem(page, box.item);
  for (int32_t item : {kItemAllLayers, kItemAddToSelection, kItemUseSelected}) Host().InitCheckBoxItem(page, item);
  Host().InitUserDrawnItem(page, kItemTypeChooser);
  InitPopup(page, kItemFillInk, InkMenu("FINDFILLS"));
  InitPopup(page, kItemPenInk, InkMenu("FINDPENS"));
  Host().InitStrokePopupItem(page, kItemStrokeChooser);
  Host().InitGroupBoxItem(page, 1026);
  for (auto [kind, item] : {std::pair{1, kItemNameField}, {2, kItemNumberField}}) {
    EditItemSetup setup{};
    setup.kind = kind;
    setup.itemId = int16_t(item);
    Host().InitEditItem(page, &setup);
  }
}

void ShowObjectCriteria() {
  const FindObjectCriteria* entry = CurrentObjectCriteria();
  const FindPrefs* prefs = GetFindPrefs();
  if (entry == nullptr || prefs == nullptr) return;
  for (const CheckBox& box : kCheckBoxes) PageSetValue(box.item, (entry->flags & box.flag) != 0 ? 1 : 0);
  SetNameFieldEnabled(entry->flags & kCriterionName);
  if (entry->name[0] != 0) SetText(kItemNameField, std::string(entry->name, strnlen(entry->name, 39)).c_str());
  SetNumberFieldEnabled(entry->flags & kCriterionNumber);
  PageSetValue(kItemAddToSelection, prefs->addToSelection);
  PageSetValue(kItemUseSelected, prefs->useSelectedAttributes);
  RefreshCriteriaItems();
}

bool ObjectsItemHit(int32_t item) {
  FindPrefs* prefs = GetFindPrefs();
  if (prefs == nullptr) return false;
  for (const CheckBox& box : kCheckBoxes) {
    if (box.item != item) continue;
    CriterionToggled(item, box.flag);
    return true;
  }
  switch (item) {
    case kItemTypeChooser:
      if (DialogWindow* pane = Pane(item)) RunTypeChooser(pane, item);
      return true;
    case kItemFillInk:
    case kItemPenInk:
    case kItemStrokeChooser: ChooserChanged(item); return true;
    case kItemAllLayers: prefs->allLayers = PageValue(item) == 1 ? 1 : 0; return true;
    case kItemAddToSelection: prefs->addToSelection = PageValue(item) == 1 ? 1 : 0; return true;
    case kItemUseSelected:
      prefs->useSelectedAttributes = PageValue(item) == 1 ? 1 : 0;
      if (PageValue(item) != 0) ApplySelectedObjectAttributes(ReadSelectedObjectAttributes());
      return true;
    case kItemSelect: SelectObjects(); return true;
    case kItemNextPage: GoToNextPage(); return true;
    default: break;
  }
  if (prefs->objectMode != 1) return false;
  switch (item) {
    case kItemOr: AddSet(false); return true;
    case kItemCopy: AddSet(true); return true;
    case kItemClear: ClearSet(); return true;
    default: return false;
  }
}

bool ObjectsItemChanged(int32_t item) {
  if (item == kItemNameField) {
    ReadNameAndNumber();
    return true;
  }
  if (item == kItemNumberField) {
    NumberChanged();
    return true;
  }
  return false;
}

void ObjectsSelectionChanged() {
  const FindPrefs* prefs = GetFindPrefs();
  if (prefs != nullptr && prefs->objectMode == 1 && prefs->useSelectedAttributes != 0)
    ApplySelectedObjectAttributes(ReadSelectedObjectAttributes());
}

}  // namespace lm::find
