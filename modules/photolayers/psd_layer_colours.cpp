// Colour passes over the layers read: Lab layers with a transparency
// become RGB ones (the host keeps such colours matted over white and draws
// them by un-matting RGB, which a Lab matte would not undo), and colours
// are matted over white.
#include <new>
#include <vector>

#include "mattekit/matte.h"
#include "psd_layers.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_mode_service.h"
#include "shell/module_globals.h"

namespace lm::photolayers {

int16_t ConvertClearLabLayersToRgb(PsdLayerSet& layers) {
  ChannelService& channels = *Services().channel;
  ImageModeService* modes = Services().imageMode;
  for (PsdLayerRecord& record : layers.records) {
    if (record.image == nullptr || record.image->mode != kModeLab ||
        (record.image->imageFlags & kImageHasTransparency) == 0)
      continue;
    if (modes == nullptr || modes->ConvertPixels == nullptr) return -1;
    ImageDoc& image = *record.image;
    const Rect32 all{0, 0, image.height, image.width};
    const size_t plane = size_t(image.width) * size_t(image.height);
    std::vector<uint8_t> pixels;
    try {
      pixels.resize(plane * 3);
    } catch (const std::bad_alloc&) {
      return -108;
    }
    // The three colour planes one after the other, converted where they lie.
    for (int16_t c = 0; c < 3; ++c) {
      if (int32_t e =
              channels.ReadChannelRect(image.channels[c].channel, &all, pixels.data() + c * plane, image.width, 1))
        return int16_t(e);
    }
    const int32_t step = int32_t(plane);
    if (int32_t e = modes->ConvertPixels(image.height, image.width, pixels.data(), image.width, 1, step, pixels.data(),
                                         image.width, 1, step))
      return int16_t(e);
    for (int16_t c = 0; c < 3; ++c) {
      if (int32_t e =
              channels.WriteChannelRect(image.channels[c].channel, &all, pixels.data() + c * plane, image.width, 1))
        return int16_t(e);
    }
    image.mode = kModeRGB;
  }
  return 0;
}

int16_t MatteLayersOverWhite(PsdLayerSet& layers) {
  ChannelService& channels = *Services().channel;
  for (PsdLayerRecord& record : layers.records) {
    if (record.skip != 0 || record.image == nullptr) continue;
    ImageDoc& image = *record.image;
    const int16_t colours = Host().GetModeChannelCount(image.mode);
    if (image.channelCount <= colours) continue;
    const Rect32 all{0, 0, image.height, image.width};
    std::vector<uint8_t> alpha, plane;
    try {
      alpha.resize(size_t(image.width) * size_t(image.height));
      plane.resize(alpha.size());
    } catch (const std::bad_alloc&) {
      return -108;
    }
    if (int32_t e = channels.ReadChannelRect(image.channels[colours].channel, &all, alpha.data(), image.width, 1))
      return int16_t(e);
    for (int16_t c = 0; c < image.channelCount; ++c) {
      if (c == colours) continue;
      Channel* channel = image.channels[c].channel;
      if (int32_t e = channels.ReadChannelRect(channel, &all, plane.data(), image.width, 1)) return int16_t(e);
      mattekit::MatteInterleaved(image.height, image.width, 1, plane.data(), image.width, alpha.data(), image.width,
                                 plane.data(), image.width);
      if (int32_t e = channels.WriteChannelRect(channel, &all, plane.data(), image.width, 1)) return int16_t(e);
    }
  }
  return 0;
}

}  // namespace lm::photolayers
