#include "gif_screen.h"

#include <algorithm>
#include <vector>

#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"

namespace lm::rasterport {
namespace {

// `channel` (of the frame's size) as a new channel of the screen's size
// filled with `fill`, the frame's pixels at `place`.
int32_t Grown(ChannelService& channels, Channel* channel, const Rect32& frame, const Rect32& place, int32_t screenWidth,
              int32_t screenHeight, int32_t fill, Channel** out) {
  *out = nullptr;
  Channel* grown = nullptr;
  if (int32_t e = channels.NewChannel(screenHeight, screenWidth, 8, &grown)) return e;
  int32_t status = channels.FillChannel(grown, fill);
  const int32_t width = frame.right - frame.left;
  std::vector<uint8_t> row(size_t(width > 0 ? width : 1));
  for (int32_t y = 0; status == 0 && y < place.bottom - place.top; ++y) {
    const Rect32 from{frame.top + y, frame.left, frame.top + y + 1, frame.left + (place.right - place.left)};
    const Rect32 to{place.top + y, place.left, place.top + y + 1, place.right};
    status = channels.ReadChannelRect(channel, &from, row.data(), width, 1);
    if (status == 0) status = channels.WriteChannelRect(grown, &to, row.data(), width, 1);
  }
  if (status != 0) {
    channels.DisposeChannel(grown);
    return status;
  }
  *out = grown;
  return 0;
}

}  // namespace

int32_t PlaceGifFrameOnScreen(ImportRequest& request, const GifFrameInfo& frame, int32_t screenWidth,
                              int32_t screenHeight) {
  if (request.document == nullptr || request.document->mode == kModeBitmap) return 0;
  ImageDoc& document = *request.document;
  if (screenWidth <= 0 || screenHeight <= 0) return 0;
  if (frame.left == 0 && frame.top == 0 && document.width >= screenWidth && document.height >= screenHeight) return 0;
  // What of the frame lies on the screen.
  const Rect32 place{frame.top, frame.left, std::min<int32_t>(frame.top + document.height, screenHeight),
                     std::min<int32_t>(frame.left + document.width, screenWidth)};
  const Rect32 source{0, 0, document.height, document.width};
  if (place.bottom <= place.top || place.right <= place.left) return 0;
  ChannelService& channels = *request.channelService;
  const bool transparent = (frame.controlFlags & kGifControlTransparent) != 0;
  Channel* mask = request.transparencyChannel;
  if (mask == nullptr && transparent) {
    // A frame with a transparent colour but no mask yet: wholly opaque within the frame.
    if (int32_t e = channels.NewChannel(document.height, document.width, 8, &mask)) return e;
    if (int32_t e = channels.FillChannel(mask, 255)) {
      channels.DisposeChannel(mask);
      return e;
    }
    request.transparencyChannel = mask;
  }
  std::vector<Channel*> grown(size_t(document.channelCount) + 1, nullptr);
  int32_t status = 0;
  for (int16_t c = 0; status == 0 && c < document.channelCount; ++c) {
    const int32_t fill = transparent && c == 0 && document.mode == kModeIndexed ? frame.transparentIndex : 0;
    status = Grown(channels, document.channels[c].channel, source, place, screenWidth, screenHeight, fill,
                   &grown[size_t(c)]);
  }
  if (status == 0 && mask != nullptr)
    status = Grown(channels, mask, source, place, screenWidth, screenHeight, 0, &grown.back());
  if (status != 0) {
    for (Channel* channel : grown)
      if (channel != nullptr) channels.DisposeChannel(channel);
    return status;
  }
  for (int16_t c = 0; c < document.channelCount; ++c) {
    channels.DisposeChannel(document.channels[c].channel);
    document.channels[c].channel = grown[size_t(c)];
  }
  if (mask != nullptr) {
    channels.DisposeChannel(mask);
    request.transparencyChannel = grown.back();
  }
  document.width = screenWidth;
  document.height = screenHeight;
  document.bounds = {0, 0, screenHeight, screenWidth};
  request.verticalOffset = request.horizontalOffset = 0;
  return 0;
}

}  // namespace lm::rasterport
