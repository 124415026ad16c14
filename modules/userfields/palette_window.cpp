#include "palette_window.h"

#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/sdk.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

UserfieldsToolData* PaletteToolData() {
  return static_cast<UserfieldsToolData*>(Host().GetToolDataBlock(ModuleToolId));
}

void SetPaletteWindow(DialogWindow* window) {
  if (UserfieldsToolData* data = PaletteToolData()) data->paletteWindow = window;
}

WindowState SavedState() {
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kUserfieldsOwner, kPaletteStateId, &state);
  return state;
}

const DialogEvents kPaletteEvents = DialogEvents{}.On<TM_DIALOG_CLOSING>([] {
  SetPaletteWindow(nullptr);
  return 1;
});

int32_t PropertiesPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPaletteEvents.Dispatch(code, extra, 0, window, item);
}

DialogWindow* CreatePropertiesPalette(const WindowState& state, bool activate) {
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kPaletteDialog;
  record.dialog.proc = Guarded<&PropertiesPaletteProc>;
  record.dialog.placement0 = 1;
  record.dialog.placement1 = 3000;
  record.dialog.sizes[0] = 180;
  record.dialog.sizes[1] = 3000;
  record.dialog.sizes[2] = 180;
  record.dialog.flags[0] = 1;
  record.owner = kUserfieldsOwner;
  record.stateId = kPaletteStateId;
  DialogWindow* window = Host().OpenPaletteDialog(&record, int16_t(state.left), int16_t(state.top));
  if (window == nullptr) return nullptr;
  if (state.activate != 0 && activate) Host().ActivateWindowState(window);
  SetPaletteWindow(window);
  return window;
}

}  // namespace

DialogWindow* PaletteWindow() {
  const UserfieldsToolData* data = PaletteToolData();
  return data != nullptr ? data->paletteWindow : nullptr;
}

int32_t OpenPropertiesPalette(bool activateWhenCreated, bool show) {
  const WindowState state = SavedState();
  DialogWindow* window = PaletteWindow();
  if (window == nullptr) window = CreatePropertiesPalette(state, activateWhenCreated);
  if (window == nullptr) return kResultRefused;
  if (show) Host().ShowDialogItem(window, 0);
  if (state.activate != 0) Host().ActivateWindowState(window);
  return kResultOk;
}

int32_t ShowPropertiesPalette() {
  if (DialogWindow* window = PaletteWindow()) {
    Host().BringWindowToFront(window);
    return kResultOk;
  }
  return OpenPropertiesPalette(false, true);
}

void RestorePropertiesPalette() {
  if (SavedState().open != 0) OpenPropertiesPalette(false, true);
}

}  // namespace lm::userfields
