#include "define_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "format_choices.h"
#include "palette_editors.h"
#include "platform/gdi.h"
#include "property_edits.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"
#include "value_formats.h"

namespace lm::userfields {
namespace {

using propertykit::kFieldValue;
using propertykit::kTypeBoolean;
using propertykit::kTypeCurrency;
using propertykit::kTypeDate;
using propertykit::kTypeFixedList;
using propertykit::kTypeNumber;
using propertykit::kTypeString;
using propertykit::kTypeVariableList;

constexpr int16_t kDefineRowHeight = 16;
constexpr int32_t kDefineColumns = 5;
constexpr int32_t kFormatControls[] = {kFormatField, kNumberFormatPopup, kCurrencyFormatPopup, kDateFormatPopup};
constexpr int32_t kValueControls[] = {kValueField, kValuePopup};
constexpr int32_t kDefinitionFields[] = {
    kDeleteButton, kLabelTitle,      kLabelField,          kTypeTitle,         kTypePopup,       kFormatTitle,
    kFormatField,  kValueTitle,      kSampleTitle,         kSampleText,        kValueField,      kPromptTitle,
    kPromptField,  kPropertiesTitle, kCurrencyFormatPopup, kNumberFormatPopup, kDateFormatPopup, kValuePopup};

// One run of the dialog: its data and the formats last used per type.
struct DefineRun {
  DefineDialogData* data = nullptr;
  std::optional<FormatMemory> formats;
  int32_t status = kResultOk;  // the opening's
};
DefineRun gRun;

PropertyList& List() { return *gRun.data->list; }

int32_t SelectedRow(DialogWindow* dialog) {
  const int32_t row = int32_t(Host().GetDialogItemValue(dialog, kPropertyRows)) - 1;
  return row >= 0 && uint32_t(row) < List().Count() ? row : -1;
}

PropertyRecord* SelectedRecord(DialogWindow* dialog) {
  const int32_t row = SelectedRow(dialog);
  return row >= 0 ? List().RecordAt(uint32_t(row)) : nullptr;
}

std::string FieldOf(DialogWindow* dialog, int32_t item) { return EditorText(dialog, item); }

int32_t PopupCommand(DialogWindow* dialog, int32_t item) {
  MenuHandle menu = Host().GetDialogItemMenu(dialog, item);
  const int32_t position = int32_t(Host().GetDialogItemValue(dialog, item));
  if (menu == nullptr || position < 1 || position > Host().CountMenuItems(menu)) return 0;
  return Host().GetMenuItemCommand(Host().GetMenuItem(menu, position));
}

void ChooseCommand(DialogWindow* dialog, int32_t item, int32_t command) {
  MenuHandle menu = Host().GetDialogItemMenu(dialog, item);
  const int32_t count = menu != nullptr ? Host().CountMenuItems(menu) : 0;
  for (int32_t position = 1; position <= count; ++position) {
    if (Host().GetMenuItemCommand(Host().GetMenuItem(menu, position)) == command) {
      Host().SetDialogItemValue(dialog, item, position);
      return;
    }
  }
  Host().SetDialogItemValue(dialog, item, 0);
}

// A pop-up of named commands, from 1.
void InitChoices(DialogWindow* dialog, int32_t item, const char* name, const std::vector<std::string>& names) {
  MenuHandle menu = Host().NewMenu(name, 0, 0);
  for (size_t i = 0; menu != nullptr && i < names.size(); ++i)
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(names[i].c_str(), 0, int32_t(i + 1)), -1);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  Host().InitPopupItem(dialog, item, &source);
  Host().SetDialogItemValue(dialog, item, 1);
}

template <typename Name>
std::vector<std::string> Names(int32_t count, Name name) {
  std::vector<std::string> out;
  for (int32_t command = 1; command <= count; ++command) {
    std::string text;
    name(command, &text);
    out.push_back(text);
  }
  return out;
}

void UpdateSample(DialogWindow* dialog, const PropertyRecord& record) {
  const StoredProperty& f = record.fields;
  const std::string sample = "'" + BuildSampleText(f.value, f.format, f.type, &f.unit) + "'";
  Host().SetDialogItemText(dialog, kSampleText, sample.c_str());
}

void ShowControlsForType(DialogWindow* dialog) {
  const int32_t type = PopupCommand(dialog, kTypePopup);
  if (type == 0) return;
  const int32_t format = type == kTypeNumber     ? kNumberFormatPopup
                         : type == kTypeCurrency ? kCurrencyFormatPopup
                         : type == kTypeDate     ? kDateFormatPopup
                                                 : kFormatField;
  const bool listed = type == kTypeFixedList || type == kTypeVariableList || type == kTypeBoolean;
  const int32_t value = listed ? kValuePopup : kValueField;
  for (const int32_t item : kFormatControls)
    item == format ? Host().ShowDialogItem(dialog, item) : Host().HideDialogItem(dialog, item);
  for (const int32_t item : kValueControls)
    item == value ? Host().ShowDialogItem(dialog, item) : Host().HideDialogItem(dialog, item);
}

void EnableDefinitionFields(DialogWindow* dialog) {
  const bool any = SelectedRow(dialog) >= 0;
  for (const int32_t item : kDefinitionFields)
    any ? Host().EnableDialogItem(dialog, item) : Host().DisableDialogItem(dialog, item);
}

void RebuildGrid(DialogWindow* dialog) {
  Host().SetListRowCount(dialog, kPropertyRows, int32_t(List().Count()));
  Host().InvalidateDialogItem(dialog, kPropertyRows);
}

void RefreshRow(DialogWindow* dialog) {
  const int32_t row = SelectedRow(dialog);
  if (row >= 0) Host().InvalidateListRow(dialog, kPropertyRows, row + 1);
}

// The entries of a list record in the Value pop-up, its value chosen.
void FillValuePopup(DialogWindow* dialog, const PropertyRecord& record) {
  const uint32_t type = record.fields.type;
  if (type != kTypeFixedList && type != kTypeVariableList && type != kTypeBoolean) return;
  FillEditor(dialog, kValuePopup, kTypeFixedList, record.fields.value, record.fields.format);
  Host().InvalidateDialogItem(dialog, kValuePopup);
}

void LoadRecordIntoFields(DialogWindow* dialog, const PropertyRecord& record) {
  const StoredProperty& f = record.fields;
  Host().SetDialogItemText(dialog, kLabelField, FieldText(f.label).c_str());
  ChooseCommand(dialog, kTypePopup, int32_t(f.type));
  Host().SetDialogItemText(dialog, kValueField, FieldText(f.value).c_str());
  UpdateSample(dialog, record);
  FillValuePopup(dialog, record);
  switch (f.type) {
    case kTypeNumber: ChooseCommand(dialog, kNumberFormatPopup, NumberFormatKind(f.format)); break;
    case kTypeCurrency: ChooseCommand(dialog, kCurrencyFormatPopup, CurrencyFormatKind(f.format)); break;
    case kTypeDate: ChooseCommand(dialog, kDateFormatPopup, DateFormatKind(f.format)); break;
    default: Host().SetDialogItemText(dialog, kFormatField, FieldText(f.format).c_str()); break;
  }
  gRun.formats->Store(f.type, f.format);
  Host().SetDialogItemText(dialog, kPromptField, FieldText(f.prompt).c_str());
}

void OnGridSelectionChanged(DialogWindow* dialog) {
  if (const PropertyRecord* record = SelectedRecord(dialog)) {
    LoadRecordIntoFields(dialog, *record);
    ShowControlsForType(dialog);
  }
  EnableDefinitionFields(dialog);
}

// A format typed into the Format field (or loaded into it); a list's value
// must be one of its entries, else the first entry becomes the value.
int32_t SyncFormatEdit(DialogWindow* dialog, PropertyRecord& record, bool store) {
  StoredProperty& f = record.fields;
  if (store) {
    const std::string text = FieldOf(dialog, kFormatField);
    if (!IsFormatAcceptable(text, f.type)) return kResultRefused;
    f.format = text;
  } else {
    Host().SetDialogItemText(dialog, kFormatField, FieldText(f.format).c_str());
  }
  gRun.formats->Store(f.type, f.format);
  if (f.type == kTypeFixedList || f.type == kTypeVariableList || f.type == kTypeBoolean) {
    const std::vector<std::string> entries = ListEntries(f.format);
    if (!entries.empty() && !ListHasEntry(f.format, f.value)) f.value = entries.front();
    FillValuePopup(dialog, record);
  }
  UpdateSample(dialog, record);
  RefreshRow(dialog);
  return kResultOk;
}

// A format chosen among named ones: the value no longer fits and is emptied.
template <typename Mask, typename Kind>
int32_t SyncNamedFormat(DialogWindow* dialog, PropertyRecord& record, bool store, int32_t popup, Mask mask, Kind kind) {
  StoredProperty& f = record.fields;
  Host().SetDialogItemText(dialog, kValueField, "");
  if (store) {
    std::string chosen;
    if (mask(PopupCommand(dialog, popup), &chosen) == kResultOk) {
      f.format = chosen;
      f.value.clear();
    }
  } else {
    ChooseCommand(dialog, popup, kind(f.format));
  }
  UpdateSample(dialog, record);
  gRun.formats->Store(f.type, f.format);
  RefreshRow(dialog);
  return kResultOk;
}

int32_t SyncNumberFormat(DialogWindow* d, PropertyRecord& r, bool store) {
  return SyncNamedFormat(d, r, store, kNumberFormatPopup, &NumberFormatMask, &NumberFormatKind);
}
int32_t SyncCurrencyFormat(DialogWindow* d, PropertyRecord& r, bool store) {
  return SyncNamedFormat(d, r, store, kCurrencyFormatPopup, &CurrencyFormatMask, &CurrencyFormatKind);
}
int32_t SyncDateFormat(DialogWindow* d, PropertyRecord& r, bool store) {
  return SyncNamedFormat(d, r, store, kDateFormatPopup, &DateFormatMask, &DateFormatKind);
}

// A value typed: checked against the format; a number's unit words and a
// currency's sign become the property's unit.
int32_t SyncValueEdit(DialogWindow* dialog, PropertyRecord& record) {
  std::string text = FieldOf(dialog, kValueField);
  const std::string typed = text;
  bool ok = false;
  const int32_t status =
      ValidateValue(record, gRun.data->object, uint32_t(SelectedRow(dialog)), kFieldValue, text, &ok);
  if (status != kResultOk) return status;
  StoredProperty& f = record.fields;
  if (ok) {
    std::string words;
    if (f.type == kTypeCurrency) {
      ParseCurrency(typed, &words);
      f.unit = words;
    } else if (f.type == kTypeNumber) {
      const int32_t kind = ParseNumber(typed, &words);
      if (kind == 0 || kind == 2 || kind == 4 || kind == 6) f.unit = words;
    }
    f.value = typed;
  }
  UpdateSample(dialog, record);
  RefreshRow(dialog);
  return kResultOk;
}

int32_t OnValueChosen(DialogWindow* dialog, PropertyRecord& record) {
  bool chosen = false;
  std::string text = ChosenEntryText(dialog, kValuePopup, &chosen);
  if (!chosen) return kResultOk;
  bool ok = false;
  const int32_t status =
      ValidateValue(record, gRun.data->object, uint32_t(SelectedRow(dialog)), kFieldValue, text, &ok);
  if (status != kResultOk) return status;
  if (ok) record.fields.value = text;
  UpdateSample(dialog, record);
  RefreshRow(dialog);
  return kResultOk;
}

// A new type: value and unit emptied, the type's last format restored.
int32_t OnTypeChosen(DialogWindow* dialog, PropertyRecord& record) {
  StoredProperty& f = record.fields;
  const int32_t type = PopupCommand(dialog, kTypePopup);
  if (type == 0) return kResultRefused;
  f.type = uint32_t(type);
  f.value.clear();
  f.unit.clear();
  if (gRun.formats->Lookup(f.type, &f.format) == kResultOk) {
    switch (f.type) {
      case kTypeNumber: SyncNumberFormat(dialog, record, false); break;
      case kTypeCurrency: SyncCurrencyFormat(dialog, record, false); break;
      case kTypeDate: SyncDateFormat(dialog, record, false); break;
      default: SyncFormatEdit(dialog, record, false); break;
    }
    Host().SetDialogItemText(dialog, kValueField, FieldText(f.value).c_str());
    UpdateSample(dialog, record);
  }
  RefreshRow(dialog);
  ShowControlsForType(dialog);
  EnableDefinitionFields(dialog);
  return kResultOk;
}

void SelectRow(DialogWindow* dialog, int32_t row) {
  Host().SetDialogItemValue(dialog, kPropertyRows, row);
  OnGridSelectionChanged(dialog);
}

// "Label N" after the N records the list holds, whether or not it is taken.
int32_t OnNewProperty(DialogWindow* dialog) {
  std::string title;
  ColumnTitle(1, &title);
  PropertyRecord record;
  if (const int32_t status =
          record.Init(kTypeString, title + " " + std::to_string(List().Count()), "", kUserfieldsOwner);
      status != kResultOk)
    return status;
  record.fields.shown = 1;
  if (const int32_t status = List().AddCopy(record); status != kResultOk) return status;
  RebuildGrid(dialog);
  SelectRow(dialog, int32_t(List().Count()));
  return kResultOk;
}

int32_t OnDeleteProperty(DialogWindow* dialog) {
  const int32_t row = SelectedRow(dialog);
  if (row < 0) return kResultOk;
  const int32_t status = List().RemoveAt(uint32_t(row));
  if (status != kResultOk) return status;
  RebuildGrid(dialog);
  SelectRow(dialog, 0);
  ShowControlsForType(dialog);
  return kResultOk;
}

int32_t OnItemEdited(DialogWindow* dialog, int32_t item) {
  if (item == kNewButton) return OnNewProperty(dialog);
  if (item == kDeleteButton) return OnDeleteProperty(dialog);
  PropertyRecord* record = SelectedRecord(dialog);
  if (record == nullptr) return kResultRefused;
  switch (item) {
    case kLabelField: {
      const std::string label = FieldOf(dialog, kLabelField);
      if (label.empty()) return kResultRefused;
      record->fields.label = label;
      RefreshRow(dialog);
      return kResultOk;
    }
    case kPromptField:
      record->fields.prompt = FieldOf(dialog, kPromptField);
      RefreshRow(dialog);
      return kResultOk;
    case kTypePopup: return OnTypeChosen(dialog, *record);
    case kFormatField: return SyncFormatEdit(dialog, *record, true);
    case kValueField: return SyncValueEdit(dialog, *record);
    case kNumberFormatPopup: return SyncNumberFormat(dialog, *record, true);
    case kCurrencyFormatPopup: return SyncCurrencyFormat(dialog, *record, true);
    case kDateFormatPopup: return SyncDateFormat(dialog, *record, true);
    case kValuePopup: return OnValueChosen(dialog, *record);
    default: return kResultOk;
  }
}

bool IsTextField(int32_t item) {
  return item == kLabelField || item == kFormatField || item == kValueField || item == kPromptField;
}

// One row: the five cells side by side, the chosen row framed.
void DrawDefineRow(const ListRowDrawRecord& draw) {
  using namespace platform;
  const PropertyRecord* record = draw.row >= 1 ? List().RecordAt(uint32_t(draw.row - 1)) : nullptr;
  if (record == nullptr || draw.target == nullptr) return;
  auto* dc = static_cast<HDC>(draw.target);
  const StoredProperty& f = record->fields;
  std::string type;
  TypeName(f.type, &type);
  const std::string cells[kDefineColumns] = {f.label, type, FormatDisplay(f.type, f.format), f.value, f.prompt};
  const HGDIOBJ before = SelectObject(dc, HGDIOBJ(Host().GetUIFont()));
  SetBkMode(dc, TRANSPARENT);
  const int width = (draw.rect.right - draw.rect.left) / kDefineColumns;
  for (int32_t c = 0; c < kDefineColumns; ++c) {
    RECT cell{draw.rect.left + width * c + 2, draw.rect.top, draw.rect.left + width * (c + 1), draw.rect.bottom};
    DrawTextA(dc, cells[c].c_str(), int(cells[c].size()), &cell, DT_SINGLELINE);
  }
  if (before != nullptr) SelectObject(dc, before);
}

void InitDefineDialog(DialogWindow* dialog) {
  // The dialog's state takes its room with the host. A dialog that cannot
  // hold it does not stay open half made: it closes, nothing is applied, and
  // the user is told.
  if (Host().SetDialogPrivateDataSize(dialog, sizeof(DefineRun)) == 0) {
    gRun.status = kResultOutOfMemory;
    Host().ShowErrorAlert(int16_t(kResultOutOfMemory), ToolString().FromResource(kStrDefineTitle), "");
    Host().CloseDialog(dialog, 0);
    return;
  }
  gRun.formats.emplace();
  for (const int32_t item : {kLabelField, kFormatField, kValueField, kPromptField}) {
    EditItemSetup edit{};
    edit.kind = kEditKindText;
    edit.itemId = int16_t(item);
    Host().InitEditItem(dialog, &edit);
  }
  InitChoices(dialog, kTypePopup, "kType_PopUpID",
              Names(7, [](int32_t t, std::string* s) { TypeName(uint32_t(t), s); }));
  InitChoices(dialog, kNumberFormatPopup, "kFormatNum_PopUpID", Names(6, &NumberFormatName));
  InitChoices(dialog, kCurrencyFormatPopup, "kFormatCur_PopUpID", Names(2, &CurrencyFormatName));
  InitChoices(dialog, kDateFormatPopup, "kFormatDate_PopUpID", Names(6, &DateFormatName));
  ItemSource empty{};
  Host().InitPopupItem(dialog, kValuePopup, &empty);
  Rect16 rows{};
  Host().GetDialogItemRect(dialog, kPropertyRows, &rows);
  Host().InitDrawnListItem(dialog, kPropertyRows, Guarded<&DefinePropertiesProc>, 0, int16_t(rows.right - rows.left),
                           kDefineRowHeight, int32_t(List().Count()));
  const std::string title = ToolString().FromResource(kStrDefineTitle).Text();
  Host().SetDialogItemText(dialog, 0, title.c_str());
  const int32_t row = gRun.data->row;
  Host().SetDialogItemValue(dialog, kPropertyRows, row >= 1 && uint32_t(row) <= List().Count() ? row : 0);
  ShowControlsForType(dialog);
  OnGridSelectionChanged(dialog);
}

}  // namespace

namespace {

const DialogEvents kDefineEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* dialog, int32_t) {
          InitDefineDialog(dialog);
          return 1;
        })
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow* dialog, int32_t item) {
          if (item == kPropertyRows) OnGridSelectionChanged(dialog);
          return 0;
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow*, int32_t item, const ListRowDrawRecord& record) {
          if (item != kPropertyRows) return 0;
          DrawDefineRow(record);
          return 1;
        })
        // Typing commits a text field; a choice or a press commits the others.
        .On<TM_DIALOG_CHANGED>([](DialogWindow* dialog, int32_t item) {
          if (IsTextField(item)) OnItemEdited(dialog, item);
          return 0;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* dialog, int32_t item) {
          if (!IsTextField(item)) OnItemEdited(dialog, item);
          return 0;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* dialog, int32_t) {
          Host().SaveWindowState(dialog, kUserfieldsOwner, kDefineStateId, 0, 0, 0, 0, 0);
          gRun.formats.reset();
          return 0;
        });

}  // namespace

int32_t DefinePropertiesProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kDefineEvents.Dispatch(code, extra, 0, dialog, item);
}

int32_t RunDefinePropertiesDialog(DefineDialogData* data, bool* ok) {
  gRun.data = data;
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kDefineDialog;
  record.proc = Guarded<&DefinePropertiesProc>;
  record.data = data;
  *ok = Host().RunModalDialog(&record) == 1 && gRun.status == kResultOk;
  const int32_t status = gRun.status;
  gRun = DefineRun{};
  // Labels or formats edited in the dialog are shown by their new values.
  data->list->RebuildShownIndex();
  return status;
}

}  // namespace lm::userfields
