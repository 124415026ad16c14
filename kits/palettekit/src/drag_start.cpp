#include "palettekit/drag_start.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

Point16 MousePoint() {
  MouseState state{};
  Host().GetMouseState(&state);
  return state.point;
}

}  // namespace

int32_t WaitForDragStart() {
  const Point16 start = MousePoint();
  while (Host().IsMouseButtonDown() != 0) {
    const Point16 now = MousePoint();
    // The distances are squared in 16 bits, as the pointer's coordinates are.
    const int16_t dv = int16_t(now.v - start.v);
    const int16_t dh = int16_t(now.h - start.h);
    if (int16_t(dv * dv) > 6 || int16_t(dh * dh) > 6) return 1;
  }
  return 0;
}

}  // namespace lm::palettekit
