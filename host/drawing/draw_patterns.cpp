// Painting with 8 x 8 patterns: after the transfer mode has acted, each bit
// is an opaque cell of the foreground (1) or background (0) colour (or, for
// a pattern whose 0 bits are cleared, no paint at all), and the
// tile repeats over the page from its origin (or from where the object's
// placement puts it).
#include "draw_patterns.h"

#include <cairo.h>

#include "host/paint_records.h"

namespace lm::host {

cairo_pattern_t* MakePatternSource(const PatternInk& pattern, const DoublePoint& origin) {
  const ResolvedPattern resolved = ResolvePattern(pattern);
  cairo_surface_t* tile =
      cairo_image_surface_create(resolved.clearZeros ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 8, 8);
  if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(tile);
    return nullptr;
  }
  // Opaque cells (alpha ignored by the RGB tile); a cleared 0 bit is transparent black.
  auto pixel = [](const RGBColor16& c) {
    return 0xFF000000u | uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
  };
  const uint32_t fore = pixel(resolved.fore), back = resolved.clearZeros ? 0 : pixel(resolved.back);
  cairo_surface_flush(tile);
  uint8_t* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < 8; ++x) row[x] = (resolved.rows[y] >> (7 - x)) & 1 ? fore : back;
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
  cairo_matrix_t cells;
  cairo_matrix_init_scale(&cells, 1 / resolved.cellH, 1 / resolved.cellV);
  cairo_matrix_translate(&cells, -origin.h, -origin.v);
  cairo_pattern_set_matrix(source, &cells);
  return source;
}

}  // namespace lm::host
