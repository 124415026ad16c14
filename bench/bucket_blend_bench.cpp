// A Bucket click on a 4,000 x 3,000 RGB image of one colour with one hole
// (tolerance 16, the whole image but the hole filled), played as the user's
// click through the host's change, beside MagickCore's FloodfillPaintImage
// of the same pixels from the same point; and a Blend drag across the whole
// image (one render of the linear gradient) beside cairo filling a surface
// of the same size with a linear gradient pattern. The ratios (ours /
// theirs) are printed at the end. The host keeps one undo step, so memory
// stays at the image, its undo copy, the work mask and the segment stack.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <magick/MagickCore.h>

#include <cstdio>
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

void BucketOurs(benchmark::State& state) {
  lm::host::Host host;
  lm::ImageDoc* image = Edit(host, lm::FourCC("buck"));
  if (image == nullptr) return state.SkipWithError("no paint session");
  lm::ImageRecord& record = *host.procs().GetImageRecord(image);
  uint8_t colour = 0;
  for (auto _ : state) {
    record.fillColor[0] = record.fillColor[1] = record.fillColor[2] = uint8_t(190 + (colour++ & 7));
    host.painting().Press({lm::host::PointerSample(10, 10)}, 0);
    if (!host.painting().reports().empty()) state.SkipWithError("the fill failed");
  }
  state.counters["filled"] = image->channels[0].channel->Get(kRows - 1, kColumns - 1) != 200 &&
                             image->channels[0].channel->Get(kHoleTop, kHoleLeft) == 20;
}

// The clicked pixel's colour is the target, as it is ours.
void BucketMagick(benchmark::State& state) {
  SetMagickResourceLimit(ThreadResource, 1);
  std::vector<uint8_t> rgb(size_t(kRows) * kColumns * 3);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      for (int p = 0; p < 3; ++p) rgb[(size_t(r) * kColumns + c) * 3 + size_t(p)] = InHole(r, c) ? 20 : 200;
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  DrawInfo* draw = AcquireDrawInfo();
  uint8_t colour = 0;
  for (auto _ : state) {
    const std::string fill = "rgb(" + std::to_string(190 + (colour++ & 7)) + ",0,0)";
    QueryColorDatabase(fill.c_str(), &draw->fill, exception);
    MagickPixelPacket target;
    GetMagickPixelPacket(image, &target);
    GetOneVirtualMagickPixel(image, 10, 10, &target, exception);
    image->fuzz = 16 * 257;
    FloodfillPaintImage(image, DefaultChannels, draw, &target, 10, 10, MagickFalse);
  }
  DestroyDrawInfo(draw);
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

void BlendOurs(benchmark::State& state) {
  lm::host::Host host;
  lm::ImageDoc* image = Edit(host, lm::FourCC("blen"));
  if (image == nullptr) return state.SkipWithError("no paint session");
  uint64_t now = 5000;
  host.messages().SetClock([&now] { return now; });
  for (auto _ : state) {
    std::vector<lm::host::PointerSample> drag{{0, 1500}, {kColumns - 1.0, 1500}, {kColumns - 1.0, 1500}};
    for (size_t i = 0; i < drag.size(); ++i) drag[i].time = now + 200 * i;
    now += 1000;
    host.painting().Press(drag, 0);
    if (!host.painting().reports().empty()) state.SkipWithError("the blend failed");
  }
  state.counters["ramp"] = image->channels[0].channel->Get(5, kColumns / 2);
}

void BlendCairo(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns, kRows);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kColumns - 1, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 1, 1, 1);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_pattern_destroy(ramp);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
  MagickCoreGenesis(argv[0], MagickFalse);
  benchmark::RegisterBenchmark("BucketFill/ours", BucketOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BucketFill/magick", BucketMagick)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BlendLinear/ours", BlendOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BlendLinear/cairo", BlendCairo)->Unit(benchmark::kMillisecond);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  std::printf("\n");
  lm::bench::PrintRatio(times, "BucketFill/ours", "BucketFill/magick", "bucket fill, 4,000 x 3,000 RGB");
  lm::bench::PrintRatio(times, "BlendLinear/ours", "BlendLinear/cairo", "full-image linear blend, 4,000 x 3,000");
  MagickCoreTerminus();
  return 0;
}
