// Images fitted to the device grid: the box of whole pixels an image
// covers, and the image made of those pixels before it is laid on them.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/draw_raster.h"
#include "host/stroke_adjust.h"
#include "raster_image_fit.h"

namespace lm::host {
namespace {

// The image pixels each of `to` device pixels takes along one axis of
// `from`, as [starts[k], ends[k]): drawn smaller, a whole block, the longer
// blocks where the remainder runs over; drawn larger, the pixel whose end
// the device pixel reaches.
void PixelBlocks(int32_t from, int32_t to, std::vector<int32_t>* starts, std::vector<int32_t>* ends) {
  starts->resize(size_t(to));
  ends->resize(size_t(to));
  for (int64_t k = 0; k < to; ++k) {
    if (to < from) {
      (*starts)[k] = int32_t(k * from / to);
      (*ends)[k] = int32_t((k + 1) * from / to);
    } else {
      (*starts)[k] = int32_t(((k + 1) * from + to - 1) / to - 1);
      (*ends)[k] = (*starts)[k] + 1;
    }
  }
}

}  // namespace

// The image interpolated into `toColumns` x `toRows` whole pixels, its
// pixels shifted by (shiftH, shiftV) of them; null when no picture can be
// had.
cairo_surface_t* InterpolatedImage(cairo_surface_t* image, int32_t columns, int32_t rows, int32_t toColumns,
                                   int32_t toRows, double shiftH, double shiftV) {
  cairo_surface_t* stretched = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, toColumns, toRows);
  if (cairo_surface_status(stretched) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(stretched);
    return nullptr;
  }
  cairo_t* cr = cairo_create(stretched);
  cairo_scale(cr, double(toColumns) / columns, double(toRows) / rows);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_matrix_t shift;
  cairo_matrix_init_translate(&shift, shiftH, shiftV);
  cairo_pattern_set_matrix(cairo_get_source(cr), &shift);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return stretched;
}

// The premultiplied image averaged or repeated into `toColumns` x `toRows`
// whole pixels (PixelBlocks); null when no picture can be had.
cairo_surface_t* BlockImage(cairo_surface_t* image, int32_t columns, int32_t rows, int32_t toColumns, int32_t toRows) {
  cairo_surface_t* shrunk = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, toColumns, toRows);
  if (cairo_surface_status(shrunk) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(shrunk);
    return nullptr;
  }
  std::vector<int32_t> x0, x1, y0, y1;
  PixelBlocks(columns, toColumns, &x0, &x1);
  PixelBlocks(rows, toRows, &y0, &y1);
  const uint8_t* in = cairo_image_surface_get_data(image);
  const int inStride = cairo_image_surface_get_stride(image);
  cairo_surface_flush(shrunk);
  uint8_t* out = cairo_image_surface_get_data(shrunk);
  const int outStride = cairo_image_surface_get_stride(shrunk);
  for (int32_t y = 0; y < toRows; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out + ptrdiff_t(y) * outStride);
    for (int32_t x = 0; x < toColumns; ++x) {
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int32_t v = y0[y]; v < y1[y]; ++v) {
        const auto* from = reinterpret_cast<const uint32_t*>(in + ptrdiff_t(v) * inStride);
        for (int32_t h = x0[x]; h < x1[x]; ++h) {
          for (int c = 0; c < 4; ++c) sum[c] += (from[h] >> (8 * c)) & 0xff;
        }
      }
      const uint64_t count = uint64_t(y1[y] - y0[y]) * uint64_t(x1[x] - x0[x]);
      uint32_t pixel = 0;
      for (int c = 0; c < 4; ++c) pixel |= uint32_t(sum[c] / count) << (8 * c);
      row[x] = pixel;
    }
  }
  cairo_surface_mark_dirty(shrunk);
  return shrunk;
}

std::optional<RasterTarget::FittedImage> RasterTarget::FitImageToPixels(const cairo_matrix_t& toDevice, int32_t columns,
                                                                        int32_t rows, bool smooth) {
  // Along the axes or a quarter turned; slanted images keep the smooth road.
  const bool turned = toDevice.xx == 0 && toDevice.yy == 0;
  if (!turned && (toDevice.xy != 0 || toDevice.yx != 0 || toDevice.xx == 0 || toDevice.yy == 0)) return std::nullopt;
  const double x0 = toDevice.x0, x1 = x0 + toDevice.xx * columns + toDevice.xy * rows;
  const double y0 = toDevice.y0, y1 = y0 + toDevice.yx * columns + toDevice.yy * rows;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  if (!ImageSpan(std::min(x0, x1), std::max(x0, x1), &left, &right) ||
      !ImageSpan(std::min(y0, y1), std::max(y0, y1), &top, &bottom))
    return std::nullopt;
  const int32_t wide = right - left, high = bottom - top;
  // The device pixels the image's columns and its rows take.
  const int32_t acrossColumns = turned ? high : wide, acrossRows = turned ? wide : high;
  // The image's first column and row stay where they were, at the side the
  // matrix puts them.
  const double alongH = turned ? toDevice.xy : toDevice.xx, alongV = turned ? toDevice.yx : toDevice.yy;
  const double toH = std::copysign(double(wide) / (turned ? rows : columns), alongH);
  const double toV = std::copysign(double(high) / (turned ? columns : rows), alongV);
  cairo_matrix_t fittedMatrix;
  if (turned) {
    cairo_matrix_init(&fittedMatrix, 0, toV, toH, 0, alongH > 0 ? left : right, alongV > 0 ? top : bottom);
  } else {
    cairo_matrix_init(&fittedMatrix, toH, 0, 0, toV, alongH > 0 ? left : right, alongV > 0 ? top : bottom);
  }
  cairo_set_matrix(cr_, &fittedMatrix);
  FittedImage fitted;
  fitted.sampled = turned || alongH < 0;
  fitted.acrossColumns = acrossColumns;
  fitted.acrossRows = acrossRows;
  fitted.smaller = acrossColumns < columns || acrossRows < rows;
  // Stretched, but less than four whole times along both axes (or asked
  // smooth), the image is interpolated: the k-th pixel from its first takes
  // the image at k times its pixels per device pixel, measured from its
  // first pixel's centre, so the first pixel of the span is the image's own.
  // Stretched further, each of its pixels takes as many whole device pixels
  // as it reaches the end of (BlockImage; for a picture too large for that,
  // the nearest filter sampling just before the device pixel's far edge).
  fitted.interpolated = !fitted.smaller && (smooth || (acrossColumns / columns < 4 && acrossRows / rows < 4));
  const double perPixelH = double(columns) / acrossColumns, perPixelV = double(rows) / acrossRows;
  fitted.shiftH = fitted.interpolated ? 0.5 - 0.5 * perPixelH : 0.5 * perPixelH - 0.5 / acrossColumns;
  fitted.shiftV = fitted.interpolated ? 0.5 - 0.5 * perPixelV : 0.5 * perPixelV - 0.5 / acrossRows;
  return fitted;
}

}  // namespace lm::host
