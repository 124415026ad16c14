#include "palette_toolbar.h"

#include "extrude_palette.h"
#include "module_state.h"
#include "orientation_steps.h"
#include "palettekit/bitmaps.h"
#include "palettekit/toolbar_control.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "preset_panels.h"
#include "shell/module_globals.h"

namespace lm::extrude {

using namespace platform;

void CreatePaletteToolbar(DialogWindow* window) {
  DestroyPaletteToolbar();
  auto* bar = static_cast<HWND>(Host().GetDialogItemWindow(window, kItemToolbar));
  if (bar == nullptr) return;
  auto* control = new palettekit::ToolbarControl(kItemToolbar, kButtonTurnFirst, kToolbarStrip, kToolbarImageWidth,
                                                 kToolbarImageHeight);
  control->SetWindow(bar);
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, 20, 0);
  SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(kToolbarImageWidth, kToolbarImageHeight));
  SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(19, 22));
  SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, LPARAM(TBSTYLE_EX_DRAWDDARROWS));
  SendMessageA(bar, TB_SETIMAGELIST, 0,
               LPARAM(reinterpret_cast<uintptr_t>(palettekit::LoadImageStrip(
                   ModuleInstance, uint32_t(kToolbarStrip), kToolbarImageWidth, kToolbarImageHeight))));
  control->SetFlags(false, false);
  for (int32_t id = kButtonTurnFirst; id <= kButtonLightPresets; ++id) {
    uint32_t flags = 0;
    palettekit::ToolbarFlagsOfCode(id <= kButtonTurnLast ? 'p' : 'v', flags);
    control->AddButton(id, id - kButtonTurnFirst, flags);
  }
  // Two rows: the turns and the cube, then the sphere and the lamp.
  SendMessageA(bar, TB_SETSTATE, WPARAM(kButtonParallelPresets), MAKELPARAM(TBSTATE_ENABLED | TBSTATE_WRAP, 0));
  Module().palette.toolbar = control;
}

void DestroyPaletteToolbar() {
  palettekit::ToolbarControl*& control = Module().palette.toolbar;
  if (control == nullptr) return;
  if (HWND bar = control->window(); bar != nullptr && IsWindow(bar)) {
    const LRESULT images = SendMessageA(bar, TB_SETIMAGELIST, 0, 0);
    if (images != 0) ImageList_Destroy(reinterpret_cast<HIMAGELIST>(uintptr_t(images)));
  }
  control->DestroyButtons();
  delete control;
  control = nullptr;
}

int32_t OnPaletteToolbar(DialogWindow* window, const void* extra) {
  // An item hit carries no record of its own: the toolbar's hit may add the
  // pressed button's id, a plain hit leaves it in the item's value.
  const int32_t button =
      // The toolbar's optional button id, not a record.
      extra != nullptr ? *static_cast<const int32_t*>(extra) : int32_t(Host().GetDialogItemValue(window, kItemToolbar));
  if (button >= kButtonParallelPresets && button <= kButtonLightPresets) return OnPaletteDropDown(window, button);
  if (button < kButtonTurnFirst || button > kButtonTurnLast) return 0;
  const int32_t step = button - kButtonTurnFirst;
  // Even buttons turn the positive way; the pair's index is the axis.
  RotateStep(Module().palette.currentObject, step / 2, step % 2 == 0);
  UpdatePaletteControls(window);
  return 1;
}

int32_t OnPaletteDropDown(DialogWindow* window, int32_t button) {
  switch (button) {
    case kButtonParallelPresets: ChooseParallelPreset(window); break;
    case kButtonRevolutionPresets: ChooseRevolutionPreset(window); break;
    case kButtonLightPresets: ChooseLightPreset(window); break;
    default: return 0;
  }
  if (Module().palette.window == window) UpdatePaletteControls(window);
  return 1;
}

}  // namespace lm::extrude
