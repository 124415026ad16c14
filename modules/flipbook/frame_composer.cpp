#include "frame_composer.h"

#include <algorithm>
#include <cstring>

#include "flipbook_ids.h"
#include "gif_memory.h"

namespace lm::flipbook {

struct FrameComposer::Decoder {
  explicit Decoder(std::span<const uint8_t> bytes) : session(bytes) {}
  GifMemorySession session;
};

// One decoded frame: its place, its colour indices and its colour table.
struct FrameComposer::Decoded {
  int32_t left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> indices;
  uint8_t table[256][3] = {};
};

FrameComposer::FrameComposer(const AnimatedGifData& data) : data_(data) {}
FrameComposer::~FrameComposer() = default;

bool FrameComposer::Restart() {
  next_ = 1;
  if (uint64_t(data_.Width()) * data_.Height() > kLargestCanvas) return false;
  decoder_ = std::make_unique<Decoder>(data_.Gif());
  base_.assign(size_t(data_.Width()) * data_.Height() * 4, 0);
  return decoder_->session.gif() != nullptr;
}

bool FrameComposer::DecodeNext(Decoded* frame) {
  GifFileType* gif = decoder_ ? decoder_->session.gif() : nullptr;
  if (gif == nullptr) return false;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) return false;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    while (block != nullptr)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
  const GifImageDesc& desc = gif->Image;
  if (desc.Width <= 0 || desc.Height <= 0) return false;
  frame->left = desc.Left, frame->top = desc.Top, frame->width = desc.Width, frame->height = desc.Height;
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  std::memset(frame->table, 0, sizeof frame->table);
  for (int i = 0; map != nullptr && i < map->ColorCount && i < 256; ++i) {
    frame->table[i][0] = map->Colors[i].Red, frame->table[i][1] = map->Colors[i].Green;
    frame->table[i][2] = map->Colors[i].Blue;
  }
  // Rows beyond the GIF's height are read and dropped: the frame is clipped.
  const int32_t kept = std::clamp<int32_t>(int32_t(data_.Height()) - desc.Top, 0, desc.Height);
  frame->indices.assign(size_t(desc.Width) * std::max(kept, 1), 0);
  std::vector<uint8_t> spare(size_t(desc.Width));
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  for (int p = 0; p < passes; ++p) {
    for (int y = desc.Interlace ? kStart[p] : 0; y < desc.Height; y += desc.Interlace ? kStep[p] : 1) {
      uint8_t* row = y < kept ? frame->indices.data() + size_t(y) * desc.Width : spare.data();
      if (DGifGetLine(gif, row, desc.Width) == GIF_ERROR) return false;
    }
  }
  frame->height = kept;
  decoder_->session.ForgetReadImages();
  ++next_;
  return true;
}

void FrameComposer::Paint(const Decoded& frame, uint32_t index, std::vector<uint8_t>* canvas) const {
  const AnimatedGifFrame entry = data_.Frame(index);
  const bool transparent = (entry.flags & kAnimatedGifTransparent) != 0;
  const uint8_t key = uint8_t(entry.colour & 0xFF);
  const int32_t width = int32_t(data_.Width()), height = int32_t(data_.Height());
  for (int32_t y = 0; y < frame.height; ++y) {
    const int32_t cy = frame.top + y;
    if (cy < 0 || cy >= height) continue;
    const uint8_t* row = frame.indices.data() + size_t(y) * frame.width;
    for (int32_t x = 0; x < frame.width; ++x) {
      const int32_t cx = frame.left + x;
      if (cx < 0 || cx >= width) continue;
      if (transparent && row[x] == key) continue;
      uint8_t* out = canvas->data() + (size_t(cy) * width + cx) * 4;
      std::memcpy(out, frame.table[row[x]], 3);
      out[3] = 255;
    }
  }
}

// The frame's disposal, once it has been shown: the area it covered goes
// back to what was there before it (restore to previous) or to nothing
// (restore to background); any other frame stays.
void FrameComposer::Advance(const Decoded& frame, uint32_t index) {
  const uint32_t flags = data_.Frame(index).flags;
  const int32_t width = int32_t(data_.Width()), height = int32_t(data_.Height());
  const int32_t left = std::clamp(frame.left, 0, width), right = std::clamp(frame.left + frame.width, 0, width);
  const int32_t top = std::clamp(frame.top, 0, height), bottom = std::clamp(frame.top + frame.height, 0, height);
  const size_t rowBytes = size_t(right - left) * 4;
  std::vector<uint8_t> before;
  const bool previous = (flags & kAnimatedGifRestorePrevious) != 0 && (flags & kAnimatedGifKeep) == 0;
  const bool background = (flags & kAnimatedGifRestoreBackground) != 0 && (flags & kAnimatedGifKeep) == 0;
  if (previous) {
    before.resize(rowBytes * size_t(bottom - top));
    for (int32_t y = top; y < bottom; ++y)
      std::memcpy(&before[rowBytes * size_t(y - top)], &base_[(size_t(y) * width + left) * 4], rowBytes);
  }
  Paint(frame, index, &base_);
  for (int32_t y = top; y < bottom && (previous || background); ++y) {
    uint8_t* row = &base_[(size_t(y) * width + left) * 4];
    if (previous) {
      std::memcpy(row, &before[rowBytes * size_t(y - top)], rowBytes);
    } else {
      std::memset(row, 0, rowBytes);
    }
  }
}

bool FrameComposer::Compose(uint32_t n, FramePicture* out) {
  if (n < 1 || n > data_.FrameCount()) return false;
  if (!decoder_ || n < next_) {
    if (!Restart()) return false;
  }
  Decoded frame;
  while (next_ < n) {
    const uint32_t index = next_;
    if (!DecodeNext(&frame)) return false;
    Advance(frame, index);
  }
  if (!DecodeNext(&frame)) return false;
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
