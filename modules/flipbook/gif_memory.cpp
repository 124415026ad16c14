#include "gif_memory.h"

#include <algorithm>
#include <cstring>

namespace lm::flipbook {

GifMemorySession::GifMemorySession(std::span<const uint8_t> bytes) : bytes_(bytes) {
  int error = 0;
  gif_ = DGifOpen(this, &Read, &error);
}

GifMemorySession::~GifMemorySession() {
  int error = 0;
  if (gif_ != nullptr) DGifCloseFile(gif_, &error);
}

void GifMemorySession::ForgetReadImages() {
  if (gif_ == nullptr) return;
  GifFreeSavedImages(gif_);
  gif_->SavedImages = nullptr;
  gif_->ImageCount = 0;
}

int GifMemorySession::Read(GifFileType* gif, GifByteType* out, int count) {
  auto* self = static_cast<GifMemorySession*>(gif->UserData);
  const size_t n = std::min(size_t(std::max(count, 0)), self->bytes_.size() - self->at_);
  std::memcpy(out, self->bytes_.data() + self->at_, n);
  self->at_ += n;
  return int(n);
}

}  // namespace lm::flipbook
