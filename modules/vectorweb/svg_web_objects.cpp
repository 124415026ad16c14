#include "svg_web_objects.h"

#include <cstring>

#include "exportkit/host_access.h"
#include "sdk/animated_gif_data.h"
#include "sdk/fourcc.h"

namespace lm::vectorweb {
StoredGif::StoredGif(lm::ObjectRef object) : object_(object) {
  if (Host().GetObjectField(object, lm::kFieldOwner) != int32_t(lm::FourCC("AnGf"))) return;
  bytes_ = static_cast<uint8_t*>(Host().LockObject(object));
  if (bytes_ == nullptr) return;
  size_ = Host().GetPluginObjectDataSize(object);
  lm::AnimatedGifData data(std::span<uint8_t>(bytes_, size_));
  savedFrame_ = data.CurrentFrame();
  data.SetCurrentFrame(0xFFFFFFFFu);
  // Stored data that is no GIF is not written as one.
  const std::span<const uint8_t> gif = data.Sound() ? data.Gif() : std::span<const uint8_t>();
  if (gif.size() >= 6 && std::memcmp(gif.data(), "GIF8", 4) == 0) gif_ = gif;
}

StoredGif::~StoredGif() {
  if (bytes_ == nullptr) return;
  lm::AnimatedGifData(std::span<uint8_t>(bytes_, size_)).SetCurrentFrame(savedFrame_);
  Host().UnlockObject(object_);
}

}  // namespace lm::vectorweb
