#include "pointer_chooser.h"

#include "palettekit/bitmaps.h"
#include "presenter_ids.h"
#include "sdk/procs/ui_types.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::presenter {
namespace {

// Where a pointer's picture sits in its frame or button.
constexpr int32_t kPictureInset = 1;

int32_t gPicked = 0;

int32_t PointerOfItem(int32_t item) {
  const int32_t n = item - kFirstPointerButton;
  return n >= 1 && n <= kPointerCount ? n : 0;
}

const DialogEvents kPointerEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
          for (int32_t n = 1; n <= kPointerCount; ++n) Host().InitUserDrawnItem(window, kFirstPointerButton + n);
          return 1;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow*, int32_t item, const DialogDrawItemRecord& record) {
          const int32_t n = PointerOfItem(item);
          if (n == 0) return 0;
          palettekit::DrawBitmapState(record.target, record.rect.left + kPictureInset, record.rect.top + kPictureInset,
                                      ModuleInstance, kFirstPointerPicture + n, false);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
          const int32_t n = PointerOfItem(item);
          if (n == 0) return 0;
          gPicked = n;
          Host().CloseDialog(window, 1);
          return 1;
        });

int32_t PointerProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPointerEvents.Dispatch(code, extra, 0, window, item);
}

}  // namespace

void DrawPointerChooser(void* dc, const Rect16& rect, int32_t choice, bool disabled) {
  palettekit::DrawBitmapState(dc, rect.left, rect.top, ModuleInstance, kChooserPicture, disabled);
  if (choice < 1 || choice > kPointerCount) return;
  palettekit::DrawBitmapState(dc, rect.left + kPictureInset, rect.top + kPictureInset, ModuleInstance,
                              kFirstPointerPicture + choice, disabled);
}

int32_t ChoosePointer() {
  gPicked = 0;
  DialogRecord dialog{};
  dialog.instance = ModuleInstance;
  dialog.id = kPointerDialog;
  dialog.proc = Guarded<&PointerProc>;
  if (Host().RunModalDialog(&dialog) != 1) return 0;
  return gPicked;
}

}  // namespace lm::presenter
