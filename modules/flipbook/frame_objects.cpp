#include "frame_objects.h"

#include <utility>
#include <vector>

#include "flipbook_ids.h"
#include "sdk/host_globals.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/services/gif_image_suite.h"
#include "sdk/services/page_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::flipbook {
namespace {

// The last object of the chain that starts after `object`.
ObjectRef ChainEnd(ObjectRef object) {
  ObjectRef end = object;
  for (ObjectRef next; (next = Host().GetLinkedObject(end, kFieldLink)) != kNoObject;) end = next;
  return end;
}

}  // namespace

int32_t TakeFrameObjects(const char* path, uint32_t frames, const FrameObjectTaker& take) {
  if (frames > kMostLinkedFrames) return kResultOutOfMemory;
  HeldSuite<GifImageSuite> gif(kGifImageSuiteName, kGifImageSuiteVersion);
  if (!gif) return kResultRefused;
  const GifFrameOptions options{kGifFrameDrawingObject, 1, frames, 4};
  GifImage* image = nullptr;
  int32_t status = gif->GetFrameImage(path, &options, &image);
  if (status == 0 && gif->CountFrames(image) != frames) status = kDamagedGif;
  for (uint32_t i = 1; status == 0 && i <= frames; ++i) {
    GifFrameInfo info{};
    if ((status = gif->GetFrameInfo(image, i, &info)) != 0) break;
    if ((status = take(i, info, ObjectRef(reinterpret_cast<intptr_t>(info.frameData)))) != 0) break;
    gif->DetachFrameData(image, i);
  }
  // Frames not yet taken go with the image when taking failed.
  if (image != nullptr) gif->DisposeGifImage(image, status != 0 ? 1 : 0);
  return status;
}

int32_t LinkFrameObjects(ObjectRef object, const char* path, uint32_t frames) {
  PageService* pages = Services().page;
  FixedRect place{};
  if (pages == nullptr || Host().GetObjectFrame(object, &place) != 0) return kResultRefused;
  ObjectRef end = ChainEnd(object);
  // The frames are parts of the object, not changes of the page: taking
  // them off the layer is no undo step of its own (undoing the placing
  // takes the object with its frames away; a failure leaves nothing to undo).
  struct Unrecorded {
    int16_t was = std::exchange(ModuleHostGlobals->undoRecordingOff, int16_t(1));
    ~Unrecorded() { ModuleHostGlobals->undoRecordingOff = was; }
  };
  int32_t status = 0;
  {
    const Unrecorded unrecorded;
    status = TakeFrameObjects(path, frames, [&](uint32_t, const GifFrameInfo& info, ObjectRef frame) {
      // One point a pixel, where the frame lies on the object, off the layer:
      // the frame is reached through the object only.
      const FixedRect bounds{place.top + IntToFixed(info.top), place.left + IntToFixed(info.left),
                             place.top + IntToFixed(info.top + info.height),
                             place.left + IntToFixed(info.left + info.width)};
      ObjectPosition position{};
      if (Host().SetObjectFrame(frame, &bounds) != 0 || pages->GetObjectPosition(frame, &position) != 0 ||
          pages->RemoveObjectAt(&position) != 0 ||
          Host().SetObjectField(frame, int32_t(kAnimatedGifOwner), kFieldOwner) != 0 ||
          Host().SetLinkedObject(end, frame, kFieldLink) != 0)
        return kResultRefused;
      end = frame;
      return 0;
    });
  }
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

int32_t CopyFrameObjects(ObjectRef source, ObjectRef copy) {
  // The copy came with the source's link: the chain it shares is replaced by
  // copies of the source's frames, so that each object frees only its own.
  std::vector<ObjectRef> frames;
  for (ObjectRef next = Host().GetLinkedObject(source, kFieldLink); next != kNoObject;
       next = Host().GetLinkedObject(next, kFieldLink))
    if (uint32_t(Host().GetObjectField(next, kFieldOwner)) == kAnimatedGifOwner) frames.push_back(next);
  Host().SetObjectField(copy, kNoObject, kFieldLink);
  ObjectRef end = copy;
  for (ObjectRef frame : frames) {
    const ObjectRef twin = Host().DuplicateObject(frame);
    if (twin == kNoObject) {
      DisposeFrameObjects(copy);
      return kResultOutOfMemory;
    }
    Host().SetObjectField(twin, kNoObject, kFieldLink);
    Host().SetLinkedObject(end, twin, kFieldLink);
    end = twin;
  }
  return 0;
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
