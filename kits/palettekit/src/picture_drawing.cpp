#include "palettekit/picture_drawing.h"

#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "shell/module_globals.h"

namespace lm::palettekit {

int32_t DrawObjectsToDC(const void* picture, void* dc, const FixedRect& destination, bool keepFrames) {
  if (picture == nullptr) return 0;
  // A begin the host cannot honour is still paired with its end.
  if (dc != nullptr) Host().BeginDrawToDC(dc, 1, 1);
  HostContext* context = ModuleHostGlobals != nullptr ? ModuleHostGlobals->hostContext : nullptr;
  DrawState* state = context != nullptr ? context->drawState : nullptr;
  if (context != nullptr && context->drawPort != nullptr) context->drawPort->ResetPen();
  const uint32_t saved = state != nullptr ? state->flags : 0;
  if (state != nullptr && keepFrames) state->flags |= kDrawAnimatedFrames;
  Host().DrawPicture(picture, &destination, 0);
  if (state != nullptr) state->flags = (state->flags & ~uint32_t(kDrawAnimatedFrames)) | (saved & kDrawAnimatedFrames);
  if (dc != nullptr) Host().EndDrawToDC(0);
  return 0;
}

}  // namespace lm::palettekit
