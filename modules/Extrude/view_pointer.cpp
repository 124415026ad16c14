#include "view_pointer.h"

#include "platform/cursors.h"
#include "sdk/draw_port.h"
#include "sdk/matrix_points.h"
#include "shell/module_globals.h"

namespace lm::extrude {

FixedPoint ViewToDocument(FixedPoint view) {
  // The state's matrix takes document points into the view.
  const DrawState* state = ModuleHostGlobals->hostContext->drawState;
  if (state == nullptr || state->viewTransformed == 0) return view;
  return UntransformFixedPoint(view, state->viewMatrix);
}

WindowPoint ViewToWindow(FixedPoint view) {
  const FixedPoint document = ViewToDocument(view);
  WindowPoint window{};
  Host().DocToWindowPoint(&document, &window);
  return window;
}

void ShowPointer(InstanceHandle instance, int32_t cursor, int32_t help) {
  if (const platform::HCURSOR loaded = platform::LoadCursorA(instance, platform::MAKEINTRESOURCEA(cursor)))
    platform::SetCursor(loaded);
  Host().SetPointerHelp(help != 0 ? ModuleInstance : nullptr, help);
}

}  // namespace lm::extrude
