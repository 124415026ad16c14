#include "stop_commands.h"

#include <cstdio>
#include <cstring>

#include "palettekit/dialogs.h"
#include "recording.h"
#include "row_table.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

int32_t InsertStopProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* settings = static_cast<StopStepSettings*>(Host().GetDialogUserData(dialog));
  if (settings == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    Host().InitCheckBoxItem(dialog, kStopContinueBox);
    EditItemSetup setup{};
    setup.kind = 1;
    setup.itemId = kStopMessageField;
    setup.minimum = 1 << 16;
    setup.maximum = kStopMessageChars << 16;
    Host().InitEditItem(dialog, &setup);
    Host().SetDialogItemText(dialog, kStopMessageField, settings->text);
    Host().SetDialogItemValue(dialog, kStopContinueBox, settings->withContinue != 0 ? 1.0 : 0.0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == kStopContinueBox) settings->withContinue = int32_t(Host().GetDialogItemValue(dialog, kStopContinueBox));
  if (item == kStopMessageField || item == kOkItem) {
    // The field holds at most 111 characters; the record's text is cut at its size all the same.
    Host().GetDialogItemText(dialog, kStopMessageField, settings->text, int32_t(sizeof settings->text));
    settings->text[kStopMessageChars] = 0;
  }
  if (item == kOkItem) Host().CloseDialog(dialog, 1);
  if (item == kCancelItem) Host().CloseDialog(dialog, 0);
  return 1;
}

}  // namespace

int32_t RunInsertStopDialog(StopStepSettings* settings, uint32_t* ok) {
  StopStepSettings copy = *settings;
  if (palettekit::RunToolDialog(kOwner, kInsertStopDialog, &InsertStopProc, &copy, "") != 1) return 0;
  *settings = copy;
  *ok = 1;
  return 0;
}

int32_t WriteStopDescriptor(ActionDescriptor** out, const char* text, int32_t withContinue) {
  ActionService& actions = *Services().action;
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return kNotFound;
  int32_t status = actions.PutInteger(writer, kStopMarkerKey, kStopMarker);
  if (status == 0) status = actions.PutText(writer, kStopMessageKey, text);
  if (status == 0) status = actions.PutBoolean(writer, kStopContinueKey, withContinue != 0 ? 1 : 0);
  return actions.CloseWriter(status, writer, out);
}

int32_t InsertStopCommand(DialogWindow* palette) {
  StopStepSettings settings{};
  uint32_t ok = 0;
  RunInsertStopDialog(&settings, &ok);
  if (ok != 1) return 0;
  if (const int32_t status = StartRecordingCommand(palette); status != 0) return status;
  ActionDescriptor* descriptor = nullptr;
  int32_t status = WriteStopDescriptor(&descriptor, settings.text, settings.withContinue);
  if (status == 0) status = Services().action->RecordAction(kOwner, kStopActionId, descriptor, kStepDialogHidden);
  StopRecordingCommand(palette);
  return status;
}

int32_t EditStopStep(DialogWindow* palette, Step step) {
  StopStepSettings settings{};
  ActionDescriptor* old = S().GetStepDescriptor(step);
  // A damaged descriptor opens the dialog with the presets.
  if (ReadStopDescriptor(old, &settings) != 0) settings = StopStepSettings{};
  uint32_t ok = 0;
  RunInsertStopDialog(&settings, &ok);
  if (ok != 1) return 0;
  ActionDescriptor* made = nullptr;
  int32_t status = WriteStopDescriptor(&made, settings.text, settings.withContinue);
  if (status == 0) status = S().SetStepDescriptor(step, made);
  if (status == 0 && old != nullptr) Services().action->DisposeDescriptor(old);
  if (status != 0 && made != nullptr) Services().action->DisposeDescriptor(made);
  RebuildRows(palette);
  Host().UpdateDialogItem(palette, kListItem);
  return status;
}

}  // namespace lm::sequencer
