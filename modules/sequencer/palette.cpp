#include "palette.h"

#include "palette_events.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

WindowState SavedState() {
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kOwner, kWindowStateId, &state);
  return state;
}

}  // namespace

DialogWindow* CreateSequencesPalette(int16_t, int32_t left, int32_t top, int32_t width, int32_t height, bool activate) {
  const WindowState state = SavedState();
  PaletteRecord record{};
  record.dialog = ModuleDialogRecord(kPaletteDialog, &SequencesPaletteProc, nullptr, "");
  record.owner = kOwner;
  record.stateId = kWindowStateId;
  DialogWindow* window = Host().OpenPaletteDialog(&record, int16_t(left), int16_t(top));
  if (window == nullptr) return nullptr;
  SetPalette(window);
  if (width != 0 && height != 0) {
    const Rect16 rect{int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)};
    Host().MoveDialogItem(window, 0, &rect);
  }
  if (activate && state.activate != 0) Host().ActivateWindowState(window);
  return window;
}

int32_t OpenSequencesPalette(int16_t toolId, bool show) {
  const WindowState state = SavedState();
  DialogWindow* window = GetPalette();
  if (window == nullptr)
    window = CreateSequencesPalette(toolId, state.left, state.top, state.width, state.height, false);
  if (window == nullptr) return kNotFound;
  if (show) Host().ShowDialogItem(window, 0);
  if (state.activate != 0) Host().ActivateWindowState(window);
  return 0;
}

}  // namespace lm::sequencer
