// The grid's editing operations.
#include "bmp_data.h"

#include <algorithm>
#include <utility>

namespace lm::iconsmith {

BmpData::BmpData(int width, int height, uint8_t index) {
  Resize(width, height);
  Fill(index);
}

void BmpData::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bytes_.resize(size_t(width_) * size_t(height_), 0);
}

void BmpData::SetPixel(int x, int y, int index) {
  const int64_t at = int64_t(x) + int64_t(y) * width_;
  if (at < 0 || at >= int64_t(bytes_.size())) return;
  bytes_[size_t(at)] = uint8_t(index);
}

int BmpData::GetPixel(int x, int y) const {
  const int64_t at = int64_t(x) + int64_t(y) * width_;
  if (at < 0 || at >= int64_t(bytes_.size())) return -1;
  return bytes_[size_t(at)];
}

void BmpData::Fill(uint8_t index) { std::fill(bytes_.begin(), bytes_.end(), index); }

void BmpData::DrawFrame(int x1, int y1, int x2, int y2, uint8_t index) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int x = x1; x <= x2; ++x) {
    SetPixel(x, y1, index);
    SetPixel(x, y2, index);
  }
  for (int y = y1; y <= y2; ++y) {
    SetPixel(x1, y, index);
    SetPixel(x2, y, index);
  }
}

void BmpData::FillRect(int x1, int y1, int x2, int y2, uint8_t index) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) SetPixel(x, y, index);
  }
}

void BmpData::MoveCyclic(int dx, int dy) {
  if (width_ == 0 || height_ == 0) return;
  const std::vector<uint8_t> from = bytes_;
  const int sx = ((dx % width_) + width_) % width_;
  const int sy = ((dy % height_) + height_) % height_;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int tx = (x + sx) % width_, ty = (y + sy) % height_;
      bytes_[size_t(ty) * size_t(width_) + size_t(tx)] = from[size_t(y) * size_t(width_) + size_t(x)];
    }
  }
}

void BmpData::FloodFill(int x, int y, uint8_t index) {
  if (!Inside(x, y)) return;
  const int old = GetPixel(x, y);
  if (old == index) return;
  // An explicit list of cells to visit: the stack does not grow with the
  // region, whatever the grid's size.
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    const auto [cx, cy] = pending.back();
    pending.pop_back();
    if (!Inside(cx, cy) || GetPixel(cx, cy) != old) continue;
    SetPixel(cx, cy, index);
    pending.push_back({cx + 1, cy});
    pending.push_back({cx - 1, cy});
    pending.push_back({cx, cy + 1});
    pending.push_back({cx, cy - 1});
  }
}

}  // namespace lm::iconsmith
