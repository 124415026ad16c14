#include "palette_editors.h"

#include <vector>

#include "format_choices.h"
#include "palette_rows.h"
#include "palette_window.h"
#include "property_edits.h"
#include "recorded_steps.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"
#include "value_formats.h"

namespace lm::userfields {
namespace {

int32_t gEditRow = 0;
// The property the open editor edits, as it was when the editor opened.
PropertyRecord gEdited;
constexpr int32_t kValueColumnLeft = 100;
constexpr int32_t kEditors[] = {kTextEditor, kPopupEditor, kComboEditor};

int32_t SelectionCount() { return ModuleHostGlobals->hostServices->selection->GetSelectionCount(); }

// The common list's record shown at row `row` (from 1), copied.
int32_t RowRecord(int32_t row, PropertyRecord* out) {
  PropertyList common;
  const int32_t status = BuildCommonList(&common);
  if (status != kResultOk) return status;
  const PropertyRecord* record = nullptr;
  uint32_t position = 0;
  if (row < 1 || common.GetShown(uint32_t(row - 1), &record, &position) != kResultOk) return kResultRefused;
  *out = *record;
  return kResultOk;
}

// A menu of the entries of a list text, owned by the item it is given to.
void SetEntries(DialogWindow* window, int32_t item, const std::string& entries) {
  MenuHandle menu = Host().NewMenu("kPopupID", 0, 0);
  if (menu == nullptr) return;
  for (const std::string& entry : ListEntries(entries))
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(FieldText(entry).c_str(), 0, 0), -1);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  Host().SetDialogItemSource(window, item, &source);
}

std::string ItemText(DialogWindow* window, int32_t item) {
  char text[kMaxFieldText + 1] = {};
  Host().GetDialogItemText(window, item, text, sizeof text);
  return text;
}

bool IsTextEdited(uint32_t type) { return EditorForType(type).item == kTextEditor; }

}  // namespace

std::string FieldText(const std::string& text) { return text.substr(0, std::min(text.size(), kMaxFieldText)); }

EditorKind EditorForType(uint32_t type) {
  switch (type) {
    case propertykit::kTypeString:
    case propertykit::kTypeNumber:
    case propertykit::kTypeCurrency:
    case propertykit::kTypeDate: return {kTextEditor, 18};
    case propertykit::kTypeFixedList:
    case propertykit::kTypeBoolean: return {kPopupEditor, 16};
    case propertykit::kTypeVariableList: return {kComboEditor, 18};
    default: return {0, 0};
  }
}

int32_t EditRow() { return gEditRow; }

void InitEditors(DialogWindow* window, int32_t text, int32_t popup, int32_t combo) {
  EditItemSetup edit{};
  edit.kind = kEditKindText;
  edit.itemId = int16_t(text);
  Host().InitEditItem(window, &edit);
  ItemSource empty{};
  Host().InitPopupItem(window, popup, &empty);
  Host().InitComboItem(window, combo, &empty);
  for (const int32_t item : {text, popup, combo}) Host().HideDialogItem(window, item);
}

int32_t InitRowEditors(DialogWindow* window) {
  InitEditors(window, kTextEditor, kPopupEditor, kComboEditor);
  gEditRow = 0;
  return kResultOk;
}

// A damaged stored list is only shown: no editor opens over it.
bool AnySelectedListDamaged() {
  SelectionService& selection = *ModuleHostGlobals->hostServices->selection;
  for (int32_t i = 1; i <= selection.GetSelectionCount(); ++i) {
    PropertyList list;
    list.LoadFromObject(selection.GetSelectedObject(i));
    if (list.damaged()) return true;
  }
  return false;
}

int32_t BeginRowEdit(DialogWindow* window, int32_t row) {
  if (row < 1 || AnySelectedListDamaged()) return kResultRefused;
  Rect16 cell{};
  Host().GetListRowRect(window, kPaletteListItem, row, &cell);
  PropertyRecord record;
  if (const int32_t status = RowRecord(row, &record); status != kResultOk) return status;
  const EditorKind editor = EditorForType(record.fields.type);
  if (editor.item == 0) return kResultRefused;
  // The row's rectangle is the dialog's; the editor covers its value column.
  cell.left = int16_t(cell.left + kValueColumnLeft);
  cell.bottom = int16_t(cell.top + editor.height);
  Host().MoveDialogItem(window, editor.item, &cell);
  const int32_t status = FillEditor(window, editor.item, record.fields.type, record.fields.value, record.fields.format);
  if (status != kResultOk) return status;
  gEditRow = row;
  gEdited = record;
  // No row stays chosen while an editor is open, so that the next click on
  // this row is heard too.
  Host().SetDialogItemValue(window, kPaletteListItem, 0);
  Host().InvalidateListRow(window, kPaletteListItem, row);
  Host().ShowDialogItem(window, editor.item);
  Host().SetDialogItemFocus(window, editor.item);
  return kResultOk;
}

int32_t FillEditor(DialogWindow* window, int32_t item, uint32_t type, const std::string& value,
                   const std::string& format) {
  switch (type) {
    case propertykit::kTypeFixedList:
    case propertykit::kTypeBoolean: {
      SetEntries(window, item, format);
      const std::vector<std::string> entries = ListEntries(format);
      for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == value) Host().SetDialogItemValue(window, item, double(i + 1));
      }
      return kResultOk;
    }
    case propertykit::kTypeVariableList: SetEntries(window, item, format); [[fallthrough]];
    default: Host().SetDialogItemText(window, item, FieldText(value).c_str()); return kResultOk;
  }
}

std::string ChosenEntryText(DialogWindow* window, int32_t item, bool* chosen) {
  MenuHandle menu = Host().GetDialogItemMenu(window, item);
  const int32_t position = int32_t(Host().GetDialogItemValue(window, item));
  *chosen = menu != nullptr && position >= 1 && position <= Host().CountMenuItems(menu);
  if (!*chosen) return "";
  char text[kMaxFieldText + 1] = {};
  Host().GetMenuItemText(Host().GetMenuItem(menu, position), text, sizeof text);
  return text;
}

std::string EditorText(DialogWindow* window, int32_t item) { return ItemText(window, item); }

int32_t CommitFromEditor(DialogWindow* window, int32_t item, int32_t mask) {
  if (item == kTextEditor) {
    if ((mask & 0x78) != 0) return kResultOk;
    return CommitRowEdit(window, ItemText(window, item));
  }
  if (item == kPopupEditor) {
    bool chosen = false;
    const std::string text = ChosenEntryText(window, item, &chosen);
    return chosen ? CommitRowEdit(window, text) : kResultOk;
  }
  if (item == kComboEditor) return CommitRowEdit(window, ItemText(window, item));
  return kResultOk;
}

int32_t CommitRowEdit(DialogWindow* window, const std::string& typed) {
  if (SelectionCount() <= 0 || gEditRow == 0) return kResultOk;
  // The property may have gone since the click, and another taken its row:
  // the value is stored only on the property the editor opened for.
  PropertyList common;
  if (const int32_t status = BuildCommonList(&common); status != kResultOk) return status;
  const PropertyRecord* found = nullptr;
  if (!common.FindMatching(gEdited, nullptr, &found) || found == nullptr) return kResultRefused;
  PropertyRecord record = *found;
  std::string text = FieldText(typed);
  int32_t status = kResultOk;
  std::string unit;
  bool refused = false;
  if (!ValidateText(record, text, &unit)) {
    RefuseValue(gEditRow - 1);
  } else if ((status = SetValueOnSelection(text, record, &refused)) == kResultOk && !refused) {
    status = DoModifyProperty(record.fields.label, text);
  }
  // The row is renewed from what was stored (or shows the refusal once).
  const int32_t renewed = RenewRowTexts(window);
  return status != kResultOk ? status : renewed;
}

void CloseRowEditor(DialogWindow* window) {
  if (gEditRow == 0) return;
  gEditRow = 0;
  for (const int32_t item : kEditors) {
    if (Host().IsDialogItemVisible(window, item) != 0) Host().HideDialogItem(window, item);
  }
  Host().SetDialogItemValue(window, kPaletteListItem, 0);
}

void OnPaletteKey(DialogWindow* window, const DialogKeyRecord& key) {
  const int32_t row = gEditRow;
  if (row == 0) return;
  if (key.key == kKeyEscape || key.character == 27) {
    CloseRowEditor(window);
    Host().InvalidateDialogItem(window, kPaletteListItem);
    return;
  }
  const bool tab = key.key == kKeyTab;
  if (!tab && key.key != kKeyReturn && key.character != 13) return;
  PropertyRecord record;
  if (RowRecord(row, &record) == kResultOk) CommitFromEditor(window, EditorForType(record.fields.type).item, 0);
  CloseRowEditor(window);
  Host().InvalidateDialogItem(window, kPaletteListItem);
  if (!tab) return;
  // The next row edited with the text entry, wrapping; this row when none.
  const int32_t rows = Host().GetListRowCount(window, kPaletteListItem);
  for (int32_t step = 1; step <= rows; ++step) {
    const int32_t next = (row - 1 + step) % rows + 1;
    PropertyRecord candidate;
    if (RowRecord(next, &candidate) == kResultOk && IsTextEdited(candidate.fields.type)) {
      BeginRowEdit(window, next);
      return;
    }
  }
}

}  // namespace lm::userfields
