// A draw in pixels of a directional and an elliptical gradient over a
// 2000 x 2000 pixel area (its steps from the ink, then RenderGradientPixels),
// its indexed map (the directional one's single row and its repeat) turned
// into RGB pixels at the port (one word a pixel, as the image surface keeps
// them), beside cairo painting a linear and a radial gradient of the same
// two colours into a 2000 x 2000 image surface. The two sides alternate
// repetition by repetition after a warm-up each; the median of the pairs'
// quotients (ours / cairo) is printed with the spread.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_ratio.h"
#include "gradient_drawers.h"
#include "gradient_raster.h"
#include "gradient_steps.h"
#include "host/host.h"
#include "host/index_pixels.h"
#include "ink_data.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace {

constexpr int kSide = 2000;
// Pairs of alternated repetitions of at least 10 ms each. The directional
// render and cairo's both write 16 MB in a few tenths of a millisecond, from
// the shared cache, so how much of it the other processors' work takes moves
// their quotient for seconds at a time (a run of 41 pairs of 20 ms gave
// medians from 0.69 to 1.09 at load 10): its pairs span several seconds. The
// elliptical render's quotient holds to a hundredth.
constexpr int kDirectionalPairs = 301, kEllipticalPairs = 21;

// The port's picture: one 32-bit word a pixel, x, red, green, blue from the
// top byte down, as cairo's RGB24 surface holds it.
std::vector<uint32_t>& RgbPixels() {
  static std::vector<uint32_t> pixels(size_t(kSide) * kSide);
  return pixels;
}

// The port's side of an indexed map: the 768-byte table made one word an
// entry, then every row through it as the host's port converts rows.
void IndexedToRgb(const lm::PixelMapRecord* map, ptrdiff_t rowBytes, const uint8_t* table) {
  uint32_t words[256];
  for (int i = 0; i < 256; ++i)
    words[i] = 0xFF000000u | uint32_t(table[i]) << 16 | uint32_t(table[256 + i]) << 8 | table[512 + i];
  const int32_t width = map->right - map->left, height = map->bottom - map->top;
  lm::host::IndexRowsToWords(map->baseAddr, rowBytes, width, height, words,
                             reinterpret_cast<uint8_t*>(RgbPixels().data()), ptrdiff_t(width) * 4);
}

int32_t PixmapToRgb(const lm::PixelMapRecord* map, int32_t, int32_t, int32_t, const uint8_t* table,
                    const lm::PixelMapRecord*, int16_t) {
  IndexedToRgb(map, map->rowBytes, table);
  return 0;
}

// The port's side of one row drawn over the map's height.
int32_t RowToRgb(const lm::PixelMapRecord* map, int32_t, int32_t, const uint8_t* table, int16_t) {
  IndexedToRgb(map, 0, table);
  return 0;
}

struct Renderer {
  Renderer() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    // A page of 612 x 792 points at 4 pixels a point holds the 500-point area.
    host.globals().screenResolution = 72 * 4;
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::ModuleHostGlobals->hostContext->drawPort->DrawPixmap = &PixmapToRgb;
    lm::ModuleHostGlobals->hostContext->drawPort->DrawPixmapRows = &RowToRgb;
  }
  ~Renderer() {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::host::Host host;
};

// A gradient of `kind` over the 500-point area, ready to render into
// RgbPixels() as often as asked, in a host of its own. The ink is as the
// module stores it, with its colour table; each render is what a draw of
// it in pixels does: the steps made from the ink, then the pixels.
class Gradient {
 public:
  explicit Gradient(int32_t kind) : ink_(lm::gradient::DefaultGradient(2)) {
    ink_.header.kind = kind;
    ink_.header.flags = kind == lm::kGradientDirectional ? uint32_t(lm::kGradientEditorPoints) : 0u;
    ink_.header.startPoint =
        kind == lm::kGradientDirectional ? lm::FixedPoint{0x8000, 0} : lm::FixedPoint{0x8000, 0x8000};
    ink_.header.endPoint =
        kind == lm::kGradientDirectional ? lm::FixedPoint{0x8000, 0x10000} : lm::FixedPoint{0x8000, 0x8000};
    ready_ = lm::gradient::StoreGradientColorTable(ink_) == 0;
    fill_.area = {0, 0, 500 << 16, 500 << 16};
  }
  // False when the render fails.
  bool Render() const {
    lm::gradient::GradientSteps steps;
    if (!ready_ || lm::gradient::BuildGradientSteps(ink_, 256, steps, true) != 0) return false;
    const lm::gradient::DrawerArguments arguments{ink_, fill_, {0, 0, 500 << 16, 500 << 16}, steps, 256, true};
    return lm::gradient::RenderGradientPixels(arguments) == 0;
  }

 private:
  Renderer renderer_;
  lm::GradientInk ink_;
  lm::DrawFillRecord fill_{};
  bool ready_ = false;
};

bool RenderOnce(int32_t kind) { return Gradient(kind).Render(); }

cairo_pattern_t* CairoPattern(bool linear) {
  // The nested ellipses reach 1.4 times the frame's half-axes, the first
  // colour outside, the last at the centre.
  cairo_pattern_t* pattern =
      linear ? cairo_pattern_create_linear(0, 0, kSide, 0)
             : cairo_pattern_create_radial(kSide / 2.0, kSide / 2.0, 0, kSide / 2.0, kSide / 2.0, kSide / 2.0 * 1.4);
  cairo_pattern_add_color_stop_rgb(pattern, 0, linear ? 1 : 0, 0, linear ? 0 : 1);
  cairo_pattern_add_color_stop_rgb(pattern, 1, linear ? 0 : 1, 0, linear ? 1 : 0);
  return pattern;
}

// Cairo's side: the same two colours painted over an RGB24 image surface of
// the same size, its own or one over `pixels` (kSide words a row).
class CairoGradient {
 public:
  explicit CairoGradient(bool linear, uint32_t* pixels = nullptr)
      : surface_(pixels == nullptr ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide)
                                   : cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                         CAIRO_FORMAT_RGB24, kSide, kSide, kSide * 4)),
        cr_(cairo_create(surface_)),
        pattern_(CairoPattern(linear)) {
    cairo_set_source(cr_, pattern_);
  }
  ~CairoGradient() {
    cairo_pattern_destroy(pattern_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoGradient(const CairoGradient&) = delete;
  CairoGradient& operator=(const CairoGradient&) = delete;
  void Paint() const {
    cairo_paint(cr_);
    cairo_surface_flush(surface_);
  }
  cairo_surface_t* Surface() const { return surface_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  cairo_pattern_t* pattern_;
};

// The share of pixels whose colour differs from cairo's by more than
// `levels` in a channel.
double ShareDiffering(int32_t kind, bool linear, int levels) {
  if (!RenderOnce(kind)) return 1;
  const CairoGradient cairo(linear);
  cairo.Paint();
  const uint8_t* theirs = cairo_image_surface_get_data(cairo.Surface());
  const int stride = cairo_image_surface_get_stride(cairo.Surface());
  const std::vector<uint32_t>& ours = RgbPixels();
  int64_t differing = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* t = theirs + size_t(y) * size_t(stride) + size_t(x) * 4;  // B, G, R, x
      const uint32_t o = ours[size_t(y) * kSide + size_t(x)];
      const int red = int(o >> 16 & 0xFF), green = int(o >> 8 & 0xFF), blue = int(o & 0xFF);
      differing += std::abs(red - t[2]) > levels || std::abs(green - t[1]) > levels || std::abs(blue - t[0]) > levels;
    }
  }
  return double(differing) / (double(kSide) * kSide);
}

// Our render of `kind` and cairo's gradient in `pairs` alternated
// repetitions; false when a render failed. Both write the same
// 16 MB of memory: with a picture each, half of the two was out of the shared
// cache for one side or the other as the other processors' work had it, and
// which buffer got huge pages moved a whole run's quotient (0.74 to 1.19 in
// five runs on one core).
bool AlternateWithCairo(int32_t kind, bool linear, int pairs, const char* label) {
  const Gradient ours(kind);
  const CairoGradient cairo(linear, RgbPixels().data());
  bool rendered = true;
  const lm::bench::Alternated times = lm::bench::Alternate(
      pairs, 0.01, [&](int) { rendered = ours.Render() && rendered; }, [&](int) { cairo.Paint(); });
  lm::bench::PrintAlternated(label, times, "cairo", 1.0);
  return rendered;
}

}  // namespace

int main() {
  // Both sides paint the same picture: at most 1 % of pixels more than 3
  // levels apart (the nested ellipses are whole pixels, cairo's rings smooth).
  const double linear = ShareDiffering(lm::kGradientDirectional, true, 3);
  const double radial = ShareDiffering(lm::kGradientElliptical, false, 3);
  std::printf("pixels differing from cairo: directional %.2f %%, elliptical %.2f %%\n", 100 * linear, 100 * radial);
  if (linear > 0.01 || radial > 0.01) {
    std::fprintf(stderr, "the two sides do not paint the same gradient\n");
    return 1;
  }
  if (!AlternateWithCairo(lm::kGradientDirectional, true, kDirectionalPairs, "directional render, cairo linear") ||
      !AlternateWithCairo(lm::kGradientElliptical, false, kEllipticalPairs, "elliptical render, cairo radial")) {
    std::fprintf(stderr, "the render failed\n");
    return 1;
  }
  return 0;
}
