#include "ink_swatch.h"

#include "shell/module_globals.h"

namespace lm::specsheet {

bool SetPortInk(DrawPortProcs& port, InkRef ink, bool fill) {
  const void* data = ink != 0 ? Host().GetInkData(ink) : nullptr;
  if (data == nullptr) return false;
  char name[64] = {};
  Host().GetInkName(ink, name, sizeof name);
  return (fill ? port.SetPortFill : port.SetPortPen)(Host().GetInkType(ink), data, name) == 0;
}

void DrawInkSwatch(const DialogDrawItemRecord& record, InkRef ink) {
  const Rect16& r = record.rect;
  Host().BeginDrawToDC(record.target, 0, 1);
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const int32_t saved = port.SavePortState();
  const FixedRect inside{r.top << 16, r.left << 16, r.bottom << 16, r.right << 16};
  if (SetPortInk(port, ink, true)) port.DrawRect(kVerbFill, &inside);
  port.RestorePortState(saved);
  Host().EndDrawToDC(0);
  Host().FrameRectWithColor(record.target, &r, nullptr, kStandardBlack);
}

InkRef PickInkUnder(DialogWindow* dialog, int32_t item, InkRef current) {
  Rect16 r{};
  Host().GetDialogItemRect(dialog, item, &r);
  return Host().ShowInkPicker(dialog, current, r.left, r.bottom);
}

StrokeRef PickStrokeUnder(DialogWindow* dialog, int32_t item, int32_t kind) {
  Rect16 r{};
  Host().GetDialogItemRect(dialog, item, &r);
  return Host().ShowFramePicker(dialog, kind, 0, r.left, r.bottom);
}

}  // namespace lm::specsheet
