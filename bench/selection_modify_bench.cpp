// Expand and Smooth at radius 16 on a 4,000 x 3,000 mask of random discs.
// Expand is a dilation over the octagon, so first our mask is checked
// against MagickCore's MorphologyImage(Dilate) and OpenCV's cv::dilate with
// that octagon as their kernel, pixel for pixel; then all three are timed.
// Smooth (the majority of a square) has no equal among them: it is first
// checked against OpenCV's box sums of the nonzero cells and of their values
// with the majority rule applied to them, then timed beside cv::dilate over
// the same square, the nearest single neighbourhood pass.
#include <benchmark/benchmark.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <cstdlib>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/host.h"
#include "module_globals.h"
#include "selection_modify.h"

namespace {

constexpr int kRows = 3000, kColumns = 4000, kRadius = 16, kSide = 2 * kRadius + 1;
constexpr int kStride = kColumns + 2 * kRadius;

bool InOctagon(int dx, int dy) {
  return std::abs(dx) <= kRadius && std::abs(dy) <= kRadius && std::abs(dx) + std::abs(dy) <= (3 * kRadius + 1) / 2;
}

// The mask with kRadius rows and columns of 0 around it.
std::vector<uint8_t> Padded() {
  std::vector<uint8_t> padded(size_t(kRows + 2 * kRadius) * kStride, 0);
  std::mt19937 random(3);
  for (int i = 0; i < 1500; ++i) {
    const int cx = int(random() % kColumns), cy = int(random() % kRows), radius = 5 + int(random() % 60);
    const uint8_t level = uint8_t(random() % 2 ? 255 : 64 + random() % 128);
    for (int y = std::max(0, cy - radius); y < std::min(kRows, cy + radius + 1); ++y)
      for (int x = std::max(0, cx - radius); x < std::min(kColumns, cx + radius + 1); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
          padded[size_t(y + kRadius) * kStride + size_t(x + kRadius)] = level;
  }
  return padded;
}

const std::vector<uint8_t>& Source() {
  static const std::vector<uint8_t> source = Padded();
  return source;
}
const uint8_t* Origin() { return Source().data() + size_t(kRadius) * kStride + kRadius; }

std::vector<uint8_t> Expand() {
  std::vector<uint8_t> out(size_t(kRows) * kColumns);
  lm::brushwork::ExpandMask(kRadius, kRows, kColumns, Origin(), out.data(), kStride);
  return out;
}

cv::Mat Octagon() {
  cv::Mat kernel = cv::Mat::zeros(kSide, kSide, CV_8UC1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) kernel.at<uint8_t>(y, x) = InOctagon(x - kRadius, y - kRadius);
  return kernel;
}

cv::Mat Plain() { return cv::Mat(kRows, kColumns, CV_8UC1, const_cast<uint8_t*>(Origin()), kStride).clone(); }

cv::Mat DilateOpenCv(const cv::Mat& in, const cv::Mat& kernel) {
  cv::Mat out;
  cv::dilate(in, out, kernel, {-1, -1}, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
  return out;
}

struct Magick {
  Magick() {
    SetMagickResourceLimit(ThreadResource, 1);
    exception = AcquireExceptionInfo();
    const cv::Mat plain = Plain();
    image = ConstituteImage(kColumns, kRows, "I", CharPixel, plain.data, exception);
    std::string text = std::to_string(kSide) + "x" + std::to_string(kSide) + ":";
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        text += std::string(x || y ? "," : "") + (InOctagon(x - kRadius, y - kRadius) ? "1" : "-");
    kernel = AcquireKernelInfo(text.c_str());
    // Pixels beyond the image read as 0, as ours do.
    SetImageVirtualPixelMethod(image, BlackVirtualPixelMethod);
  }
  ~Magick() {
    DestroyKernelInfo(kernel);
    DestroyImage(image);
    DestroyExceptionInfo(exception);
  }
  Image* Dilate() { return MorphologyImage(image, DilateMorphology, 1, kernel, exception); }
  std::vector<uint8_t> Pixels(Image* out) {
    std::vector<uint8_t> pixels(size_t(kRows) * kColumns);
    ExportImagePixels(out, 0, 0, kColumns, kRows, "I", CharPixel, pixels.data(), exception);
    return pixels;
  }
  ExceptionInfo* exception = nullptr;
  Image* image = nullptr;
  KernelInfo* kernel = nullptr;
};

long Differ(const std::vector<uint8_t>& a, const uint8_t* b) {
  long differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  return differ;
}

bool SameMasks() {
  const std::vector<uint8_t> ours = Expand();
  const cv::Mat opencv = DilateOpenCv(Plain(), Octagon());
  Magick magick;
  Image* out = magick.Dilate();
  if (out == nullptr) return false;
  const std::vector<uint8_t> theirs = magick.Pixels(out);
  DestroyImage(out);
  const long fromOpenCv = Differ(ours, opencv.data), fromMagick = Differ(ours, theirs.data());
  long grown = 0;
  for (size_t i = 0; i < ours.size(); ++i) grown += ours[i] != Origin()[(i / kColumns) * kStride + i % kColumns];
  std::printf("Expand: %ld pixels differ from OpenCV's, %ld from MagickCore's; %ld pixels grown\n", fromOpenCv,
              fromMagick, grown);
  return fromOpenCv == 0 && fromMagick == 0 && grown > 0;
}

// The majority mean from cv::boxFilter's unnormalised sums over the padded
// mask: a pixel keeps the mean of its window's nonzero cells (truncated)
// when more than half of the window's cells are nonzero.
std::vector<uint8_t> SmoothOpenCv() {
  const cv::Mat padded(kRows + 2 * kRadius, kStride, CV_8UC1, const_cast<uint8_t*>(Source().data()));
  cv::Mat nonzero, cells, values;
  cv::compare(padded, 0, nonzero, cv::CMP_NE);
  nonzero /= 255;
  cv::boxFilter(nonzero, cells, CV_32S, {kSide, kSide}, {-1, -1}, false, cv::BORDER_CONSTANT);
  cv::boxFilter(padded, values, CV_32S, {kSide, kSide}, {-1, -1}, false, cv::BORDER_CONSTANT);
  std::vector<uint8_t> out(size_t(kRows) * kColumns);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int n = cells.at<int32_t>(y + kRadius, x + kRadius), sum = values.at<int32_t>(y + kRadius, x + kRadius);
      out[size_t(y) * kColumns + size_t(x)] = uint8_t(n > kSide * kSide / 2 ? sum / n : 0);
    }
  }
  return out;
}

bool SameSmooth() {
  std::vector<uint8_t> ours(size_t(kRows) * kColumns);
  lm::brushwork::SmoothMask(kRadius, kRows, kColumns, Origin(), ours.data(), kStride);
  const std::vector<uint8_t> theirs = SmoothOpenCv();
  long kept = 0;
  for (const uint8_t v : ours) kept += v != 0;
  const long differ = Differ(ours, theirs.data());
  std::printf("Smooth: %ld pixels differ from OpenCV's box sums under the majority rule; %ld pixels kept\n", differ,
              kept);
  return differ == 0 && kept > 0;
}

void ExpandOurs(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kRows) * kColumns);
  for (auto _ : state) lm::brushwork::ExpandMask(kRadius, kRows, kColumns, Origin(), out.data(), kStride);
}
void SmoothOurs(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kRows) * kColumns);
  for (auto _ : state) lm::brushwork::SmoothMask(kRadius, kRows, kColumns, Origin(), out.data(), kStride);
}
void DilateOctagonOpenCv(benchmark::State& state) {
  cv::setNumThreads(1);
  const cv::Mat in = Plain(), kernel = Octagon();
  for (auto _ : state) benchmark::DoNotOptimize(DilateOpenCv(in, kernel).data);
}
void DilateSquareOpenCv(benchmark::State& state) {
  cv::setNumThreads(1);
  const cv::Mat in = Plain(), kernel = cv::Mat::ones(kSide, kSide, CV_8UC1);
  for (auto _ : state) benchmark::DoNotOptimize(DilateOpenCv(in, kernel).data);
}
void DilateOctagonMagick(benchmark::State& state) {
  Magick magick;
  for (auto _ : state) {
    Image* out = magick.Dilate();
    if (out == nullptr) return state.SkipWithError("MagickCore failed");
    DestroyImage(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The operations tell the host their progress.
  lm::host::Host host;
  const lm::bench::ModuleGlobals globals(host);
  MagickCoreGenesis(argv[0], MagickFalse);
  const bool same = SameMasks() && SameSmooth();
  if (same) {
    benchmark::RegisterBenchmark("expand/ours", ExpandOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("expand/opencv", DilateOctagonOpenCv)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("expand/magick", DilateOctagonMagick)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("smooth/ours", SmoothOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("smooth/opencv-square-dilate", DilateSquareOpenCv)->Unit(benchmark::kMillisecond);
    lm::bench::TimesReporter times;
    lm::bench::RunInterleaved(argc, argv, times);
    lm::bench::PrintRatio(times, "expand/ours", "expand/opencv", "Expand beside cv::dilate", 1.0);
    lm::bench::PrintRatio(times, "expand/ours", "expand/magick", "Expand beside MorphologyImage", 1.0);
    lm::bench::PrintRatio(times, "smooth/ours", "smooth/opencv-square-dilate", "Smooth beside a square cv::dilate");
  } else {
    std::printf("the masks differ: no timing\n");
  }
  MagickCoreTerminus();
  return same ? 0 : 1;
}
