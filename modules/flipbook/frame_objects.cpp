#include "frame_objects.h"

#include <vector>

#include "flipbook_ids.h"
#include "sdk/animated_gif_data.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/gif_image_suite.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

// An image of the picture's colours, or of its alpha.
int32_t NewImage(const FramePicture& picture, bool alpha, ImageDoc** out) {
  ImageDocService& images = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  const int16_t mode = alpha ? kModeGray : kModeRGB;
  if (int32_t e = images.NewImageDoc(mode, int32_t(picture.height), int32_t(picture.width), out)) return e;
  const Rect32 all{0, 0, int32_t(picture.height), int32_t(picture.width)};
  for (int16_t c = 0; c < (alpha ? 1 : 3); ++c) {
    Channel* channel = nullptr;
    int32_t e = images.GetImageChannel(*out, c, &channel);
    if (e == 0)
      e = channels.WriteChannelRect(channel, &all, picture.rgba.data() + (alpha ? 3 : c), int32_t(picture.width) * 4,
                                    4);
    if (e != 0) {
      images.DisposeImageDoc(*out);
      *out = nullptr;
      return e;
    }
  }
  return 0;
}

bool HasTransparency(const FramePicture& picture) {
  for (size_t i = 3; i < picture.rgba.size(); i += 4)
    if (picture.rgba[i] != 255) return true;
  return false;
}

// The last object of the chain that starts after `object`.
ObjectRef ChainEnd(ObjectRef object) {
  ObjectRef end = object;
  for (ObjectRef next; (next = Host().GetLinkedObject(end, kFieldLink)) != kNoObject;) end = next;
  return end;
}

}  // namespace

int32_t NewFramePaintObject(const FramePicture& picture, const FixedRect& bounds, ObjectRef* out) {
  *out = kNoObject;
  HeldSuite<PaintObjectSuite> paint(kPaintObjectSuiteName, 1);
  HeldSuite<ObjectTransparencySuite> transparency(kObjectTransparencySuiteName, 1);
  if (!paint || Services().imageDoc == nullptr || Services().channel == nullptr) return kResultRefused;
  ImageDoc* image = nullptr;
  if (int32_t e = NewImage(picture, false, &image)) return e;
  if (int32_t e = paint->NewPaintObjectFromImage(out, &bounds, image)) {
    Services().imageDoc->DisposeImageDoc(image);
    return e;
  }
  if (!HasTransparency(picture) || !transparency) return 0;
  ImageDoc* mask = nullptr;
  int32_t e = NewImage(picture, true, &mask);
  if (e == 0 && (e = transparency->SetTransparencyMask(*out, mask, 0)) != 0) Services().imageDoc->DisposeImageDoc(mask);
  if (e != 0) {
    Host().DisposeObject(*out);
    *out = kNoObject;
  }
  return e;
}

int32_t LinkFrameObjects(ObjectRef object, const char* path, uint32_t frames) {
  PageService* pages = Services().page;
  FixedRect place{};
  if (pages == nullptr || Host().GetObjectFrame(object, &place) != 0) return kResultRefused;
  if (frames > kMostLinkedFrames) return kResultOutOfMemory;
  HeldSuite<GifImageSuite> gif(kGifImageSuiteName, kGifImageSuiteVersion);
  if (!gif) return kResultRefused;
  const GifFrameOptions options{kGifFrameDrawingObject, 1, frames, 4};
  GifImage* image = nullptr;
  int32_t status = gif->GetFrameImage(path, &options, &image);
  if (status == 0 && gif->CountFrames(image) != frames) status = kDamagedGif;
  ObjectRef end = ChainEnd(object);
  for (uint32_t i = 1; status == 0 && i <= frames; ++i) {
    GifFrameInfo info{};
    if ((status = gif->GetFrameInfo(image, i, &info)) != 0) break;
    const auto frame = ObjectRef(reinterpret_cast<intptr_t>(info.frameData));
    // One point a pixel, where the frame lies on the object, off the layer:
    // the frame is reached through the object only.
    const FixedRect bounds{place.top + IntToFixed(info.top), place.left + IntToFixed(info.left),
                           place.top + IntToFixed(info.top + info.height),
                           place.left + IntToFixed(info.left + info.width)};
    ObjectPosition position{};
    if (Host().SetObjectFrame(frame, &bounds) != 0 || pages->GetObjectPosition(frame, &position) != 0 ||
        pages->RemoveObjectAt(&position) != 0 ||
        Host().SetObjectField(frame, int32_t(kAnimatedGifOwner), kFieldOwner) != 0 ||
        Host().SetLinkedObject(end, frame, kFieldLink) != 0) {
      status = kResultRefused;
      break;
    }
    gif->DetachFrameData(image, i);
    end = frame;
  }
  // Frames not yet linked go with the image when linking failed.
  if (image != nullptr) gif->DisposeGifImage(image, status != 0 ? 1 : 0);
  if (status != 0) DisposeFrameObjects(object);
  return status;
}

ObjectRef LinkedFrameObject(ObjectRef object, uint32_t frame) {
  if (frame == 0) return kNoObject;
  uint32_t seen = 0;
  for (ObjectRef next = Host().GetLinkedObject(object, kFieldLink); next != kNoObject;
       next = Host().GetLinkedObject(next, kFieldLink))
    if (uint32_t(Host().GetObjectField(next, kFieldOwner)) == kAnimatedGifOwner && ++seen == frame) return next;
  return kNoObject;
}

void DisposeFrameObjects(ObjectRef object) {
  // Untagged objects of the chain are someone else's: they stay, in order.
  std::vector<ObjectRef> chain, kept;
  for (ObjectRef next = Host().GetLinkedObject(object, kFieldLink); next != kNoObject;
       next = Host().GetLinkedObject(next, kFieldLink))
    chain.push_back(next);
  for (ObjectRef o : chain) {
    Host().SetObjectField(o, kNoObject, kFieldLink);
    if (uint32_t(Host().GetObjectField(o, kFieldOwner)) == kAnimatedGifOwner)
      Host().DisposeObject(o);
    else
      kept.push_back(o);
  }
  ObjectRef end = object;
  Host().SetObjectField(object, kNoObject, kFieldLink);
  for (ObjectRef o : kept) {
    Host().SetObjectField(end, o, kFieldLink);
    end = o;
  }
}

}  // namespace lm::flipbook
