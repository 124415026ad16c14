// The pictures of an animated GIF object's frames, composed as GIF viewers
// do: frame n over what frames 1 .. n - 1 left after their disposal (kept,
// cleared to nothing, or restored to what was before them), with the
// object's background fill under frame n when it asks for one. Each frame's
// own picture comes from a source: the object's linked frame objects, or
// the stored GIF decoded frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sdk/animated_gif_data.h"

namespace lm::flipbook {

// A picture of the GIF's size: 4 bytes a pixel (red, green, blue, alpha);
// alpha 0 where no frame has drawn.
struct FramePicture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// One frame's own picture, 4 bytes a pixel (red, green, blue, alpha), laid
// at the frame entry's left and top.
struct FramePixels {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
// Frame i's (1-based) own picture; false when there is none. The composer
// asks for frames in order from 1, and from 1 again when it starts over.
using FrameSource = std::function<bool(uint32_t frame, FramePixels* out)>;

// Composes the frames of one sound block in order. Going forward costs one
// frame's picture a frame (the composed frames are kept, two canvases);
// going back starts again from frame 1.
class FrameComposer {
 public:
  FrameComposer(const AnimatedGifData& data, FrameSource source);

  // Frame n (1..N) into `out`; false when a frame's picture cannot be had
  // up to n or n is out of range.
  bool Compose(uint32_t n, FramePicture* out);

 private:
  bool Restart();
  void Paint(const FramePixels& frame, uint32_t index, std::vector<uint8_t>* canvas) const;
  void Advance(const FramePixels& frame, uint32_t index);

  const AnimatedGifData& data_;
  FrameSource source_;
  bool started_ = false;
  uint32_t next_ = 1;          // the frame the source gives next
  std::vector<uint8_t> base_;  // what the frames before next_ left
};

}  // namespace lm::flipbook
