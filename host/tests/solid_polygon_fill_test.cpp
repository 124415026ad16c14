// The raster's fill of convex solid polygons: each pixel's coverage against
// the exact area of the polygon clipped to that pixel (worked out here by
// clipping, not by the fill's own signed areas), the colour laid over what
// is there, the polygons it takes, and the standard raster painting through
// it as closely as cairo paints the same polygon.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "host/draw_raster.h"
#include "host/path_geometry.h"
#include "host/solid_polygon_fill.h"
#include "sdk/fixed.h"

namespace {

using lm::DoublePoint;
using Polygon = std::vector<DoublePoint>;

// The polygon's part on one side of a line (Sutherland-Hodgman), the side
// where keep(point) holds; `cut` gives the crossing of an edge.
template <typename Keep, typename Cut>
Polygon ClipBy(const Polygon& in, Keep keep, Cut cut) {
  Polygon out;
  for (size_t i = 0; i < in.size(); ++i) {
    const DoublePoint& a = in[i];
    const DoublePoint& b = in[(i + 1) % in.size()];
    if (keep(a)) out.push_back(a);
    if (keep(a) != keep(b)) out.push_back(cut(a, b));
  }
  return out;
}

// The share of pixel (x, y) the polygon covers.
double PixelShare(const Polygon& polygon, int x, int y) {
  auto atH = [](double h) {
    return [h](const DoublePoint& a, const DoublePoint& b) {
      return DoublePoint{h, a.v + (b.v - a.v) * (h - a.h) / (b.h - a.h)};
    };
  };
  auto atV = [](double v) {
    return [v](const DoublePoint& a, const DoublePoint& b) {
      return DoublePoint{a.h + (b.h - a.h) * (v - a.v) / (b.v - a.v), v};
    };
  };
  Polygon p = ClipBy(
      polygon, [x](const DoublePoint& q) { return q.h >= x; }, atH(x));
  p = ClipBy(
      p, [x](const DoublePoint& q) { return q.h <= x + 1; }, atH(x + 1));
  p = ClipBy(
      p, [y](const DoublePoint& q) { return q.v >= y; }, atV(y));
  p = ClipBy(
      p, [y](const DoublePoint& q) { return q.v <= y + 1; }, atV(y + 1));
  lm::host::Polyline outline;
  for (const DoublePoint& q : p) outline.push_back({q.h, q.v});
  return outline.size() < 3 ? 0 : std::fabs(lm::host::SignedArea(outline));
}

struct FillTarget {
  FillTarget(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  lm::host::PixelBuffer View() { return {reinterpret_cast<uint8_t*>(pixels.data()), width * 4, width, height}; }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  int32_t width, height;
  std::vector<uint32_t> pixels;
};

struct CoverageCase {
  const char* name;
  Polygon points;
};

TEST(SolidPolygonFill, EachPixelIsCoveredByItsExactShareOfThePolygon) {
  const CoverageCase cases[] = {
      {"triangle", {{2.3, 1.7}, {17.6, 4.2}, {6.1, 15.8}}},
      {"the same turned the other way", {{6.1, 15.8}, {17.6, 4.2}, {2.3, 1.7}}},
      {"tilted square", {{10, 1.5}, {18.5, 10}, {10, 18.5}, {1.5, 10}}},
      {"thin sliver", {{1.2, 3.3}, {18.7, 12.9}, {18.7, 13.4}}},
      {"steep edges inside one column", {{5.2, 0.5}, {5.9, 19.5}, {5.4, 19.5}}},
      {"past the left and top", {{-6.5, -3.25}, {12.75, -1}, {9.5, 11.5}, {-4, 8.25}}},
      {"past the right and bottom", {{8.5, 6.25}, {27.5, 9}, {21, 31}, {11.25, 24.5}}},
      {"wider than the picture", {{-30, 9.5}, {50, 4.5}, {50, 12.25}, {-30, 13.75}}},
      {"closed by a repeat of its first point", {{3.5, 3.5}, {15.25, 4.75}, {12.5, 16.5}, {3.5, 3.5}}},
  };
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(lm::host::IsConvexPolygon(c.points.data(), int32_t(c.points.size())));
    FillTarget buffer(20, 20);
    std::vector<float> scratch;
    int32_t touched[4];
    lm::host::FillConvexPolygon(buffer.View(), c.points.data(), int32_t(c.points.size()), 0xFFFFFF, scratch, touched);
    int wrong = 0;
    for (int y = 0; y < buffer.height; ++y) {
      for (int x = 0; x < buffer.width; ++x) {
        const int wanted = int(std::lround(PixelShare(c.points, x, y) * 255));
        const int alpha = int(buffer.At(x, y) >> 24);
        if (std::abs(alpha - wanted) > 1) {
          if (++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y << ": " << alpha << " for " << wanted;
        }
        // White over nothing: every channel is the coverage (premultiplied).
        EXPECT_EQ(buffer.At(x, y), uint32_t(alpha) * 0x01010101u);
        const bool inside = x >= touched[0] && x < touched[2] && y >= touched[1] && y < touched[3];
        if (alpha != 0) {
          EXPECT_TRUE(inside) << x << "," << y << " lies outside the touched rectangle";
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SolidPolygonFill, APolygonWiderThanItsScratchIsFilledABandOfRowsAtATime) {
  // 3,000 pixels wide: the cells of a few dozen rows at a time, with edges
  // crossing from band to band.
  FillTarget buffer(3000, 70);
  const Polygon wide{{3.5, 1.25}, {2996.25, 9.75}, {2990.5, 68.5}, {10.75, 61.2}};
  std::vector<float> scratch;
  int32_t touched[4];
  lm::host::FillConvexPolygon(buffer.View(), wide.data(), 4, 0xFFFFFF, scratch, touched);
  EXPECT_LE(scratch.size(), size_t(1) << 16);
  int wrong = 0;
  for (int y = 0; y < buffer.height; ++y)
    for (int x = 0; x < buffer.width; x += x < 20 || x > 2980 ? 1 : 37)
      wrong += std::abs(int(buffer.At(x, y) >> 24) - int(std::lround(PixelShare(wide, x, y) * 255))) > 1;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(touched[1], 1);
  EXPECT_EQ(touched[3], 69);
}

TEST(SolidPolygonFill, LaysTheColourOverWhatIsThereByItsCoverage) {
  // A pixel half covered by an opaque red, over opaque blue and over a
  // half-transparent green (premultiplied), as the source-over operator gives.
  const Polygon half{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}};
  std::vector<float> scratch;
  int32_t touched[4];
  struct Under {
    uint32_t pixel, wanted;
  };
  for (const Under& under : {Under{0xFF0000FFu, 0xFF80007Fu}, Under{0x80008000u, 0xC0804000u}}) {
    FillTarget buffer(1, 1, under.pixel);
    lm::host::FillConvexPolygon(buffer.View(), half.data(), 4, 0xFF0000, scratch, touched);
    const uint32_t got = buffer.At(0, 0);
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(double((got >> shift) & 0xFF), double((under.wanted >> shift) & 0xFF), 1.0)
          << std::hex << got << " over " << under.pixel;
  }
  // A polygon wholly outside touches nothing.
  FillTarget buffer(4, 4, 0x12345678u);
  const Polygon away{{10, 10}, {14, 10}, {14, 14}};
  lm::host::FillConvexPolygon(buffer.View(), away.data(), 3, 0xFF0000, scratch, touched);
  EXPECT_TRUE(std::all_of(buffer.pixels.begin(), buffer.pixels.end(), [](uint32_t p) { return p == 0x12345678u; }));
  EXPECT_EQ(touched[2], touched[0]);
}

TEST(SolidPolygonFill, TakesOnlyConvexOutlines) {
  struct Case {
    const char* name;
    Polygon points;
    bool convex;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true},
      {"square the other way round", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true},
      {"with a point on an edge and a repeat", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}}, true},
      {"arrow head (a dent)", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, false},
      {"bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, false},
      {"five-pointed star", {{2, 0}, {3.2, 3.6}, {0, 1.4}, {4, 1.4}, {0.8, 3.6}}, false},
      {"all on one line", {{0, 0}, {1, 1}, {3, 3}}, false},
      {"a line there and back", {{0, 0}, {4, 0}, {2, 0}}, false},
      {"two points", {{0, 0}, {4, 4}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lm::host::IsConvexPolygon(c.points.data(), int32_t(c.points.size())), c.convex) << c.name;
}

// The standard raster's solid fill of a polygon of the document against cairo
// filling the same device polygon (antialiased) into a surface of the same
// size: the two differ only as far as cairo's sampling of edges allows.
TEST(SolidPolygonFill, TheRasterPaintsAsCairoPaintsTheSamePolygon) {
  const lm::FixedRect area{0, 0, 60 << 16, 80 << 16};
  constexpr double kDpi = 150, kScale = kDpi / 72;
  lm::host::RasterTarget raster(area, kDpi);
  // Colours of whole 8-bit levels, so that both sides start from the same.
  auto colour = [](int r, int g, int b) {
    lm::ColorRecord c{};
    c.model = lm::FourCC("rgb ");
    c.tint = 65535;
    c.components[0] = uint16_t(r * 257), c.components[1] = uint16_t(g * 257), c.components[2] = uint16_t(b * 257);
    return c;
  };
  lm::DrawState state{};
  state.fillColor = colour(51, 153, 230);
  const Polygon quad{{3.3, 4.1}, {71.2, 9.8}, {64.4, 52.7}, {11.9, 41.3}};
  const Polygon tri{{20.5, 2.5}, {50.25, 30.75}, {5.5, 55.5}};
  const int32_t four = 4, three = 3;
  raster.PaintPath(state, quad.data(), &four, 1, false, lm::kPathFill);
  state.fillColor = colour(230, 77, 26);
  raster.PaintPath(state, tri.data(), &three, 1, false, lm::kPathFill);

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width(), raster.height());
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kScale, kScale);
  auto fill = [cr](const Polygon& p, double r, double g, double b) {
    cairo_move_to(cr, p[0].h, p[0].v);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].h, p[i].v);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
  };
  fill(quad, 51 / 255.0, 153 / 255.0, 230 / 255.0);
  fill(tri, 230 / 255.0, 77 / 255.0, 26 / 255.0);
  cairo_surface_flush(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int worst = 0, covered = 0, apart = 0;
  for (int y = 0; y < raster.height(); ++y) {
    for (int x = 0; x < raster.width(); ++x) {
      const uint32_t theirs = *reinterpret_cast<const uint32_t*>(data + ptrdiff_t(y) * stride + x * 4);
      const int alpha = int(theirs >> 24);
      covered += alpha == 255;
      const lm::host::RgbPixel ours = raster.Rgb(x, y);
      auto over = [alpha](uint32_t c) { return int(std::min<uint32_t>(255, c + 255 - uint32_t(alpha))); };
      const int difference =
          std::max({std::abs(alpha - int(raster.Mask(x, y))), std::abs(ours.r - over((theirs >> 16) & 0xFF)),
                    std::abs(ours.g - over((theirs >> 8) & 0xFF)), std::abs(ours.b - over(theirs & 0xFF))});
      worst = std::max(worst, difference);
      apart += difference > 4;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  EXPECT_GT(covered, 1000);
  // Cairo samples 15 rows a pixel, so its coverage of an edge pixel may be
  // 1/15 of the pixel (17 levels) from the exact share; few edge pixels are
  // that far.
  EXPECT_LE(worst, 18);
  EXPECT_LT(apart, covered / 50) << apart << " pixels more than 4 levels apart";
}

// The raster's coverage of a document polygon is the exact share of each
// device pixel, in the whole picture and in a band of its rows alike.
TEST(SolidPolygonFill, TheRasterCoversEachPixelByItsShareInTheWholePictureAndInABand) {
  const lm::FixedRect area{0, 0, 60 << 16, 80 << 16};
  constexpr double kDpi = 100, kScale = kDpi / 72;
  const Polygon quad{{3.3, 4.1}, {71.2, 9.8}, {64.4, 52.7}, {11.9, 41.3}};
  Polygon device;
  for (const DoublePoint& p : quad) device.push_back({p.h * kScale, p.v * kScale});
  const int32_t four = 4;
  lm::DrawState state{};
  lm::host::RasterTarget whole(area, kDpi);
  constexpr int32_t kFirstRow = 20, kRows = 40;
  lm::host::RasterTarget band(area, kDpi, kFirstRow, kRows);
  for (lm::host::RasterTarget* target : {&whole, &band})
    target->PaintPath(state, quad.data(), &four, 1, false, lm::kPathFill);
  int wrong = 0;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      const int wanted = int(std::lround(PixelShare(device, x, y) * 255));
      wrong += std::abs(int(whole.Mask(x, y)) - wanted) > 1;
      if (y >= kFirstRow && y < kFirstRow + kRows) {
        EXPECT_EQ(band.Mask(x, y - kFirstRow), whole.Mask(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Without antialiasing: cairo's fill of the same device polygon, pixel for
// pixel, on convex polygons of every size and place, corners anywhere and
// corners on the half and whole pixel (where a centre lies on an edge), both
// fill rules, over a picture already painted.
TEST(SolidPolygonFill, WithoutAntialiasingTakesThePixelsCairoTakes) {
  constexpr int kSize = 48;
  std::mt19937 random(181);
  std::uniform_real_distribution<double> unit(0, 1);
  int differing = 0, painted = 0;
  for (int round = 0; round < 400; ++round) {
    // Corners on an ellipse in order of their angles: convex.
    const int corners = 3 + round % 6;
    const double cx = -8 + unit(random) * (kSize + 16), cy = -8 + unit(random) * (kSize + 16);
    const double rx = 0.3 + unit(random) * (round % 4 == 0 ? 40 : 8), ry = 0.3 + unit(random) * 12;
    std::vector<double> angles(static_cast<size_t>(corners));
    for (double& a : angles) a = unit(random) * 6.283185307179586;
    std::sort(angles.begin(), angles.end());
    if (round % 2) std::reverse(angles.begin(), angles.end());
    const double grid = round % 3 == 0 ? 2 : round % 3 == 1 ? 1 : 0;  // halves, wholes, anywhere
    Polygon polygon;
    for (const double a : angles) {
      DoublePoint p{cx + rx * std::cos(a), cy + ry * std::sin(a)};
      if (grid > 0) p = {std::round(p.h * grid) / grid, std::round(p.v * grid) / grid};
      polygon.push_back(p);
    }
    if (!lm::host::IsConvexPolygon(polygon.data(), int32_t(polygon.size()))) continue;
    SCOPED_TRACE(round);
    FillTarget ours(kSize, kSize, 0xFF204060u);
    int32_t touched[4];
    lm::host::FillConvexPolygonByCentres(ours.View(), polygon.data(), int32_t(polygon.size()), 0xC08010, touched);

    FillTarget theirs(kSize, kSize, 0xFF204060u);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(theirs.pixels.data()), CAIRO_FORMAT_ARGB32, kSize, kSize, kSize * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, round % 5 == 0 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_move_to(cr, polygon[0].h, polygon[0].v);
    for (size_t i = 1; i < polygon.size(); ++i) cairo_line_to(cr, polygon[i].h, polygon[i].v);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0xC0 / 255.0, 0x80 / 255.0, 0x10 / 255.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const uint32_t got = ours.At(x, y);
        painted += got != 0xFF204060u;
        if (got != theirs.At(x, y) && ++differing <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " where cairo has "
                        << theirs.At(x, y);
        if (got != 0xFF204060u) {
          EXPECT_TRUE(x >= touched[0] && x < touched[2] && y >= touched[1] && y < touched[3])
              << x << "," << y << " lies outside the touched rectangle";
        }
      }
    }
  }
  EXPECT_GT(painted, 10000);
  EXPECT_EQ(differing, 0);
}

// The standard raster without antialiasing (a drag's redraw) against cairo
// filling the same document polygons unantialiased at the same scale.
TEST(SolidPolygonFill, TheRasterWithoutAntialiasingPaintsAsCairoDoes) {
  const lm::FixedRect area{0, 0, 60 << 16, 80 << 16};
  constexpr double kDpi = 150, kScale = kDpi / 72;
  lm::host::RasterTarget raster(area, kDpi);
  raster.SetAntialias(false);
  lm::DrawState state{};
  const Polygon quad{{3.3, 4.1}, {71.2, 9.8}, {64.4, 52.7}, {11.9, 41.3}};
  const Polygon tri{{20.5, 2.5}, {50.25, 30.75}, {5.5, 55.5}};
  const Polygon diamond{{40, 40}, {52, 52}, {40, 64}, {28, 52}};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width(), raster.height());
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_scale(cr, kScale, kScale);
  struct Layer {
    const Polygon* polygon;
    int r, g, b;
  };
  for (const Layer& layer : {Layer{&quad, 51, 153, 230}, Layer{&tri, 230, 77, 26}, Layer{&diamond, 0, 0, 0}}) {
    state.fillColor.model = lm::FourCC("rgb ");
    state.fillColor.tint = 65535;
    state.fillColor.components[0] = uint16_t(layer.r * 257);
    state.fillColor.components[1] = uint16_t(layer.g * 257);
    state.fillColor.components[2] = uint16_t(layer.b * 257);
    const Polygon& p = *layer.polygon;
    const int32_t count = int32_t(p.size());
    raster.PaintPath(state, p.data(), &count, 1, false, lm::kPathFill);
    cairo_move_to(cr, p[0].h, p[0].v);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].h, p[i].v);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, layer.r / 255.0, layer.g / 255.0, layer.b / 255.0);
    cairo_fill(cr);
  }
  cairo_surface_flush(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int differing = 0, covered = 0;
  for (int y = 0; y < raster.height(); ++y) {
    for (int x = 0; x < raster.width(); ++x) {
      const uint32_t theirs = *reinterpret_cast<const uint32_t*>(data + ptrdiff_t(y) * stride + x * 4);
      covered += theirs != 0;
      const lm::host::RgbPixel ours = raster.Rgb(x, y);
      const uint32_t seen = theirs == 0 ? 0xFFFFFFu : theirs & 0xFFFFFFu;  // nothing painted: the white paper
      differing +=
          (uint32_t(ours.r) << 16 | uint32_t(ours.g) << 8 | ours.b) != seen || raster.Mask(x, y) != (theirs >> 24);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  EXPECT_GT(covered, 1000);
  EXPECT_EQ(differing, 0);
}

}  // namespace
