#include "option_dialogs.h"

#include <cstring>

#include "palette_state.h"
#include "palettekit/dialogs.h"
#include "registry.h"
#include "row_table.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

constexpr int32_t kRadios[] = {kNoFeedbackRadio, kRefreshRadio, kPauseRadio};

void ShowMode(DialogWindow* dialog, uint32_t mode) {
  if (mode >= 1 && mode <= 3) {
    for (uint32_t i = 0; i < 3; ++i) Host().SetDialogItemValue(dialog, kRadios[i], i + 1 == mode ? 1.0 : 0.0);
  }
  for (int32_t item : {kSecondsField, kSecondsLabel})
    mode == kFeedbackPause ? Host().EnableDialogItem(dialog, item) : Host().DisableDialogItem(dialog, item);
}

// The mode of the one radio button set; 0 when not exactly one is.
uint32_t ReadMode(DialogWindow* dialog) {
  uint32_t mode = 0, set = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    if (Host().GetDialogItemValue(dialog, kRadios[i]) != 0.0) mode = i + 1, ++set;
  }
  return set == 1 ? mode : 0;
}

int32_t PlayOptionsProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* options = static_cast<PlayOptions*>(Host().GetDialogUserData(dialog));
  if (options == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    for (int32_t radio : kRadios) Host().InitRadioButtonItem(dialog, radio);
    Host().InitCheckBoxItem(dialog, kUpdateSettingsBox);
    EditItemSetup setup{};
    setup.itemId = kSecondsField;
    setup.minimum = Host().DoubleToFixed(1.0);
    setup.maximum = Host().DoubleToFixed(5.0);
    setup.step = Host().DoubleToFixed(1.0);
    setup.kind = 2;
    setup.decimals = 0;
    Host().InitEditItem(dialog, &setup);
    ShowMode(dialog, options->feedbackMode);
    Host().SetDialogItemValue(dialog, kSecondsField, double(options->pauseSeconds));
    Host().SetDialogItemValue(dialog, kUpdateSettingsBox, options->updateSettings != 0 ? 1.0 : 0.0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case kNoFeedbackRadio:
    case kRefreshRadio:
    case kPauseRadio:
      ShowMode(dialog, uint32_t(item - kNoFeedbackRadio) / 10 + 1);
      options->feedbackMode = ReadMode(dialog);
      ShowMode(dialog, options->feedbackMode);
      break;
    case kSecondsField: options->pauseSeconds = uint32_t(Host().GetDialogItemValue(dialog, kSecondsField)); break;
    case kUpdateSettingsBox:
      options->updateSettings = uint32_t(Host().GetDialogItemValue(dialog, kUpdateSettingsBox));
      break;
    case kOkItem: Host().CloseDialog(dialog, 1); break;
    case kCancelItem: Host().CloseDialog(dialog, 0); break;
    default: break;
  }
  return 1;
}

int32_t InfoProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* text = static_cast<char*>(Host().GetDialogUserData(dialog));
  if (text == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    EditItemSetup setup{};
    setup.kind = 1;
    setup.itemId = kInfoField;
    setup.maximum = int32_t(kInfoChars) << 16;
    Host().InitEditItem(dialog, &setup);
    Host().SetDialogItemText(dialog, kInfoField, text);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item == kOkItem) {
    Host().GetDialogItemText(dialog, kInfoField, text, int32_t(kInfoBuffer));
    text[kInfoBuffer - 1] = 0;
    Host().CloseDialog(dialog, 1);
  }
  if (item == kCancelItem) Host().CloseDialog(dialog, 0);
  return 1;
}

}  // namespace

int32_t RunPlayOptionsDialog(PlayOptions* options) {
  PlayOptions copy = *options;
  if (palettekit::RunToolDialog(kOwner, kPlayOptionsDialog, &PlayOptionsProc, &copy, "") == 1) *options = copy;
  return 0;
}

int32_t PlayOptionsCommand(DialogWindow* palette) {
  PaletteState* state = GetPaletteState(palette);
  if (state == nullptr) return kNotFound;
  ActionService& actions = *Services().action;
  PlayOptions options{state->feedbackMode, state->pauseSeconds, uint32_t(actions.IsCollectingParameters())};
  RunPlayOptionsDialog(&options);
  state->feedbackMode = options.feedbackMode;
  state->pauseSeconds = options.pauseSeconds;
  actions.SetCollectingParameters(int32_t(options.updateSettings));
  return 0;
}

int32_t RunInfoDialog(DialogWindow* palette, const ItemRef& ref) {
  if (ref.sequence == nullptr) return kNotFound;
  char text[kInfoBuffer] = {};
  S().GetSequenceInfo(ref.sequence, int32_t(kInfoBuffer), text);
  if (palettekit::RunToolDialog(kOwner, kInfoDialog, &InfoProc, text, "") != 1) return 0;
  if (const int32_t status = S().SetSequenceInfo(ref.sequence, text); status != 0) return status;
  // The set that holds the sequence is offered for saving at closing.
  SetRegistryEntry(ref.set, 1, nullptr);
  RebuildRows(palette);
  return 0;
}

int32_t InfoCommand(DialogWindow* palette) {
  RecordArray<ItemRef> refs;
  if (const int32_t status = GetSelectedRefs(palette, &refs); status != 0) return status;
  if (refs.empty() || GetItemLevel(refs[0]) != LevelSequence) return kNotFound;
  return RunInfoDialog(palette, refs[0]);
}

}  // namespace lm::sequencer
