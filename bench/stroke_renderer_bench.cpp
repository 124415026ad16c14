// The paint module's stroke renderer laying 10,000 dabs of a soft round
// 64-pixel brush in Normal, Multiply, Color and Luminosity on a 4,000 x
// 3,000 RGB image (three planes, as the host keeps them), each dab cut into
// the tiles of the 128-pixel grid, beside pixman_image_composite32 laying
// the same dab masks with a solid colour (OVER, MULTIPLY, HSL_COLOR and
// HSL_LUMINOSITY) onto an x8r8g8b8 image of the same size. The renderer's planes and coverage are handed to it in
// place, as a host hands them, so the time is the renderer's and the pixel service's. The ratios (ours / pixman) are
// printed at the end.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/host.h"
#include "sdk/filter_records.h"
#include "sdk/image_records.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"
#include "stroke_renderer.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kBrush = 64, kDabs = 10000;
constexpr uint8_t kColour[3] = {200, 100, 50};

// A soft round dab: full inside half the radius, falling to 0 at the edge.
std::vector<uint8_t> Dab() {
  std::vector<uint8_t> dab(size_t(kBrush) * kBrush);
  const double r = kBrush / 2.0;
  for (int y = 0; y < kBrush; ++y) {
    for (int x = 0; x < kBrush; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      dab[size_t(y) * kBrush + size_t(x)] = uint8_t(d <= 0.5 ? 255 : d >= 1 ? 0 : std::lround((1 - d) * 2 * 255));
    }
  }
  return dab;
}

// Dab positions (top left) along rows that sweep the image.
std::vector<std::pair<int, int>> Positions() {
  std::vector<std::pair<int, int>> at;
  for (int i = 0; i < kDabs; ++i) {
    const int row = i / 400, step = i % 400;
    at.push_back({(row * 120) % (kHeight - kBrush), step * (kWidth - kBrush) / 400});
  }
  return at;
}

// What a host delivers: the image's planes in place and the dab's coverage
// at the tile being painted. Several planes at once come apart in place
// when the renderer asks for them so (Normal), else (Color and Luminosity)
// interleaved, as the host delivers them, from a copy that goes back into
// the planes at the next request.
struct Delivery {
  std::vector<std::vector<uint8_t>> planes;
  const uint8_t* dab = nullptr;
  int dabTop = 0, dabLeft = 0;
  lm::FilterRecord record{};
  lm::PaintParams params{};
  std::vector<uint8_t> interleaved;
  lm::Rect16 interleavedRect{};
  int16_t interleavedLo = 0, interleavedHi = -1;
};
Delivery* gDelivery = nullptr;

// Moves the rectangle of planes lo..hi between the planes and the copy.
void CopyInterleaved(Delivery& d, bool intoCopy) {
  const lm::Rect16& at = d.interleavedRect;
  const int n = d.interleavedHi - d.interleavedLo + 1, w = at.right - at.left;
  for (int y = at.top; y < at.bottom; ++y) {
    for (int p = 0; p < n; ++p) {
      uint8_t* plane = d.planes[size_t(d.interleavedLo + p)].data() + size_t(y) * kWidth;
      uint8_t* copy = d.interleaved.data() + size_t(y - at.top) * size_t(w * n) + size_t(p);
      for (int x = 0; x < w; ++x) {
        uint8_t& a = plane[at.left + x];
        uint8_t& b = copy[size_t(x * n)];
        intoCopy ? b = a : a = b;
      }
    }
  }
}

void FlushInterleaved(Delivery& d) {
  if (d.interleavedHi < d.interleavedLo) return;
  CopyInterleaved(d, false);
  d.interleavedHi = -1;
}

int16_t Advance() {
  Delivery& d = *gDelivery;
  lm::FilterRecord& r = d.record;
  FlushInterleaved(d);
  r.inData = r.outData = nullptr;
  lm::PaintParams& p = d.params;
  if (r.outRect.top < r.outRect.bottom && r.outHiPlane > r.outLoPlane && p.separatePlanes != 0) {
    for (int k = r.outLoPlane; k <= r.outHiPlane; ++k) {
      p.outPlanes[k - r.outLoPlane] =
          d.planes[size_t(k)].data() + size_t(r.outRect.top) * kWidth + size_t(r.outRect.left);
      p.outPlaneRowBytes[k - r.outLoPlane] = kWidth;
    }
    p.planesInPlace = 1;
    r.inData = r.outData = p.outPlanes[0];
    r.inRowBytes = r.outRowBytes = kWidth;
  } else if (r.outRect.top < r.outRect.bottom && r.outHiPlane > r.outLoPlane) {
    const int n = r.outHiPlane - r.outLoPlane + 1, w = r.outRect.right - r.outRect.left;
    d.interleaved.resize(size_t(r.outRect.bottom - r.outRect.top) * size_t(w * n));
    d.interleavedRect = r.outRect;
    d.interleavedLo = r.outLoPlane;
    d.interleavedHi = r.outHiPlane;
    CopyInterleaved(d, true);
    r.inData = r.outData = d.interleaved.data();
    r.inRowBytes = r.outRowBytes = w * n;
  } else if (r.outRect.top < r.outRect.bottom) {
    uint8_t* at = d.planes[size_t(r.outLoPlane)].data() + size_t(r.outRect.top) * kWidth + size_t(r.outRect.left);
    r.inData = r.outData = at;
    r.inRowBytes = r.outRowBytes = kWidth;
  }
  p.tileData = nullptr;
  if (p.tileRect.top < p.tileRect.bottom) {
    p.tileData = const_cast<uint8_t*>(d.dab) + (p.tileRect.top - d.dabTop) * kBrush + (p.tileRect.left - d.dabLeft);
    p.tileRowBytes = kBrush;
  }
  return 0;
}

// Our side: the host, the three planes in place and a paint session.
struct OurCanvas {
  lm::host::Host host;
  Delivery d;
  std::vector<uint8_t> dab = Dab();
  lm::brushwork::PaintSession session;
  explicit OurCanvas(int16_t blend) {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    gDelivery = &d;
    d.planes.assign(3, std::vector<uint8_t>(size_t(kWidth) * kHeight, 230));
    d.dab = dab.data();
    d.record.imageSize = {int16_t(kHeight), int16_t(kWidth)};
    d.record.planes = 3;
    d.record.imageMode = lm::kModeRGB;
    d.record.advanceState = &Advance;
    d.record.paintParams = &d.params;
    for (int i = 0; i < 3; ++i) d.record.foreColor[i] = kColour[i];
    session.blendMode = blend;
  }
  ~OurCanvas() {
    lm::brushwork::FreeStrokeBuffer(&d.record, &session);
    gDelivery = nullptr;
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  bool Paint(const std::vector<std::pair<int, int>>& positions) {
    for (const auto& [top, left] : positions) {
      d.dabTop = top;
      d.dabLeft = left;
      const lm::Rect16 area{int16_t(top), int16_t(left), int16_t(top + kBrush), int16_t(left + kBrush)};
      if (lm::brushwork::ApplyDabInTiles(&d.record, &session, &area) != 0) return false;
      FlushInterleaved(d);
    }
    return true;
  }
};

// Pixman's side: one x8r8g8b8 image, the dab as an a8 mask, a solid colour.
struct PixmanCanvas {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFFE6E6E6u);
  std::vector<uint8_t> dab = Dab();
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
  pixman_image_t* mask =
      pixman_image_create_bits(PIXMAN_a8, kBrush, kBrush, reinterpret_cast<uint32_t*>(dab.data()), kBrush);
  pixman_image_t* solid = nullptr;
  pixman_op_t op;
  explicit PixmanCanvas(pixman_op_t op) : op(op) {
    const pixman_color_t colour = {uint16_t(kColour[0] * 257), uint16_t(kColour[1] * 257), uint16_t(kColour[2] * 257),
                                   0xFFFF};
    solid = pixman_image_create_solid_fill(&colour);
  }
  ~PixmanCanvas() {
    pixman_image_unref(solid);
    pixman_image_unref(mask);
    pixman_image_unref(image);
  }
  void Paint(const std::vector<std::pair<int, int>>& positions) {
    for (const auto& [top, left] : positions)
      pixman_image_composite32(op, solid, mask, image, 0, 0, 0, 0, left, top, kBrush, kBrush);
  }
};

void Ours(benchmark::State& state, int16_t blend) {
  OurCanvas canvas(blend);
  const std::vector<std::pair<int, int>> positions = Positions();
  for (auto _ : state) {
    if (!canvas.Paint(positions)) state.SkipWithError("a dab failed");
    benchmark::DoNotOptimize(canvas.d.planes[0].data());
  }
}

void Pixman(benchmark::State& state, pixman_op_t op) {
  PixmanCanvas canvas(op);
  const std::vector<std::pair<int, int>> positions = Positions();
  for (auto _ : state) {
    canvas.Paint(positions);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}

// Both sides lay the same dabs: after one pass the two images agree in
// every channel within the two sides' rounding (a few levels where dabs pile
// up), and on average within one level. Color and Luminosity keep the
// lightness of one side and the hue and saturation of the other, ours as
// HSL's lightness, (max + min) / 2, pixman's as the weighted sum 0.3 R +
// 0.59 G + 0.11 B: there the two must change the same pixels but for the
// dabs' faint edges, where one side's change rounds to nothing (a pixel one
// side alone changed is under no more than 1/16 coverage of any dab), and
// what they differ by is printed.
bool SameStrokes(const char* name, int16_t blend, pixman_op_t op, bool sameFormula) {
  OurCanvas ours(blend);
  PixmanCanvas theirs(op);
  const std::vector<std::pair<int, int>> positions = Positions();
  if (!ours.Paint(positions)) return false;
  theirs.Paint(positions);
  int largest = 0;
  double total = 0;
  // The most coverage any dab laid on each pixel.
  std::vector<uint8_t> reach(size_t(kWidth) * kHeight, 0);
  const std::vector<uint8_t> dab = Dab();
  for (const auto& [top, left] : positions) {
    for (int y = 0; y < kBrush; ++y) {
      for (int x = 0; x < kBrush; ++x) {
        uint8_t& at = reach[size_t(top + y) * kWidth + size_t(left + x)];
        at = std::max(at, dab[size_t(y) * kBrush + size_t(x)]);
      }
    }
  }
  size_t changed = 0, changedApart = 0;
  int largestApart = 0, reachApart = 0;
  for (size_t i = 0; i < theirs.pixels.size(); ++i) {
    bool oursChanged = false, theirsChanged = false;
    int pixelLargest = 0;
    for (int c = 0; c < 3; ++c) {
      const int a = ours.d.planes[size_t(c)][i], b = int(theirs.pixels[i] >> (16 - 8 * c)) & 0xFF;
      pixelLargest = std::max(pixelLargest, std::abs(a - b));
      total += std::abs(a - b);
      oursChanged = oursChanged || a != 230;
      theirsChanged = theirsChanged || b != 230;
    }
    largest = std::max(largest, pixelLargest);
    changed += oursChanged || theirsChanged ? 1 : 0;
    if (oursChanged != theirsChanged) {
      ++changedApart;
      largestApart = std::max(largestApart, pixelLargest);
      reachApart = std::max(reachApart, int(reach[i]));
    }
  }
  const double mean = total / (3.0 * double(theirs.pixels.size()));
  std::printf(
      "%s: %d dabs on both; %zu pixels changed, %zu by one side only (by at most %d levels, under at most "
      "%d of 255 coverage); channels differ by at most %d, %.3f on average\n",
      name, kDabs, changed, changedApart, largestApart, reachApart, largest, mean);
  const bool sameFootprint = changed > 0 && reachApart <= 16;
  return sameFormula ? largest <= 8 && mean <= 1 : sameFootprint;
}

}  // namespace

int main(int argc, char** argv) {
  const struct {
    const char* name;
    int16_t ours;
    pixman_op_t theirs;
    bool sameFormula;
  } kModes[] = {{"Normal", lm::brushwork::kBlendNormal, PIXMAN_OP_OVER, true},
                {"Multiply", lm::brushwork::kBlendMultiply, PIXMAN_OP_MULTIPLY, true},
                {"Color", lm::brushwork::kBlendColor, PIXMAN_OP_HSL_COLOR, false},
                {"Luminosity", lm::brushwork::kBlendLuminosity, PIXMAN_OP_HSL_LUMINOSITY, false}};
  for (const auto& mode : kModes) {
    if (!SameStrokes(mode.name, mode.ours, mode.theirs, mode.sameFormula)) {
      std::fprintf(stderr, "the two sides painted different images in %s\n", mode.name);
      return 1;
    }
  }
  for (const auto& mode : kModes) {
    const std::string name = std::string("StrokeRenderer/") + mode.name;
    benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours, mode.ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/pixman").c_str(), Pixman, mode.theirs)->Unit(benchmark::kMillisecond);
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  std::printf("\n");
  for (const auto& mode : kModes) {
    const std::string name = std::string("StrokeRenderer/") + mode.name;
    lm::bench::PrintRatio(times, name + "/ours", name + "/pixman",
                          (std::string("10,000 dabs of 64 px, ") + mode.name).c_str());
  }
  return 0;
}
