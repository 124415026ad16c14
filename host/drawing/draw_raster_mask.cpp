// Drawing through an opacity picture: what an object paints is gathered in
// a cairo group and laid onto the picture through an 8-bit mask made from
// the grey levels of a second picture of the same place.
#include <cairo.h>

#include <cstdint>
#include <new>
#include <vector>

#include "host/draw_raster.h"

namespace lm::host {

std::unique_ptr<RasterTarget> RasterTarget::Twin() const {
  auto twin = std::make_unique<RasterTarget>(area_, dpi_, firstRow_, height_);
  // A plate's drawing stays a drawing of that plate.
  twin->SetPlate(plate_, plateName_, spotPlates_);
  twin->SetDeviceFitting(deviceFitting_);
  return twin;
}

void RasterTarget::BeginMaskedGroup() {
  Make();
  cairo_push_group(cr_);
}

void RasterTarget::PaintTwin(const RasterTarget& twin, double alpha) {
  if (twin.width_ != width_ || twin.height_ != height_) return;
  Make();
  twin.Make();
  cairo_surface_flush(twin.surface_);
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_reset_clip(cr_);
  cairo_set_source_surface(cr_, twin.surface_, 0, 0);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void RasterTarget::EndMaskedGroup(const RasterTarget& opacity) {
  Make();
  cairo_pattern_t* group = cairo_pop_group(cr_);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS || opacity.width_ != width_ || opacity.height_ != height_) {
    // No mask to be had: the object is drawn as it is rather than lost.
    cairo_surface_destroy(mask);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source(cr_, group);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(group);
    return;
  }
  uint8_t* bytes = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  std::vector<uint8_t> row(size_t(width_) * 3);
  for (int32_t y = 0; y < height_; ++y) {
    opacity.RgbRow(y, row.data());
    for (int32_t x = 0; x < width_; ++x) {
      const uint8_t* p = &row[size_t(x) * 3];
      bytes[ptrdiff_t(y) * stride + x] = uint8_t((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
    }
  }
  cairo_surface_mark_dirty(mask);
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_set_source(cr_, group);
  cairo_mask_surface(cr_, mask, 0, 0);
  cairo_restore(cr_);
  cairo_surface_destroy(mask);
  cairo_pattern_destroy(group);
}

}  // namespace lm::host
