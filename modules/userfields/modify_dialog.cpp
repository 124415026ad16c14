#include "modify_dialog.h"

#include "palette_editors.h"
#include "property_list.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

constexpr int32_t kModifyEditors[] = {kModifyTextEditor, kModifyPopupEditor, kModifyComboEditor};

// The dialog's list of the one selected object, while it runs.
PropertyList gDialogList;

int32_t DialogEditorFor(uint32_t type) {
  switch (EditorForType(type).item) {
    case kTextEditor: return kModifyTextEditor;
    case kPopupEditor: return kModifyPopupEditor;
    case kComboEditor: return kModifyComboEditor;
    default: return 0;
  }
}

LabelValue& Data(DialogWindow* dialog) { return *static_cast<LabelValue*>(Host().GetDialogUserData(dialog)); }

// The property chosen in the label pop-up gets the editor of its type,
// loaded with its value; the step's label and value become its own.
void ShowChosenProperty(DialogWindow* dialog) {
  MenuHandle menu = Host().GetDialogItemMenu(dialog, kModifyLabelPopup);
  const int32_t position = int32_t(Host().GetDialogItemValue(dialog, kModifyLabelPopup));
  if (menu == nullptr || position < 1 || position > Host().CountMenuItems(menu)) return;
  const uint32_t id = uint32_t(Host().GetMenuItemCommand(Host().GetMenuItem(menu, position)));
  const PropertyRecord* record = nullptr;
  if (!gDialogList.FindById(id, nullptr, &record)) return;
  for (const int32_t item : kModifyEditors) {
    if (Host().IsDialogItemVisible(dialog, item) != 0) Host().HideDialogItem(dialog, item);
  }
  const int32_t editor = DialogEditorFor(record->fields.type);
  if (editor == 0) return;
  FillEditor(dialog, editor, record->fields.type, record->fields.value, record->fields.format);
  Host().ShowDialogItem(dialog, editor);
  Data(dialog).label = record->fields.label;
  Data(dialog).value = record->fields.value;
}

void InitValueDialog(DialogWindow* dialog) {
  MenuHandle labels = Host().NewMenu("kLabelPopupID", 0, 0);
  int32_t chosen = 1;
  for (uint32_t shown = 0; labels != nullptr && shown < gDialogList.ShownCount(); ++shown) {
    const PropertyRecord* record = nullptr;
    uint32_t position = 0;
    if (gDialogList.GetShown(shown, &record, &position) != kResultOk) continue;
    Host().InsertItemIntoMenu(
        labels, Host().NewMenuItem(FieldText(record->fields.label).c_str(), 0, int32_t(record->fields.id)), -1);
    if (record->fields.label == Data(dialog).label && chosen == 1) chosen = int32_t(shown) + 1;
  }
  ItemSource source{};
  source.menu = labels;
  source.ownsMenu = 1;
  Host().InitPopupItem(dialog, kModifyLabelPopup, &source);
  Host().SetDialogItemValue(dialog, kModifyLabelPopup, chosen);
  InitEditors(dialog, kModifyTextEditor, kModifyPopupEditor, kModifyComboEditor);
  ShowChosenProperty(dialog);
  const std::string title = ToolString().FromResource(kStrModifyTitle).Text();
  Host().SetDialogItemText(dialog, 0, title.c_str());
}

// What the user enters becomes the step's value.
void ValueEntered(DialogWindow* dialog, int32_t item) {
  if (item == kModifyLabelPopup) {
    ShowChosenProperty(dialog);
  } else if ((item == kModifyTextEditor || item == kModifyComboEditor) && Host().IsDialogItemVisible(dialog, item)) {
    Data(dialog).value = EditorText(dialog, item);
  } else if (item == kModifyPopupEditor) {
    bool chosen = false;
    const std::string text = ChosenEntryText(dialog, item, &chosen);
    if (chosen) Data(dialog).value = text;
  }
}

const DialogEvents kValueEvents = DialogEvents{}
                                      .On<TM_DIALOG_INIT>([](DialogWindow* dialog, int32_t) {
                                        InitValueDialog(dialog);
                                        return 1;
                                      })
                                      .On<TM_DIALOG_ITEM_HIT>(&ValueEntered)
                                      .On<TM_DIALOG_CHANGED>(&ValueEntered)
                                      .On<TM_DIALOG_CLOSING>([] { gDialogList.Clear(); });

int32_t ValueDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kValueEvents.Dispatch(code, extra, 0, dialog, item);
}

}  // namespace

int32_t RunValueDialog(LabelValue* data, bool* ok) {
  *ok = false;
  SelectionService& selection = *ModuleHostGlobals->hostServices->selection;
  if (selection.GetSelectionCount() != 1) return kResultRefused;
  gDialogList.Clear();
  if (const int32_t status = gDialogList.LoadFromObject(selection.GetSelectedObject(1)); status != kResultOk)
    return status;
  DialogRecord record{};
  record.instance = ModuleInstance;
  record.id = kModifyDialog;
  record.proc = Guarded<&ValueDialogProc>;
  record.data = data;
  *ok = Host().RunModalDialog(&record) == 1;
  gDialogList.Clear();
  return kResultOk;
}

}  // namespace lm::userfields
