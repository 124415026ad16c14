// giflib reading a GIF held in memory: one session from open to close.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <span>

namespace lm::flipbook {

class GifMemorySession {
 public:
  explicit GifMemorySession(std::span<const uint8_t> bytes);
  ~GifMemorySession();
  GifMemorySession(const GifMemorySession&) = delete;
  GifMemorySession& operator=(const GifMemorySession&) = delete;
  // Null when the bytes do not begin as a GIF.
  GifFileType* gif() const { return gif_; }
  // giflib keeps a record of every image read, grown one at a time; a long
  // animation read frame by frame forgets them after each frame instead.
  void ForgetReadImages();

 private:
  static int Read(GifFileType* gif, GifByteType* out, int count);

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  GifFileType* gif_ = nullptr;
};

}  // namespace lm::flipbook
