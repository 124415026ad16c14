#include "palette_toolbar.h"

#include "extrude_palette.h"
#include "module_state.h"
#include "orientation_steps.h"
#include "palettekit/toolbar_control.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "shell/module_globals.h"

namespace lm::extrude {
void CreatePaletteToolbar(DialogWindow* window) {
  DestroyPaletteToolbar();
  auto* bar = static_cast<platform::HWND>(Host().GetDialogItemWindow(window, kItemToolbar));
  if (bar == nullptr) return;
  auto* control = new palettekit::ToolbarControl(kItemToolbar, kButtonTurnFirst, kToolbarStrip, 25, 20);
  control->SetWindow(bar);
  platform::SendMessageA(bar, platform::TB_BUTTONSTRUCTSIZE, 20, 0);
  control->SetFlags(false, false);
  for (int32_t id = kButtonTurnFirst; id <= kButtonTurnLast; ++id) {
    uint32_t flags = 0;
    palettekit::ToolbarFlagsOfCode('p', flags);
    control->AddButton(id, id - kButtonTurnFirst, flags);
  }
  Module().palette.toolbar = control;
}

void DestroyPaletteToolbar() {
  palettekit::ToolbarControl*& control = Module().palette.toolbar;
  if (control == nullptr) return;
  control->DestroyButtons();
  delete control;
  control = nullptr;
}

int32_t OnPaletteToolbar(DialogWindow* window, const void* extra) {
  const int32_t button =
      extra != nullptr ? *static_cast<const int32_t*>(extra) : int32_t(Host().GetDialogItemValue(window, kItemToolbar));
  if (button < kButtonTurnFirst || button > kButtonTurnLast) return 0;
  const int32_t step = button - kButtonTurnFirst;
  // Even buttons turn the positive way; the pair's index is the axis.
  RotateStep(Module().palette.currentObject, step / 2, step % 2 == 0);
  UpdatePaletteControls(window);
  return 1;
}

}  // namespace lm::extrude
