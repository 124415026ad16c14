#include "palette_state.h"

#include <cstring>
#include <new>

#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

constexpr int32_t kButtons[6] = {kNewSetButton,      kRecordButton, kStopButton,
                                 kNewSequenceButton, kPlayButton,   kTrashButton};
constexpr int32_t kButtonBitmaps[6] = {110, 120, 130, 160, 210, 230};

int ButtonIndex(int32_t button) {
  for (int i = 0; i < 6; ++i) {
    if (kButtons[i] == button) return i;
  }
  return -1;
}

void FreeObjects(PaletteState& state) {
  delete state.outline;
  delete state.selection;
  delete state.dragGesture;
  delete state.clickGesture;
  if (state.rows != nullptr) Host().FreeMemBlock(state.rows);
  state.outline = nullptr;
  state.selection = nullptr;
  state.dragGesture = nullptr;
  state.clickGesture = nullptr;
  state.rows = nullptr;
}

}  // namespace

uint32_t ClickGesture::Feed(uint32_t event, uint32_t mods, bool selected, bool dragged) {
  uint32_t action = kClickNone;
  if (state == 1) {
    if (event != TM_DIALOG_LIST_SELECT) {
      wasSelected = 0;
      return kClickNone;
    }
    action = selected                        ? kClickNothing
             : (mods & kExtendModifier) != 0 ? kClickExtend
             : (mods & kToggleModifier) != 0 ? kClickAdd
                                             : kClickOnly;
    state = 2;
    modifiers = uint16_t(mods);
    wasSelected = selected ? 1 : 0;
    return action;
  }
  if (event == TM_DIALOG_LIST_MOUSE_UP) {
    const bool kept = wasSelected != 0 && !dragged;
    action = (modifiers & kExtendModifier) != 0   ? kClickNothing
             : (modifiers & kToggleModifier) != 0 ? (kept ? kClickRemove : kClickNothing)
                                                  : (kept ? kClickOnly : kClickNothing);
  }
  state = 1;
  modifiers = 0;
  wasSelected = 0;
  return action;
}

PaletteState* GetPaletteState(DialogWindow* dialog) {
  if (dialog == nullptr || Host().GetDialogPrivateDataSize(dialog) < sizeof(PaletteState)) return nullptr;
  return static_cast<PaletteState*>(Host().GetDialogPrivateData(dialog));
}

int32_t InitPaletteState(DialogWindow* dialog) {
  if (dialog == nullptr || Host().SetDialogPrivateDataSize(dialog, sizeof(PaletteState)) == 0) return kNoMemory;
  auto* state = static_cast<PaletteState*>(Host().GetDialogPrivateData(dialog));
  if (state == nullptr) return kNoMemory;
  std::memset(static_cast<void*>(state), 0, sizeof(PaletteState));
  state->toolId = Host().FindToolByCode(kOwner);
  state->outline = new (std::nothrow) OutlineNodeList();
  if (state->outline == nullptr) return kNoMemory;
  const bool recording = Suite() != nullptr && S().IsRecording() != 0;
  state->activity = recording ? kActivityRecording : kActivityIdle;
  state->feedbackMode = kFeedbackNone;
  state->pauseSeconds = 1;
  state->viewMode = kViewTree;
  for (uint32_t& button : state->buttonStates) button = kButtonNormal;
  if (recording) state->buttonStates[ButtonIndex(kRecordButton)] = kButtonPressed;
  // Recording goes on into the target it had when the palette was closed.
  ItemRef target = GetTarget();
  const bool firstSet = Suite() != nullptr && S().CountSets() > 0 && !recording;
  if (firstSet) {
    target = ItemRef{};
    target.set = S().GetSetAt(1);
    SetTarget(target);
  }
  state->target = target;
  int32_t status = Host().NewMemBlock(&state->rows, 0) == 0 && state->rows != nullptr ? 0 : kNoMemory;
  if (status == 0) {
    state->dragGesture = new (std::nothrow) DragGesture();
    state->clickGesture = new (std::nothrow) ClickGesture();
    state->selection = new (std::nothrow) RecordArray<ItemPath>();
    if (state->dragGesture == nullptr || state->clickGesture == nullptr || state->selection == nullptr)
      status = kNoMemory;
  }
  if (status != 0) {
    FreeObjects(*state);
    return status;
  }
  if (firstSet) state->selection->push_back(ItemPath{1, 0, 0, 0, 0});
  return 0;
}

void FreePaletteState(DialogWindow* dialog) {
  PaletteState* state = GetPaletteState(dialog);
  if (state == nullptr) return;
  state->toolId = 0;
  FreeObjects(*state);
}

uint32_t GetButtonState(DialogWindow* dialog, int32_t button, int32_t* bitmap) {
  const int index = ButtonIndex(button);
  if (bitmap != nullptr) *bitmap = index >= 0 ? kButtonBitmaps[index] : 0;
  const PaletteState* state = GetPaletteState(dialog);
  return state != nullptr && index >= 0 ? state->buttonStates[index] : 0;
}

void SetButtonState(DialogWindow* dialog, int32_t button, uint32_t value) {
  const int index = ButtonIndex(button);
  PaletteState* state = GetPaletteState(dialog);
  if (state != nullptr && index >= 0) state->buttonStates[index] = value;
}

}  // namespace lm::sequencer
