// The vertical text ruler's window.
#include "vertical_ruler.h"

#include "ruler_editing.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_ruler.h"
#include "type_palette.h"
#include "type_tool.h"

namespace lm::fontstyler {

DialogWindow* VerticalRulerWindow() { return Host().FindPalette(kTypeOwner, kVerticalRulerState); }

DialogWindow* OpenVerticalRuler() {
  return OpenTypeModulePalette(kVerticalRulerDialog, Guarded<&VerticalRulerEvent>, kVerticalRulerState);
}

void CloseVerticalRuler() {
  if (DialogWindow* open = VerticalRulerWindow()) Host().ClosePalette(open);
}

int32_t VerticalRulerEvent(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  switch (code) {
    case TM_DIALOG_INIT: return 1;
    case TM_DIALOG_DRAW_ITEM: {
      if (item != kVerticalRulerItem || extra == nullptr) return 0;
      const auto* draw = static_cast<const DialogDrawItemRecord*>(extra);
      DrawVerticalRuler(draw->target, draw->rect, 0);
      return 1;
    }
    case TM_DIALOG_MOUSE_DOWN:
    case TM_DIALOG_ITEM_DOUBLE_CLICK: {
      if (item != kVerticalRulerItem || extra == nullptr) return 0;
      const auto* press = static_cast<const DialogMouseRecord*>(extra);
      VerticalRulerMouseDown(window, press->rect, press->point, code == TM_DIALOG_ITEM_DOUBLE_CLICK);
      // The palette shows the same paragraphs' type and tab button.
      RefreshPaletteAfterRulerEdit();
      return 1;
    }
    case TM_DIALOG_ADJUST_CURSOR: {
      const auto* at = static_cast<const DialogMouseRecord*>(extra);
      if (item != kVerticalRulerItem || at == nullptr) return 0;
      return RulerMouseMove(at->rect, at->point, true) ? 1 : 0;
    }
    default: return 0;
  }
}

}  // namespace lm::fontstyler
