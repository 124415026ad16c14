#include "frame_composer.h"

#include <algorithm>
#include <cstring>

#include "flipbook_ids.h"

namespace lm::flipbook {
namespace {

// The part of the frame's entry that lies on the GIF's canvas.
struct Area {
  int32_t left, top, right, bottom;
};
Area OnCanvas(const AnimatedGifFrame& entry, int32_t width, int32_t height) {
  return {std::clamp<int32_t>(entry.left, 0, width), std::clamp<int32_t>(entry.top, 0, height),
          std::clamp<int32_t>(int32_t(entry.left) + entry.width, 0, width),
          std::clamp<int32_t>(int32_t(entry.top) + entry.height, 0, height)};
}

}  // namespace

FrameComposer::FrameComposer(const AnimatedGifData& data, FrameSource source)
    : data_(data), source_(std::move(source)) {}

bool FrameComposer::Restart() {
  next_ = 1;
  started_ = false;
  if (uint64_t(data_.Width()) * data_.Height() > kLargestCanvas || !source_) return false;
  base_.assign(size_t(data_.Width()) * data_.Height() * 4, 0);
  started_ = true;
  return true;
}

// The frame's picture over the canvas inside the frame's entry: a covered
// pixel takes the frame's colour, a partly covered one is mixed.
void FrameComposer::Paint(const FramePixels& frame, uint32_t index, std::vector<uint8_t>* canvas) const {
  const AnimatedGifFrame entry = data_.Frame(index);
  const int32_t width = int32_t(data_.Width()), height = int32_t(data_.Height());
  Area area = OnCanvas(entry, width, height);
  area.right = std::min(area.right, entry.left + frame.width);
  area.bottom = std::min(area.bottom, entry.top + frame.height);
  for (int32_t cy = area.top; cy < area.bottom; ++cy) {
    const uint8_t* row = frame.rgba.data() + size_t(cy - entry.top) * frame.width * 4;
    for (int32_t cx = area.left; cx < area.right; ++cx) {
      const uint8_t* p = row + size_t(cx - entry.left) * 4;
      if (p[3] == 0) continue;
      uint8_t* out = canvas->data() + (size_t(cy) * width + cx) * 4;
      if (p[3] == 255) {
        std::memcpy(out, p, 4);
        continue;
      }
      const int32_t a = p[3], below = out[3] * (255 - a) / 255, total = a + below;
      for (int c = 0; c < 3; ++c) out[c] = uint8_t((p[c] * a + out[c] * below + total / 2) / total);
      out[3] = uint8_t(total);
    }
  }
}

// The frame's disposal, once it has been shown: the area it covered goes
// back to what was there before it (restore to previous) or to nothing
// (restore to background); any other frame stays.
void FrameComposer::Advance(const FramePixels& frame, uint32_t index) {
  const uint32_t flags = data_.Frame(index).flags;
  const int32_t width = int32_t(data_.Width()), height = int32_t(data_.Height());
  const Area area = OnCanvas(data_.Frame(index), width, height);
  const size_t rowBytes = size_t(area.right - area.left) * 4;
  std::vector<uint8_t> before;
  const bool previous = (flags & kAnimatedGifRestorePrevious) != 0 && (flags & kAnimatedGifKeep) == 0;
  const bool background = (flags & kAnimatedGifRestoreBackground) != 0 && (flags & kAnimatedGifKeep) == 0;
  if (previous) {
    before.resize(rowBytes * size_t(area.bottom - area.top));
    for (int32_t y = area.top; y < area.bottom; ++y)
      std::memcpy(&before[rowBytes * size_t(y - area.top)], &base_[(size_t(y) * width + area.left) * 4], rowBytes);
  }
  Paint(frame, index, &base_);
  for (int32_t y = area.top; y < area.bottom && (previous || background); ++y) {
    uint8_t* row = &base_[(size_t(y) * width + area.left) * 4];
    if (previous) {
      std::memcpy(row, &before[rowBytes * size_t(y - area.top)], rowBytes);
    } else {
      std::memset(row, 0, rowBytes);
    }
  }
}

bool FrameComposer::Compose(uint32_t n, FramePicture* out) {
  if (n < 1 || n > data_.FrameCount()) return false;
  if (!started_ || n < next_) {
    if (!Restart()) return false;
  }
  FramePixels frame;
  const auto take = [&](uint32_t index) {
    if (!source_(index, &frame) || frame.width < 0 || frame.height < 0 ||
        frame.rgba.size() != size_t(frame.width) * size_t(frame.height) * 4) {
      started_ = false;  // the next call starts over
      return false;
    }
    ++next_;
    return true;
  };
  while (next_ < n) {
    const uint32_t index = next_;
    if (!take(index)) return false;
    Advance(frame, index);
  }
  if (!take(n)) return false;
  out->width = data_.Width(), out->height = data_.Height();
  out->rgba = base_;
  // A frame restored to the background whose transparent colour is not the
  // first of its table shows on the object filled with that colour.
  const AnimatedGifFrame entry = data_.Frame(n);
  if ((entry.colour & 0xFF) != 0 && (entry.flags & kAnimatedGifRestoreBackground) != 0) {
    const uint8_t fill[4] = {uint8_t(entry.colour >> 24), uint8_t(entry.colour >> 16), uint8_t(entry.colour >> 8), 255};
    for (size_t i = 0; i < out->rgba.size(); i += 4) std::memcpy(&out->rgba[i], fill, 4);
  }
  Paint(frame, n, &out->rgba);
  Advance(frame, n);
  return true;
}

}  // namespace lm::flipbook
