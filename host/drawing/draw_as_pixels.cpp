// An object a view's classifier wants as pixels: the standard port draws it
// into a raster over its bounds at the drawing's resolution, and the live
// port gets the result as one picture with its coverage as the mask, so a
// port that writes pictures (an export) writes the object as one.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "host/drawing.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

constexpr double kMostPixels = 4.0 * 1024 * 1024;

FixedRect Covered(const DrawingObject& object) {
  const FixedRect& b = object.header.bounds;
  const FixedRect& f = object.header.frame;
  if (b.bottom <= b.top || b.right <= b.left) return f;
  if (f.bottom <= f.top || f.right <= f.left) return b;
  return {std::min(b.top, f.top), std::min(b.left, f.left), std::max(b.bottom, f.bottom), std::max(b.right, f.right)};
}

}  // namespace

int32_t Drawing::DrawObjectAsPixels(DrawingObject& object) {
  const FixedRect area = Covered(object);
  if (area.bottom <= area.top || area.right <= area.left) return 0;
  // A picture of more than kMostPixels is drawn at a resolution that keeps
  // it within them, so a huge object cannot exhaust memory.
  double dpi = double(std::max(context_.resolution, 1));
  const PixelSize size = PictureSize(area, dpi);
  const double drawn = double(size.width) * double(size.height);
  if (drawn > kMostPixels) dpi *= std::sqrt(kMostPixels / drawn) * 0.999;  // rounding stays within
  std::unique_ptr<RasterTarget> picture;
  try {
    picture = std::make_unique<RasterTarget>(area, dpi);
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  {
    // The object is drawn as the host draws it on its own, in the page's
    // units: the placement that holds it (a group's, the view's) applies to
    // the picture afterwards, not twice.
    DrawPortProcs* livePort = context_.drawPort;
    ViewProcs* liveView = context_.viewProcs;
    RasterTarget* liveRaster = raster_;
    const ViewObjectClassifier classify = classifier_;
    const ViewDrawFilter filter = filter_;
    const uint8_t transformed = state_.transformed, viewTransformed = state_.viewTransformed;
    context_.drawPort = &standard_;
    context_.viewProcs = &standardView_;
    raster_ = picture.get();
    classifier_ = nullptr;
    filter_ = nullptr;
    state_.transformed = state_.viewTransformed = 0;
    DrawObject(object.ref);
    state_.transformed = transformed;
    state_.viewTransformed = viewTransformed;
    classifier_ = classify;
    filter_ = filter;
    raster_ = liveRaster;
    context_.viewProcs = liveView;
    context_.drawPort = livePort;
  }
  const int32_t w = picture->width(), h = picture->height();
  const size_t plane = size_t(w) * size_t(h);
  std::vector<uint8_t> pixels, coverage;
  try {
    pixels.resize(plane * 3);
    coverage.resize(plane);
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int32_t y = 0; y < h; ++y) {
    picture->RgbRow(y, row.data());
    uint8_t* a = coverage.data() + size_t(y) * size_t(w);
    picture->MaskRow(y, a);
    for (int32_t x = 0; x < w; ++x) {
      // The raster gives the colour over white paper: the picture carries
      // the colour under its coverage, or the white would show twice.
      const int32_t cover = a[x];
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t over = row[size_t(x) * 3 + size_t(c)];
        pixels[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] =
            cover == 0 ? 0 : uint8_t(std::clamp((over + cover - 255) * 255 / cover, 0, 255));
      }
    }
  }
  const PixelMapRecord image{0, 0, 0, h, w, kModeRGB, w * 3, 3, 1, pixels.data(), {}};
  const PixelMapRecord mask{0, 0, 0, h, w, kModeGray, w, 1, 1, coverage.data(), {}};
  Matrix place = kIdentityMatrix;
  place.m[0] = FixedToDouble(area.right - area.left) / w;
  place.m[4] = FixedToDouble(area.bottom - area.top) / h;
  place.m[6] = FixedToDouble(area.left);
  place.m[7] = FixedToDouble(area.top);
  // The object's brackets stay around its picture for the port's owner.
  ObjectRef savedCurrent = state_.currentObject;
  state_.currentObject = object.ref;
  uint8_t savedView[16] = {};
  const int32_t begin = viewProcs().BeginObjectDraw(object.ref, savedView);
  int32_t result = 0;
  if (begin != 0) {
    DrawPortProcs& p = port();
    p.PushPortMatrix(&place);
    result = p.DrawPixmap(&image, 0, 0, 0, nullptr, &mask, 1);
    p.PopPortMatrix();
  }
  viewProcs().EndObjectDraw(0, object.ref, result);
  state_.currentObject = savedCurrent;
  return result;
}

}  // namespace lm::host
