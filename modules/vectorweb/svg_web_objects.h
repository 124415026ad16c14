// Animated GIF objects as the SVG writer takes them over from the host's
// drawing: their stored GIF file is written as it is, so that it keeps its
// frames.
#pragma once

#include <cstdint>
#include <span>

#include "sdk/procs/documents_types.h"

namespace lm::vectorweb {

// An animated GIF object's record, its shown-frame word -1 while the writer
// holds it; the word gets its value back when this goes. `gif` is the
// stored GIF file, empty when the object holds none.
class StoredGif {
 public:
  explicit StoredGif(lm::ObjectRef object);
  ~StoredGif();
  StoredGif(const StoredGif&) = delete;
  StoredGif& operator=(const StoredGif&) = delete;

  std::span<const uint8_t> gif() const { return gif_; }

 private:
  lm::ObjectRef object_;
  uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  uint32_t savedFrame_ = 0;
  std::span<const uint8_t> gif_;
};

}  // namespace lm::vectorweb
