// The pixel renderer of gradient fills: for every pixel of the area, in the
// view's pixels, a one-byte step index (the kind rasterizers), then colours
// through the step table's 256-entry tables, laid on the drawing port as a
// pixel map (with a second, opacity, map when stops are transparent).
#pragma once

#include <cstdint>
#include <vector>

#include "gradient_drawers.h"
#include "gradient_steps.h"
#include "index_primitives.h"
#include "sdk/geometry.h"
#include "sdk/procs/drawing_types.h"

namespace lm::gradient {

// A pixel rectangle (the rendered one, or the frame) in view pixels.
struct PixelRect {
  int32_t left, top, right, bottom;
};

// Above this many pixels a render answers an error and the fill drawing
// falls back to bands: memory stays bounded whatever the zoom.
inline constexpr int64_t kMaxRenderPixels = int64_t(1) << 28;
inline constexpr int32_t kRenderTooLarge = -108;

struct RenderContext {
  const GradientInk* ink;
  FixedRect areaBounds;
  PixelRect view;   // the rendered rectangle
  PixelRect frame;  // the gradient's frame
  IndexBuffer buffer;
  const DrawFillRecord* drawFill;  // none for previews
  int32_t stepCount;
  int32_t frameWidth() const { return frame.right - frame.left; }
  int32_t frameHeight() const { return frame.bottom - frame.top; }
  // The frame's top left in the rendered rectangle's pixels.
  int32_t frameX() const { return frame.left - view.left; }
  int32_t frameY() const { return frame.top - view.top; }
};

using Rasterizer = int32_t (*)(const RenderContext& context);
// The rasterizer of a kind, or none (the buffer stays 0).
Rasterizer RasterizerOf(int32_t kind);

int32_t RasterizeRadial(const RenderContext& context);
int32_t RasterizeDirectional(const RenderContext& context);
// True when the directional ramp's rows are all alike (a horizontal axis):
// the rasterizer then gives every row what it gives a buffer of one row.
bool DirectionalRowsRepeat(const RenderContext& context);
int32_t RasterizeShape(const RenderContext& context);
int32_t RasterizeRectangular(const RenderContext& context);
int32_t RasterizeElliptical(const RenderContext& context);
// Angle plus squared distance, wrapping: the spiral of previews.
int32_t RasterizeSpiral(const RenderContext& context);

// The ellipse inscribed in `rect` (document points) as one closed outline,
// flattened for `zoom` view pixels a point; at most this many points.
inline constexpr size_t kEllipsePolygonCapacity = 4000;
int32_t MakeEllipsePolygon(const FixedRect& rect, double zoom, std::vector<DoublePoint>& points);

// The area's pixels cut to the port's target area: 0, 1 when nothing is
// left to draw, or kRenderTooLarge above kMaxRenderPixels.
int32_t RenderedRect(const FixedRect& area, PixelRect& view);
// Lays `bytes` (mode: kModeGray, kModeIndexed through `table`, kModeRGB) on
// the port over the pixel rectangle, with an opacity plane when `mask` is given.
int32_t DrawPixelMapAt(const PixelRect& r, int32_t mode, const uint8_t* bytes, const uint8_t* table,
                       const uint8_t* mask);

// True when the host asks the drawing to stop (the redraw was interrupted).
bool RedrawInterrupted();

// Draws the gradient as pixels; 0, an error, or the port's result.
int32_t RenderGradientPixels(const DrawerArguments& arguments);

// Maps each opacity byte through the level map of the opacity gradient's stops.
void ApplyOpacityMap(const GradientInk& opacityInk, uint8_t* bytes, int64_t count);

// The gradient in a swatch of the editor (kind 3 shows as kind 4).
int32_t RenderGradientPreview(const Rect16& viewRect, const GradientInk& ink, const GradientSteps& steps);
// The gradient's colour ramp across the rectangle through a copy of `table`.
int32_t DrawRampStrip(const Rect16& rect, const GradientInk& ink, const uint8_t* table);

}  // namespace lm::gradient
