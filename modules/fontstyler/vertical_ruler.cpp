// The vertical text ruler's window.
#include "vertical_ruler.h"

#include "ruler_editing.h"
#include "shell/guard.h"
#include "shell/message_table.h"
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

namespace {

int32_t VerticalRulerPress(DialogWindow* window, int32_t item, uint32_t code, const DialogMouseRecord& press) {
  if (item != kVerticalRulerItem) return 0;
  VerticalRulerMouseDown(window, press.rect, press.point, code == TM_DIALOG_ITEM_DOUBLE_CLICK);
  // The palette shows the same paragraphs' type and tab button.
  RefreshPaletteAfterRulerEdit();
  return 1;
}

using RulerEvents = ContextMessageTable<DialogWindow*, int32_t>;
const RulerEvents kRulerEvents =
    RulerEvents{}
        .On<TM_DIALOG_INIT>([] { return 1; })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
          if (item != kVerticalRulerItem) return 0;
          DrawVerticalRuler(draw.target, draw.rect, 0);
          return 1;
        })
        .On<TM_DIALOG_MOUSE_DOWN>(&VerticalRulerPress)
        .On<TM_DIALOG_ITEM_DOUBLE_CLICK>(&VerticalRulerPress)
        .On<TM_DIALOG_ADJUST_CURSOR>([](DialogWindow*, int32_t item, const DialogMouseRecord& at) {
          if (item != kVerticalRulerItem) return 0;
          return RulerMouseMove(at.rect, at.point, true) ? 1 : 0;
        });

}  // namespace

int32_t VerticalRulerEvent(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kRulerEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace lm::fontstyler
