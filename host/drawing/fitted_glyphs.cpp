// Text drawn as glyph bitmaps on the device grid (RasterTarget's device
// fitting): each glyph is the face's own unhinted grey bitmap for its size
// and its pen's quarter-pixel phase, laid at whole pixels through cairo as a
// mask of the fill, so clips, groups and plates apply as they do to paths.
#include <cairo.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "host/draw_raster.h"
#include "platform/fonts.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {
namespace {

// Pens across are put on quarter pixels: four bitmaps a glyph and size.
constexpr int32_t kPhases = 4;
// Larger glyphs are filled as outlines: their bitmaps would fill the cache
// and their edges gain nothing from the grid.
constexpr double kLargestEmPixels = 200;
// The cache starts again past this many bitmaps (a few megabytes).
constexpr size_t kMostBitmaps = 40000;

struct GlyphBitmap {
  cairo_surface_t* surface = nullptr;  // A8 coverage; none for an empty glyph
  int32_t left = 0, top = 0;           // the corner from the pen, y down
  ~GlyphBitmap() {
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
};

std::shared_ptr<const GlyphBitmap> MakeBitmap(const platform::FontFace& face, double emPixels, uint32_t glyph,
                                              int32_t phase) {
  auto bitmap = std::make_shared<GlyphBitmap>();
  const platform::FontFace::Coverage c = face.Render(glyph, emPixels, double(phase) / kPhases);
  bitmap->left = c.left;
  bitmap->top = c.top;
  if (c.width <= 0 || c.height <= 0) return bitmap;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, c.width, c.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return bitmap;
  }
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int32_t stride = cairo_image_surface_get_stride(surface);
  for (int32_t y = 0; y < c.height; ++y)
    std::copy_n(c.alpha.data() + size_t(y) * size_t(c.width), size_t(c.width), data + ptrdiff_t(y) * stride);
  cairo_surface_mark_dirty(surface);
  bitmap->surface = surface;
  return bitmap;
}

// The bitmaps of every face in use, by face, size (1/64 pixel), glyph and
// phase. The faces are held so that their addresses stay theirs.
class GlyphBitmaps {
 public:
  std::shared_ptr<const GlyphBitmap> Get(const std::shared_ptr<platform::FontFace>& face, double emPixels,
                                         uint32_t glyph, int32_t phase) {
    const Key key{face.get(), std::lround(emPixels * 64), glyph, phase};
    {
      const std::lock_guard lock(mutex_);
      if (const auto found = bitmaps_.find(key); found != bitmaps_.end()) return found->second;
    }
    std::shared_ptr<const GlyphBitmap> made = MakeBitmap(*face, double(std::get<1>(key)) / 64, glyph, phase);
    const std::lock_guard lock(mutex_);
    if (bitmaps_.size() >= kMostBitmaps) {
      bitmaps_.clear();
      faces_.clear();
    }
    faces_.emplace(face.get(), face);
    return bitmaps_.emplace(key, std::move(made)).first->second;
  }

 private:
  using Key = std::tuple<const platform::FontFace*, long, uint32_t, int32_t>;
  std::mutex mutex_;
  std::map<Key, std::shared_ptr<const GlyphBitmap>> bitmaps_;
  std::map<const platform::FontFace*, std::shared_ptr<platform::FontFace>> faces_;
};

GlyphBitmaps& TheGlyphBitmaps() {
  static GlyphBitmaps bitmaps;
  return bitmaps;
}

}  // namespace

bool RasterTarget::PaintFittedGlyphs(const DrawState& state, const std::shared_ptr<platform::FontFace>& face,
                                     double size, const std::vector<PlacedGlyph>& glyphs, const std::string& fillName) {
  Make();
  // Hard edges (antialiasing off) are the outlines' own.
  if (!deviceFitting_ || vector_ || clipPending_ || face == nullptr || state.penMode == kPenXor ||
      static_cast<uint32_t>(state.fillInkKind) == kInkPattern || cairo_get_antialias(cr_) == CAIRO_ANTIALIAS_NONE)
    return false;
  double sx, sy, tx, ty;
  DeviceScaleAndShift(&sx, &sy, &tx, &ty);
  // Only an upright, evenly scaled glyph has its bitmap drawn.
  const DoublePoint o = TransformByState(state, {0, 0});
  const DoublePoint across = TransformByState(state, {1, 0}), down = TransformByState(state, {0, 1});
  const double a = (across.h - o.h) * sx, b = (across.v - o.v) * sy;
  const double c = (down.h - o.h) * sx, d = (down.v - o.v) * sy;
  const double scale = a;
  if (!(scale > 0) || std::fabs(b) > 1e-9 * scale || std::fabs(c) > 1e-9 * scale || std::fabs(d - a) > 1e-9 * scale)
    return false;
  const double emPixels = size * scale;
  if (!(emPixels > 0 && emPixels <= kLargestEmPixels)) return false;
  cairo_save(cr_);
  if (SetPaintSource(state, state.fillInkKind, state.fillColor, fillName, std::nullopt, {})) {
    cairo_identity_matrix(cr_);
    for (const PlacedGlyph& g : glyphs) {
      const DoublePoint p = TransformByState(state, g.pen);
      const double x = std::floor((p.h + tx) * sx * kPhases) / kPhases, y = std::floor((p.v + ty) * sy);
      if (!(std::fabs(x) < 1e7 && std::fabs(y) < 1e7)) continue;
      const double whole = std::floor(x);
      const std::shared_ptr<const GlyphBitmap> bitmap =
          TheGlyphBitmaps().Get(face, emPixels, g.glyph, int32_t((x - whole) * kPhases));
      if (bitmap->surface == nullptr) continue;
      cairo_mask_surface(cr_, bitmap->surface, whole + bitmap->left, y + bitmap->top - firstRow_);
    }
  }
  cairo_restore(cr_);
  return true;
}

}  // namespace lm::host
