#include "page_pictures.h"

#include <algorithm>
#include <numeric>

#include "palettekit/bitmaps.h"

namespace lm::guides {
namespace {

// A gray picture drawn by rectangles, rows from the top.
class GrayCanvas {
 public:
  GrayCanvas(int32_t width, int32_t height, uint8_t ground)
      : width_(width), height_(height), pixels_(size_t(width) * size_t(height), ground) {}

  // Fills the pixels x0 <= x < x1, y0 <= y < y1 (clipped).
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t gray) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
      for (int32_t x = std::max(x0, 0); x < std::min(x1, width_); ++x) pixels_[size_t(y * width_ + x)] = gray;
    }
  }
  void Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t gray) {
    Fill(x0, y0, x1, y0 + 1, gray);
    Fill(x0, y1 - 1, x1, y1, gray);
    Fill(x0, y0, x0 + 1, y1, gray);
    Fill(x1 - 1, y0, x1, y1, gray);
  }

  std::vector<uint8_t> Bitmap() const { return palettekit::GrayPackedBitmap(pixels_, width_, height_); }

 private:
  int32_t width_, height_;
  std::vector<uint8_t> pixels_;
};

constexpr uint8_t kPageFrame = 128;
constexpr int32_t kBarGap = 2;

}  // namespace

std::vector<uint8_t> PagePicture(int32_t width, int32_t height) {
  GrayCanvas canvas(width, height, kFacePaper);
  canvas.Frame(0, 0, width, height, kPageFrame);
  return canvas.Bitmap();
}

std::vector<uint8_t> PresetPicture(std::span<const int32_t> parts, bool vertical, bool on) {
  constexpr int32_t size = kPresetFaceSize;
  GrayCanvas canvas(size, size, on ? kFaceOnGround : kFacePaper);
  // The page: upright for columns, on its side for tiers; the bars fill it
  // 2 pixels inside its frame.
  const int32_t x0 = vertical ? 2 : 4, y0 = vertical ? 4 : 2, x1 = size - x0, y1 = size - y0;
  canvas.Fill(x0, y0, x1, y1, kFacePaper);
  canvas.Frame(x0, y0, x1, y1, kPageFrame);
  const int32_t first = (vertical ? y0 : x0) + 3, room = (vertical ? y1 : x1) - 3 - first;
  const int32_t units = std::accumulate(parts.begin(), parts.end(), 0);
  const int32_t bars = room - kBarGap * (int32_t(parts.size()) - 1);
  int32_t at = first, used = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    used += parts[i];
    const int32_t end = first + bars * used / std::max(units, 1) + kBarGap * int32_t(i);
    if (vertical)
      canvas.Fill(x0 + 3, at, x1 - 3, end, kFaceColumn);
    else
      canvas.Fill(at, y0 + 3, end, y1 - 3, kFaceColumn);
    at = end + kBarGap;
  }
  return canvas.Bitmap();
}

std::vector<uint8_t> FlowPicture(bool leftToRight, bool on) {
  constexpr int32_t width = kFlowFaceWidth, height = kFlowFaceHeight;
  GrayCanvas canvas(width, height, on ? kFaceOnGround : kFacePaper);
  canvas.Fill(2, 2, width - 2, height - 2, kFacePaper);
  canvas.Frame(2, 2, width - 2, height - 2, kPageFrame);
  // Two columns in the upper half, the arrow below them.
  canvas.Fill(5, 5, 14, 9, kFaceColumn);
  canvas.Fill(16, 5, 25, 9, kFaceColumn);
  canvas.Fill(6, 12, 24, 13, kFaceColumn);
  for (int32_t step = 0; step < 3; ++step) {
    const int32_t x = leftToRight ? 23 - step : 6 + step;
    canvas.Fill(x, 12 - step, x + 1, 13 + step, kFaceColumn);
  }
  return canvas.Bitmap();
}

}  // namespace lm::guides
