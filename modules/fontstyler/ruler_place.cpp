// The text's place along the rulers.
#include "ruler_place.h"

#include "platform/windows.h"
#include "shell/module_globals.h"
#include "text_ruler.h"
#include "type_palette.h"
#include "vertical_ruler.h"

namespace lm::fontstyler {

int32_t RulerTextStart(ObjectRef object, bool vertical) {
  HostProcs& host = Host();
  FixedRect bounds{};
  if (object == -1 || host.GetObjectBounds(object, &bounds) != 0) return 0;
  // The drawn bounds: a turned text starts at its turned edge.
  const FixedPoint corner{bounds.top, bounds.left};
  WindowPoint inView{};
  host.DocToWindowPoint(&corner, &inView);
  platform::POINT at{inView.h, inView.v};
  if (auto* view = static_cast<platform::HWND>(host.GetDocumentViewWindow())) platform::ClientToScreen(view, &at);
  DialogWindow* ruler = vertical ? VerticalRulerWindow() : host.FindPalette(kTypeOwner, kTypePaletteState);
  auto* item =
      ruler != nullptr
          ? static_cast<platform::HWND>(host.GetDialogItemWindow(ruler, vertical ? kVerticalRulerItem : kRulerItem))
          : nullptr;
  if (item != nullptr) platform::ScreenToClient(item, &at);
  return vertical ? at.y : at.x;
}

}  // namespace lm::fontstyler
