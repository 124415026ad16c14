// A Bucket click on a 4,000 x 3,000 RGB image of one colour with one hole
// (tolerance 16, the whole image but the hole filled), played as the user's
// click through the host's change, beside MagickCore's FloodfillPaintImage
// of the same pixels from the same point; and a Blend drag across the whole
// image (one render of the linear gradient) beside cairo filling a surface
// of the same size with a linear gradient pattern. Before timing, both
// sides run once and their images are compared (printed); the ratios (ours /
// theirs) are printed at the end. The host keeps one undo step, so memory
// stays at the image, its undo copy, the work mask and the segment stack.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <magick/MagickCore.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/broker.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/messages.h"
#include "host/painting.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/undo.h"
#include "paint_object_session.h"
#include "sdk/fourcc.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"

namespace {

constexpr int kRows = 3000, kColumns = 4000;
constexpr int kHoleTop = 1000, kHoleLeft = 1500, kHoleSide = 400;

bool InHole(int r, int c) {
  return r >= kHoleTop && r < kHoleTop + kHoleSide && c >= kHoleLeft && c < kHoleLeft + kHoleSide;
}

// The image, a paint object showing it and its session, with `code` the tool.
lm::ImageDoc* Edit(lm::host::Host& host, uint32_t code) {
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/brushwork.LMT");
  host.tools().StartAll();
  host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  host.undo().SetDepth(1);
  lm::ImageDoc* image = nullptr;
  host.services().imageDoc->NewImageDoc(lm::kModeRGB, kRows, kColumns, &image);
  std::vector<uint8_t> row(kColumns);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < kRows; ++r) {
      for (int x = 0; x < kColumns; ++x) row[size_t(x)] = InHole(r, x) ? 20 : 200;
      image->channels[c].channel->WriteSegment(r, 0, kColumns, row.data(), 1);
    }
  }
  if (!lm::bench::EnterPaintObject(host, image, kRows, kColumns)) return nullptr;
  host.procs().SelectPaletteTool(host.procs().FindPaletteTool(code));
  return image;
}

// A click at (10, 10) filling with grey `level`; false when the host reports a failure.
bool ClickOurs(lm::host::Host& host, lm::ImageDoc* image, uint8_t level) {
  lm::ImageRecord& record = *host.procs().GetImageRecord(image);
  record.fillColor[0] = record.fillColor[1] = record.fillColor[2] = level;
  host.painting().Press({lm::host::PointerSample(10, 10)}, 0);
  return host.painting().reports().empty();
}

void BucketOurs(benchmark::State& state) {
  lm::host::Host host;
  lm::ImageDoc* image = Edit(host, lm::FourCC("buck"));
  if (image == nullptr) return state.SkipWithError("no paint session");
  uint8_t colour = 0;
  for (auto _ : state)
    if (!ClickOurs(host, image, uint8_t(190 + (colour++ & 7)))) state.SkipWithError("the fill failed");
}

// The clicked pixel's colour is the target, as it is ours.
struct MagickFill {
  MagickFill() {
    SetMagickResourceLimit(ThreadResource, 1);
    std::vector<uint8_t> rgb(size_t(kRows) * kColumns * 3);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        for (int p = 0; p < 3; ++p) rgb[(size_t(r) * kColumns + c) * 3 + size_t(p)] = InHole(r, c) ? 20 : 200;
    image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  }
  ~MagickFill() {
    DestroyDrawInfo(draw);
    DestroyImage(image);
    DestroyExceptionInfo(exception);
  }
  void Click(uint8_t red) {
    const std::string fill = "rgb(" + std::to_string(red) + ",0,0)";
    QueryColorDatabase(fill.c_str(), &draw->fill, exception);
    MagickPixelPacket target;
    GetMagickPixelPacket(image, &target);
    GetOneVirtualMagickPixel(image, 10, 10, &target, exception);
    image->fuzz = 16 * 257;
    FloodfillPaintImage(image, DefaultChannels, draw, &target, 10, 10, MagickFalse);
  }
  ExceptionInfo* exception = AcquireExceptionInfo();
  DrawInfo* draw = AcquireDrawInfo();
  Image* image = nullptr;
};

void BucketMagick(benchmark::State& state) {
  MagickFill magick;
  uint8_t colour = 0;
  for (auto _ : state) magick.Click(uint8_t(190 + (colour++ & 7)));
}

// A drag across the whole image along row 1500; false when the host reports a failure.
bool DragOurs(lm::host::Host& host, uint64_t& now) {
  std::vector<lm::host::PointerSample> drag{{0, 1500}, {kColumns - 1.0, 1500}, {kColumns - 1.0, 1500}};
  for (size_t i = 0; i < drag.size(); ++i) drag[i].time = now + 200 * i;
  now += 1000;
  host.painting().Press(drag, 0);
  return host.painting().reports().empty();
}

void BlendOurs(benchmark::State& state) {
  lm::host::Host host;
  lm::ImageDoc* image = Edit(host, lm::FourCC("blen"));
  if (image == nullptr) return state.SkipWithError("no paint session");
  uint64_t now = 5000;
  host.messages().SetClock([&now] { return now; });
  for (auto _ : state)
    if (!DragOurs(host, now)) state.SkipWithError("the blend failed");
}

struct CairoRamp {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns, kRows);
  cairo_t* cr = cairo_create(surface);
  ~CairoRamp() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void Paint() {
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kColumns - 1, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 1, 1, 1);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_pattern_destroy(ramp);
    cairo_surface_flush(surface);
  }
  // Channel c (0 red) of pixel (r, x).
  uint8_t At(int r, int x, int c) const {
    const auto* row =
        cairo_image_surface_get_data(surface) + size_t(r) * size_t(cairo_image_surface_get_stride(surface));
    return uint8_t(reinterpret_cast<const uint32_t*>(row)[x] >> (16 - 8 * c));
  }
};

void BlendCairo(benchmark::State& state) {
  CairoRamp cairo;
  for (auto _ : state) {
    cairo.Paint();
    benchmark::DoNotOptimize(cairo_image_surface_get_data(cairo.surface));
  }
}

// Before timing, one click and one drag on each side. The fills must agree
// in the red plane on every pixel (the filled area at the fill's red, the
// hole kept), and the ramps in every channel within a level of rounding.
bool SameResults() {
  bool same = true;
  {
    lm::host::Host host;
    lm::ImageDoc* image = Edit(host, lm::FourCC("buck"));
    MagickFill magick;
    if (image == nullptr || !ClickOurs(host, image, 190)) return false;
    magick.Click(190);
    std::vector<uint8_t> ours(kColumns), theirs(kColumns);
    long differ = 0, filled = 0;
    for (int r = 0; r < kRows; ++r) {
      image->channels[0].channel->ReadSegment(r, 0, kColumns, ours.data(), 1);
      ExportImagePixels(magick.image, 0, r, kColumns, 1, "R", CharPixel, theirs.data(), magick.exception);
      for (int x = 0; x < kColumns; ++x) {
        differ += ours[size_t(x)] != theirs[size_t(x)];
        filled += ours[size_t(x)] == 190;
      }
    }
    std::printf("Bucket fill: %ld pixels filled by ours, %ld pixels of the red plane differ from MagickCore's\n",
                filled, differ);
    same = same && differ == 0 && filled == long(kRows) * kColumns - long(kHoleSide) * kHoleSide;
  }
  {
    lm::host::Host host;
    lm::ImageDoc* image = Edit(host, lm::FourCC("blen"));
    if (image == nullptr) return false;
    uint64_t now = 5000;
    host.messages().SetClock([&now] { return now; });
    if (!DragOurs(host, now)) return false;
    CairoRamp cairo;
    cairo.Paint();
    std::vector<uint8_t> ours(kColumns);
    int largest = 0;
    double total = 0;
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < kRows; ++r) {
        image->channels[c].channel->ReadSegment(r, 0, kColumns, ours.data(), 1);
        for (int x = 0; x < kColumns; ++x) {
          const int d = std::abs(int(ours[size_t(x)]) - int(cairo.At(r, x, c)));
          largest = std::max(largest, d);
          total += d;
        }
      }
    }
    std::printf("Linear blend: every channel of every pixel within %d of cairo's, %.3f on average\n", largest,
                total / (3.0 * kRows * kColumns));
    same = same && largest <= 1;
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  MagickCoreGenesis(argv[0], MagickFalse);
  if (!SameResults()) {
    std::fprintf(stderr, "the two sides gave different images: no timing\n");
    MagickCoreTerminus();
    return 1;
  }
  benchmark::RegisterBenchmark("BucketFill/ours", BucketOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BucketFill/magick", BucketMagick)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BlendLinear/ours", BlendOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BlendLinear/cairo", BlendCairo)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  std::printf("\n");
  lm::bench::PrintRatio(times, "BucketFill/ours", "BucketFill/magick", "bucket fill, 4,000 x 3,000 RGB");
  lm::bench::PrintRatio(times, "BlendLinear/ours", "BlendLinear/cairo", "full-image linear blend, 4,000 x 3,000");
  MagickCoreTerminus();
  return 0;
}
