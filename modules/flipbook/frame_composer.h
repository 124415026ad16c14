// The pictures of an animated GIF object's frames: the stored GIF decoded
// frame by frame (giflib) and composed as GIF viewers do: frame n over what
// frames 1 .. n - 1 left after their disposal (kept, cleared to nothing, or
// restored to what was before them), with the object's background fill
// under frame n when it asks for one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sdk/animated_gif_data.h"

namespace lm::flipbook {

// A picture of the GIF's size: 4 bytes a pixel (red, green, blue, alpha);
// alpha 0 where no frame has drawn.
struct FramePicture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Composes the frames of one sound block in order. Going forward costs one
// frame's decoding a frame (the composed frames are kept, two canvases);
// going back starts again from frame 1.
class FrameComposer {
 public:
  explicit FrameComposer(const AnimatedGifData& data);
  ~FrameComposer();
  FrameComposer(const FrameComposer&) = delete;
  FrameComposer& operator=(const FrameComposer&) = delete;

  // Frame n (1..N) into `out`; false when the GIF's data ends or is damaged
  // before it (the frames before it are then drawn) or n is out of range.
  bool Compose(uint32_t n, FramePicture* out);

 private:
  struct Decoder;
  struct Decoded;
  bool Restart();
  bool DecodeNext(Decoded* frame);
  void Paint(const Decoded& frame, uint32_t index, std::vector<uint8_t>* canvas) const;
  void Advance(const Decoded& frame, uint32_t index);

  const AnimatedGifData& data_;
  std::unique_ptr<Decoder> decoder_;
  uint32_t next_ = 1;          // the frame the decoder reads next
  std::vector<uint8_t> base_;  // what the frames before next_ left
};

}  // namespace lm::flipbook
