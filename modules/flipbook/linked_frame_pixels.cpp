#include "linked_frame_pixels.h"

#include <memory>
#include <vector>

#include "flipbook_ids.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/paint_suites.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

std::vector<ObjectRef> FrameChain(ObjectRef object) {
  std::vector<ObjectRef> frames;
  for (ObjectRef next = Host().GetLinkedObject(object, kFieldLink); next != kNoObject;
       next = Host().GetLinkedObject(next, kFieldLink))
    if (uint32_t(Host().GetObjectField(next, kFieldOwner)) == kAnimatedGifOwner) frames.push_back(next);
  return frames;
}

struct LinkedFrames {
  std::vector<ObjectRef> frames;
  HeldSuite<PaintObjectSuite> paint{kPaintObjectSuiteName, 1};
  HeldSuite<ObjectTransparencySuite> transparency{kObjectTransparencySuiteName, 1};
};

int32_t ColourPlanes(int16_t mode) {
  switch (mode) {
    case kModeGray:
    case kModeIndexed:
    case kModeDuotone: return 1;
    case kModeRGB:
    case kModeLab: return 3;
    case kModeCMYK: return 4;
    default: return 0;
  }
}

// The coverage of each pixel: the object's mask when it has one of the
// image's size, else the image's transparency channel, else full; then
// the object's opacity over it.
bool ReadCoverage(const LinkedFrames& linked, ObjectRef frame, const ImageDoc& image, int32_t planes,
                  std::vector<uint8_t>* alpha) {
  ChannelService& channels = *Services().channel;
  const Rect32 all{0, 0, image.height, image.width};
  const Channel* cover = nullptr;
  ImageDoc* mask = nullptr;
  if (linked.transparency && linked.transparency->GetTransparencyMask(frame, &mask) == 0 && mask != nullptr &&
      mask->width == image.width && mask->height == image.height && mask->channelCount > 0)
    cover = mask->channels[0].channel;
  else if (image.lastIsTransparency != 0 && image.channelCount > planes)
    cover = image.channels[planes].channel;
  alpha->assign(size_t(image.width) * size_t(image.height), 255);
  if (cover != nullptr && channels.ReadChannelRect(cover, &all, alpha->data(), image.width, 1) != 0) return false;
  int32_t opacity = 255;
  if (linked.transparency && linked.transparency->GetOpacity(frame, &opacity) == 0 && opacity < 255)
    for (uint8_t& a : *alpha) a = uint8_t((a * opacity + 127) / 255);
  return true;
}

bool ReadFrame(const LinkedFrames& linked, ObjectRef frame, FramePixels* out) {
  ImageDoc* image = nullptr;
  if (!linked.paint || linked.paint->GetObjectImage(frame, &image) != 0 || image == nullptr) return false;
  const int32_t planes = ColourPlanes(image->mode);
  if (planes == 0 || image->width <= 0 || image->height <= 0 || image->channelCount < planes ||
      uint64_t(image->width) * uint64_t(image->height) > kLargestCanvas)
    return false;
  const size_t plane = size_t(image->width) * size_t(image->height);
  const Rect32 all{0, 0, image->height, image->width};
  std::vector<uint8_t> source(plane * size_t(planes)), rgb(plane * 3), alpha;
  for (int32_t c = 0; c < planes; ++c)
    if (Services().channel->ReadChannelRect(image->channels[c].channel, &all, source.data() + size_t(c) * plane,
                                            image->width, 1) != 0)
      return false;
  PixelMap from{1, all, image->mode, image->width, 1, int32_t(plane), source.data(), {}};
  PixelMap to{1, all, kModeRGB, image->width * 3, 3, 1, rgb.data(), {}};
  if (Host().ConvertPixelsToRGB(&from, &to, image->colorTable, nullptr) != 0 ||
      !ReadCoverage(linked, frame, *image, planes, &alpha))
    return false;
  out->width = image->width, out->height = image->height;
  out->rgba.resize(plane * 4);
  for (size_t i = 0; i < plane; ++i) {
    out->rgba[i * 4] = rgb[i * 3], out->rgba[i * 4 + 1] = rgb[i * 3 + 1], out->rgba[i * 4 + 2] = rgb[i * 3 + 2];
    out->rgba[i * 4 + 3] = alpha[i];
  }
  return true;
}

}  // namespace

uint32_t CountLinkedFrames(ObjectRef object) { return uint32_t(FrameChain(object).size()); }

FrameSource LinkedFramePixels(ObjectRef object) {
  auto linked = std::make_shared<LinkedFrames>();
  linked->frames = FrameChain(object);
  return [linked](uint32_t frame, FramePixels* out) {
    return frame >= 1 && frame <= linked->frames.size() && ReadFrame(*linked, linked->frames[frame - 1], out);
  };
}

}  // namespace lm::flipbook
