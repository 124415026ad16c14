// Blur, Blur More and Sharpen of the filter module on a 4000 x 3000 RGB
// image, run as `lumaro filter` runs them (the filter host's record, its
// 128 x 128 work rectangles, bands and commit included), beside OpenCV's
// cv::filter2D with the same weights on the same three planes, edges
// replicated, one thread; and Levels, Threshold, Curves and Color
// Equalization beside MagickCore's LevelImage, BilevelImage, ClutImage (a
// 256 x 1 table) and ModulateImage (HSL) on the same pixels, one thread.
// Invert, Solarize, Posterize (4 levels) and Hue/Saturation (every pixel
// through the integer HSL form) beside NegateImage, SolarizeImage,
// PosterizeImage and ModulateImage (HSL, a hue turn of 120 degrees).
// The ratios (ours / theirs) are printed at the end.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/actions.h"
#include "host/filters.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/tools.h"
#include "noise_image.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/image_doc_service.h"

namespace {

constexpr int kRows = 3000, kColumns = 4000;

struct Case {
  const char* name;
  int32_t id;
  float weights[9];
  float divisor;
};
const Case kCases[] = {
    {"Blur", 16000, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
    {"BlurMore", 16010, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
    {"Sharpen", 16300, {-1, -1, -1, -1, 12, -1, -1, -1, -1}, 4},
};

void Ours(benchmark::State& state, const Case& c) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/pixelfx.LMT");
  host.tools().StartAll();
  lm::ImageDoc* image = nullptr;
  host.services().imageDoc->NewImageDoc(lm::kModeRGB, kRows, kColumns, &image);
  lm::bench::WriteNoisePlanes(*image, kRows, kColumns);
  // Color Equalization fully desaturating: every point -100 (hue, value
  // pairs under its 26 keys), so every pixel goes through HSL and back.
  lm::host::FilterRunOptions options;
  lm::ActionDescriptor* desaturate = nullptr;
  if (c.id == 16550) {
    lm::ActionService& actions = *host.services().action;
    lm::ActionWriter* writer = actions.NewWriter();
    for (int i = 0; i < 13; ++i) {
      actions.PutInteger(writer, 35262 + 2 * i, 30 * i);
      actions.PutInteger(writer, 35263 + 2 * i, -100);
    }
    actions.CloseWriter(0, writer, &desaturate);
    options.descriptor = desaturate;
  }
  for (auto _ : state) {
    // A grey pixel is passed over: each run starts from the coloured image again.
    if (desaturate != nullptr) {
      state.PauseTiming();
      lm::bench::WriteNoisePlanes(*image, kRows, kColumns);
      state.ResumeTiming();
    }
    const lm::host::FilterRunResult run = host.filters().Run({lm::FourCC("filt"), c.id}, *image, options);
    if (run.result != 0) state.SkipWithError("the filter failed");
  }
  host.images().DisposeImage(image);
  if (desaturate != nullptr) host.services().action->DisposeDescriptor(desaturate);
}

void OpenCv(benchmark::State& state, const Case& c) {
  cv::setNumThreads(1);
  std::vector<cv::Mat> planes;
  for (int p = 0; p < 3; ++p)
    planes.push_back(
        cv::Mat(kRows, kColumns, CV_8UC1, lm::bench::NoisePlane(uint32_t(p + 1), kRows, kColumns).data()).clone());
  cv::Mat weights(3, 3, CV_32F, const_cast<float*>(c.weights));
  weights = weights / c.divisor;
  cv::Mat out;
  for (auto _ : state) {
    for (const cv::Mat& plane : planes) {
      cv::filter2D(plane, out, -1, weights, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
      benchmark::DoNotOptimize(out.data);
    }
  }
}

// The point filters: Levels (its table from 10/245 and gamma 2.0 through
// the dialog's fields is the same work as the identity it keeps by
// default: one lookup a byte), Threshold at its default level 128, Curves
// (any curve is one lookup a byte) and Color Equalization desaturating.
const Case kPointCases[] = {{"Levels", 17000, {}, 1},    {"Threshold", 16910, {}, 1}, {"Curves", 17010, {}, 1},
                            {"Equalize", 16550, {}, 1},  {"Invert", 16900, {}, 1},    {"Solarize", 16400, {}, 1},
                            {"Posterize", 16920, {}, 1}, {"HueSat", 17100, {}, 1}};

void Magick(benchmark::State& state, const Case& c) {
  SetMagickResourceLimit(ThreadResource, 1);
  const std::vector<uint8_t> rgb = lm::bench::InterleavedNoise(kRows, kColumns);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(kColumns, kRows, "RGB", CharPixel, rgb.data(), exception);
  std::vector<uint8_t> ramp(256 * 3);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i / 3);
  Image* clut = ConstituteImage(256, 1, "RGB", CharPixel, ramp.data(), exception);
  SetImageArtifact(image, "modulate:colorspace", "HSL");
  for (auto _ : state) {
    if (c.id == 17000) {
      LevelImage(image, "3.9216%,96.0784%,2.0");
    } else if (c.id == 17010) {
      ClutImage(image, clut);
    } else if (c.id == 16550) {
      ModulateImage(image, "100,0");
    } else if (c.id == 16900) {
      NegateImage(image, MagickFalse);
    } else if (c.id == 16400) {
      SolarizeImage(image, QuantumRange / 2.0);
    } else if (c.id == 16920) {
      PosterizeImage(image, 4, MagickFalse);
    } else if (c.id == 17100) {
      ModulateImage(image, "100,100,166.666667");
    } else {
      BilevelImage(image, 127.5 * 257);
    }
  }
  DestroyImage(clut);
  DestroyImage(image);
  DestroyExceptionInfo(exception);
}

}  // namespace

int main(int argc, char** argv) {
  MagickCoreGenesis(argv[0], MagickFalse);
  lm::bench::RegisterBeside(kCases, Ours, "opencv", OpenCv);
  lm::bench::RegisterBeside(kPointCases, Ours, "magick", Magick);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  std::printf("\n");
  lm::bench::PrintCaseRatios(times, kCases, "opencv", "OpenCV", 0, lm::bench::kFilterRowsWhy);
  lm::bench::PrintCaseRatios(times, kPointCases, "magick", "MagickCore", 0, lm::bench::kFilterRowsWhy);
  MagickCoreTerminus();
  return 0;
}
