#include "host_testing/test_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lm::testing {

std::optional<RgbPicture> ReadPngOverWhite(const std::filesystem::path& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  std::optional<RgbPicture> picture;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    picture.emplace();
    picture->width = cairo_image_surface_get_width(surface);
    picture->height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        uint32_t v;
        std::memcpy(&v, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
        // Premultiplied: the paper shows through by what the alpha leaves.
        const uint32_t paper = alpha ? 255 - (v >> 24) : 0;
        const uint32_t r = ((v >> 16) & 0xFF) + paper, g = ((v >> 8) & 0xFF) + paper, b = (v & 0xFF) + paper;
        picture->pixels.push_back(r << 16 | g << 8 | b);
      }
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

double DifferingShare(const RgbPicture& reference, const std::function<uint32_t(int x, int y)>& pixelAt, double fuzz) {
  if (reference.pixels.empty()) return 1;
  const int limit = int(fuzz * 255);
  size_t differing = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const uint32_t a = reference.At(x, y), b = pixelAt(x, y);
      int most = 0;
      for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      if (most > limit) ++differing;
    }
  }
  return double(differing) / double(reference.pixels.size());
}

}  // namespace lm::testing
