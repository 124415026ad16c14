// The neon stroke's mask route: its passes drawn into an off-screen colour
// buffer, drawn again in mask colours into a mask buffer, and the colours
// laid on the port through the mask, so that a transparent layer fades the
// stroke into what lies below it.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/draw_port.h"
#include "sdk/geometry.h"

namespace lm {
struct RenderSession;
}

namespace lm::neon {

// The most pixels the two buffers may cover: a larger area is drawn
// without the mask route instead of allocating.
inline constexpr int64_t kMostNeonOffscreenPixels = int64_t(1) << 24;

struct NeonOffscreen {
  RenderSession* session = nullptr;
  FixedPoint origin{};        // the document point at pixel (0, 0)
  double pixelsPerPoint = 1;  // of the drawing the buffers join
  int32_t width = 0, height = 0;
  std::vector<uint8_t> color;  // three planes
  std::vector<uint8_t> mask;   // one plane, 255 opaque
  int32_t status = 0;
  // While a pass draws: the port as it was (an export writer's hooks) and its origin.
  DrawPortProcs hookedPort{};
  FixedPoint portOrigin{};
};

// Starts the colour pass over `area` (document points) cut to the page's
// view: 0 when drawing into the colour buffer, 1 when nothing of the area
// is left, -1 past kMostNeonOffscreenPixels or without a render service,
// or the session's error.
int32_t BeginNeonOffscreen(NeonOffscreen& offscreen, const FixedRect& area);
// Ends the colour pass and starts the mask pass over the mask buffer: 0 or an error.
int32_t SwitchToMaskPass(NeonOffscreen& offscreen);
// Ends the mask pass and lays the colour buffer on the port through the mask.
int32_t EndNeonOffscreen(NeonOffscreen& offscreen);
// Ends a pass still drawing (its pixels dropped) and frees the buffers.
void DisposeNeonOffscreen(NeonOffscreen& offscreen);

// A copy of a version-2015 record whose transparent layers are the host's
// default colour (black) and the others its paper colour (white): drawn,
// it paints the opacity of the passes. Null when it cannot be made.
void* MaskNeonRecord(const void* record);

}  // namespace lm::neon
