// File > Place... of a GIF: every frame comes as the host's picture of it,
// read through the raster module's GIF suite, and is placed where the GIF
// shows it, the GIF's screen in the middle of the page (a pixel a point),
// every frame selected. (The raster module's own place request reads only
// the raster rows it places, not GIF files.)
#include <optional>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/ui.h"
#include "platform/status_words.h"
#include "sdk/fixed.h"
#include "sdk/services/gif_image_suite.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

// The suite for the time of one placing.
class HeldGifSuite {
 public:
  explicit HeldGifSuite(Host& host) : host_(host) {
    void* table = nullptr;
    if (host.broker().Acquire(kGifImageSuiteName, kGifImageSuiteVersion, &table) == 0)
      suite_ = static_cast<GifImageSuite*>(table);
  }
  ~HeldGifSuite() {
    if (suite_ != nullptr) host_.broker().Release(kGifImageSuiteName, kGifImageSuiteVersion);
  }
  GifImageSuite* operator->() const { return suite_; }
  explicit operator bool() const { return suite_ != nullptr; }

 private:
  Host& host_;
  GifImageSuite* suite_ = nullptr;
};

// A frame's picture made an object on the current layer at the frame's
// place; kNoObject when it makes no object.
ObjectRef PlaceFramePicture(Host& host, const GifFrameInfo& frame, Fixed top, Fixed left) {
  HostProcs& procs = host.procs();
  MemBlock picture = procs.GetCapturedDrawing(static_cast<DrawingCapture>(frame.frameData));
  if (picture == nullptr) return kNoObject;
  const ObjectRef object = procs.UnflattenObject(picture, nullptr);
  procs.FreeMemBlock(picture);
  Documents& documents = host.documents();
  Layer* layer = documents.TargetLayer();
  if (object == kNoObject || layer == nullptr || documents.Place(object, layer->ref, INT32_MAX) != kResultOk) {
    if (object != kNoObject) documents.Dispose(object);
    return kNoObject;
  }
  FixedRect bounds{};
  procs.GetObjectFrame(object, &bounds);
  procs.OffsetObject(object, left + IntToFixed(frame.left) - bounds.left, top + IntToFixed(frame.top) - bounds.top);
  return object;
}

}  // namespace

std::optional<std::string> PlaceGifFrames(Host& host, const std::string& path, const FixedRect& page) {
  HeldGifSuite gifs(host);
  uint32_t count = 0;
  if (!gifs || gifs->IsGifFile(path.c_str()) == 0 || gifs->ReadGif(path.c_str(), &count) != kGifOk || count == 0)
    return std::nullopt;
  // Every frame with its transparency as a mask, each a picture.
  const GifFrameOptions options{kGifFrameCapturedDrawing, 0, 0, 4};
  GifImage* image = nullptr;
  const int32_t status = gifs->GetFrameImage(path.c_str(), &options, &image);
  if (status != kGifOk || image == nullptr)
    return "the frames of \"" + path + "\" could not be read: " + platform::StatusPhrase(status, false);
  const Fixed width = IntToFixed(gifs->GetWidth(image)), height = IntToFixed(gifs->GetHeight(image));
  const Fixed top = page.top + (page.bottom - page.top - height) / 2;
  const Fixed left = page.left + (page.right - page.left - width) / 2;
  std::vector<ObjectRef> placed;
  std::string problem;
  const uint32_t frames = gifs->CountFrames(image);
  for (uint32_t i = 1; i <= frames && problem.empty(); ++i) {
    GifFrameInfo frame{};
    if (gifs->GetFrameInfo(image, i, &frame) != kGifOk || frame.frameData == nullptr) {
      problem = "frame " + std::to_string(i) + " of \"" + path + "\" has no picture";
      continue;
    }
    // The picture is handed over here, whatever becomes of it.
    gifs->DetachFrameData(image, i);
    const ObjectRef object = PlaceFramePicture(host, frame, top, left);
    if (object == kNoObject) problem = "frame " + std::to_string(i) + " of \"" + path + "\" could not be placed";
    if (object != kNoObject) placed.push_back(object);
  }
  gifs->DisposeGifImage(image, 0);
  Documents& documents = host.documents();
  if (!problem.empty()) {
    // The frames placed before are taken away again: all or nothing.
    for (ObjectRef object : placed) documents.Dispose(object);
    return problem;
  }
  documents.ClearSelection();
  for (ObjectRef object : placed) documents.Select(object);
  return std::string();
}

}  // namespace lm::host
