#include "gif_playing.h"

#include <algorithm>
#include <span>

#include "object_drawing.h"
#include "sdk/animated_gif_data.h"
#include "sdk/host_procs.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

// Delays beyond a minute are taken as a minute.
constexpr uint32_t kLongestDelayMs = 60000;
constexpr uint32_t kPollMs = 10;

struct Playing {
  ObjectRef object = -1;
  uint32_t frame = 0;
  FramePicture picture;
};
Playing* gPlaying = nullptr;

// Shows frame `frame` at once: the object is invalidated and the page drawn.
void Show(ObjectRef object, AnimatedGifData& data, uint32_t frame) {
  data.SetCurrentFrame(frame);
  Host().InvalidateObject(object, 0);
  Host().RedrawNow();
}

}  // namespace

const FramePicture* PlayingPicture(ObjectRef object, uint32_t frame) {
  return gPlaying != nullptr && gPlaying->object == object && gPlaying->frame == frame ? &gPlaying->picture : nullptr;
}

void PlayGifObject(ObjectRef object) {
  HostProcs& host = Host();
  auto* bytes = static_cast<uint8_t*>(host.LockObject(object));
  if (bytes == nullptr) return;
  AnimatedGifData data(std::span<uint8_t>(bytes, host.GetPluginObjectDataSize(object)));
  if (data.Sound() && gPlaying == nullptr) {
    host.RedrawNow();
    // The play starts when the button that asked for it is let go.
    for (uint32_t waited = 0; host.IsMouseButtonDown() != 0 && waited < kLongestDelayMs; waited += kPollMs)
      host.WaitMilliseconds(kPollMs);
    FrameComposer composer(data, FramesOf(object, data));
    Playing playing{object, 0, {}};
    gPlaying = &playing;
    for (uint32_t i = 1; i <= data.FrameCount(); ++i) {
      const uint32_t start = host.GetTickCount();
      if (!composer.Compose(i, &playing.picture)) break;
      playing.frame = i;
      Show(object, data, i);
      const uint32_t delay = std::min(data.Frame(i).delay * 10, kLongestDelayMs);
      const uint32_t spent = host.GetTickCount() - start;
      if (delay > spent) host.WaitMilliseconds(delay - spent);
    }
    gPlaying = nullptr;
    data.SetCurrentFrame(1);
    host.InvalidateObject(object, 0);
  }
  host.UnlockObject(object);
}

}  // namespace lm::flipbook
