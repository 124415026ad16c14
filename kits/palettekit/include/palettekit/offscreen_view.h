// Drawing document content off-screen into a pixel buffer: a render session
// over the request's pixels and a view of the current document's setup at a
// resolution, with the drawing itself left to the caller.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/services/render_service.h"
#include "sdk/services/view_draw_service.h"

namespace lm::palettekit {

struct OffscreenViewSettings {
  int32_t resolution = 72;
  // The session's render option (SetRenderOption's two values).
  int32_t option = 0;
  int16_t optionValue = 0;
};

// Opens the session and the view (kind 3, mode 3), calls `draw` with the
// view between the session's start and end, inside a saved drawing state,
// and closes both on every path: 0, or the first failure.
int32_t DrawOffscreen(const RenderRequest& request, const OffscreenViewSettings& settings,
                      const std::function<int32_t(View*)>& draw);

}  // namespace lm::palettekit
