// Paint objects: drawing objects of kind 55 whose content is an image
// document the object owns; their transparency masks; and the formats that
// modules register for proxy images (kept as records: this host holds every
// image in memory; its proxy objects are in image_proxies.cpp).
#include <cstring>
#include <unordered_set>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/images.h"
#include "sdk/services/color_calibration_suite.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suite_broker.h"

namespace lm::host {
namespace {

bool IsPaint(ObjectRef object) {
  const DrawingObject* found = CurrentHost().documents().FindObject(object);
  return found != nullptr && found->kind() == kObjectPaint;
}

int32_t NewPaintObject(const FixedRect* bounds, ObjectRef* out) {
  if (out == nullptr) return kResultRefused;
  *out = kNoObject;
  Host& host = CurrentHost();
  const ObjectRef object = host.procs().NewObject();
  if (object == kNoObject) return kResultRefused;
  if (host.procs().MakeObjectOfKind(kObjectPaint, object) != kResultOk) {
    host.procs().DisposeObject(object);
    return kResultRefused;
  }
  DrawingObject& made = *host.documents().FindObject(object);
  if (bounds != nullptr) made.header.frame = made.header.bounds = *bounds;
  if (host.services().page->PlaceObjectAt(nullptr, object) != kResultOk) {
    host.procs().DisposeObject(object);
    return kResultRefused;
  }
  *out = object;
  return kResultOk;
}

int32_t SetObjectImage(ObjectRef object, ImageDoc* image) {
  if (!IsPaint(object) || CurrentImages().FindImage(image) == nullptr) return kResultRefused;
  CurrentImages().SetPaintImage(object, image);
  return kResultOk;
}

int32_t NewPaintObjectFromImage(ObjectRef* out, const FixedRect* bounds, ImageDoc* image) {
  if (out == nullptr) return kResultRefused;
  *out = kNoObject;
  if (CurrentImages().FindImage(image) == nullptr) return kResultRefused;
  ObjectRef object = kNoObject;
  if (const int32_t status = NewPaintObject(bounds, &object)) return status;
  CurrentImages().SetPaintImage(object, image);
  *out = object;
  return kResultOk;
}

int32_t IsPaintObject(ObjectRef object, int32_t* isPaint) {
  if (isPaint == nullptr) return kResultRefused;
  *isPaint = IsPaint(object) ? 1 : 0;
  return kResultOk;
}

int32_t GetObjectImage(ObjectRef object, ImageDoc** image) {
  if (image == nullptr) return kResultRefused;
  *image = IsPaint(object) ? CurrentImages().PaintImage(object) : nullptr;
  return *image != nullptr ? kResultOk : kResultRefused;
}

int32_t GetImageInfo(ObjectRef object, const ImageDoc** info) {
  if (info == nullptr) return kResultRefused;
  ImageDoc* image = nullptr;
  const int32_t status = GetObjectImage(object, &image);
  *info = image;
  return status;
}

int32_t SetTransparencyMask(ObjectRef object, ImageDoc* mask, int32_t) {
  if (CurrentHost().documents().FindObject(object) == nullptr) return kResultRefused;
  const Images::Document* found = CurrentImages().FindImage(mask);
  if (found == nullptr || mask->mode != kModeGray) return kResultRefused;
  CurrentImages().SetObjectMask(object, mask);
  return kResultOk;
}

int32_t GetTransparencyMask(ObjectRef object, ImageDoc** mask) {
  if (mask == nullptr) return kResultRefused;
  *mask = CurrentImages().ObjectMask(object);
  return *mask != nullptr ? kResultOk : kResultRefused;
}

int32_t SetOpacity(ObjectRef object, int32_t opacity) {
  if (!IsPaint(object) || opacity < 0 || opacity > 255) return kResultRefused;
  Images::PaintBlend blend = CurrentImages().PaintBlendOf(object);
  blend.opacity = opacity;
  CurrentImages().SetPaintBlend(object, blend);
  return kResultOk;
}

int32_t GetOpacity(ObjectRef object, int32_t* opacity) {
  if (opacity == nullptr || !IsPaint(object)) return kResultRefused;
  *opacity = CurrentImages().PaintBlendOf(object).opacity;
  return kResultOk;
}

int32_t SetBlendMode(ObjectRef object, int32_t mode) {
  if (!IsPaint(object) || !IsPaintBlendMode(mode)) return kResultRefused;
  Images::PaintBlend blend = CurrentImages().PaintBlendOf(object);
  blend.mode = mode;
  CurrentImages().SetPaintBlend(object, blend);
  return kResultOk;
}

int32_t GetBlendMode(ObjectRef object, int32_t* mode) {
  if (mode == nullptr || !IsPaint(object)) return kResultRefused;
  *mode = CurrentImages().PaintBlendOf(object).mode;
  return kResultOk;
}

int32_t GetProxyHandler(void** handler) {
  if (handler != nullptr) *handler = nullptr;
  return kResultRefused;
}
int32_t NewProxyImage(void*, uint32_t, uint32_t, uint32_t, int32_t, int32_t, uint32_t, int32_t, Fixed, uint32_t*) {
  return kResultRefused;
}
int32_t ConvertToProxyImage(void*, ImageDoc*, ImageDoc** proxy) {
  if (proxy != nullptr) *proxy = nullptr;
  return kResultRefused;
}
int32_t AttachProxy(void*, ObjectRef, uint32_t) { return kResultRefused; }

int32_t RegisterProxyFormat(const ProxyFormatRecord* record) {
  if (record == nullptr) return kResultRefused;
  CurrentImages().AddProxyFormat(*record);
  return kResultOk;
}

PaintObjectSuite gPaintObjects{&NewPaintObject, &NewPaintObjectFromImage, &IsPaintObject,
                               &GetImageInfo,   &SetObjectImage,          &GetObjectImage};
// The proxy objects' own members come from image_proxies.cpp.
PaintProxySuite gPaintProxy{
    &GetProxyHandler, &NewProxyImage, &RegisterProxyFormat, &ConvertToProxyImage, &AttachProxy, nullptr, nullptr,
    nullptr,          nullptr};
ObjectTransparencySuite gTransparency{&SetTransparencyMask, &GetTransparencyMask, &SetOpacity,
                                      &GetOpacity,          &SetBlendMode,        &GetBlendMode};
int32_t IsCalibrationOn() { return 0; }
ColorCalibrationSuite gCalibration{&IsCalibrationOn};

template <typename Suite>
void Publish(Host& host, const char* name, Suite& suite) {
  host.broker().PublishHostSuite(name, 1, &suite, sizeof(Suite) / sizeof(SuiteProc));
}

}  // namespace

void PublishPaintSuites(Host& host) {
  FillProxyOperations(gPaintProxy);
  Publish(host, kPaintObjectSuiteName, gPaintObjects);
  Publish(host, kPaintProxySuiteName, gPaintProxy);
  Publish(host, kObjectTransparencySuiteName, gTransparency);
  Publish(host, kColorCalibrationSuiteName, gCalibration);
}

void Images::SetPaintImage(ObjectRef object, ImageDoc* image) {
  auto found = paintImages_.find(object);
  if (found != paintImages_.end() && found->second != image) DisposeImage(found->second);
  paintImages_[object] = image;
}

ImageDoc* Images::PaintImage(ObjectRef object) const {
  auto found = paintImages_.find(object);
  return found != paintImages_.end() && FindImage(found->second) ? found->second : nullptr;
}

void Images::SetObjectMask(ObjectRef object, ImageDoc* mask) {
  auto found = objectMasks_.find(object);
  if (found != objectMasks_.end() && found->second != mask) DisposeImage(found->second);
  objectMasks_[object] = mask;
}

ImageDoc* Images::ObjectMask(ObjectRef object) const {
  auto found = objectMasks_.find(object);
  return found != objectMasks_.end() && FindImage(found->second) ? found->second : nullptr;
}

void Images::ForgetObjects(const std::vector<ObjectRef>& objects) {
  std::vector<ImageDoc*> released;
  for (ObjectRef object : objects) {
    for (auto* table : {&paintImages_, &objectMasks_}) {
      if (auto found = table->find(object); found != table->end()) {
        released.push_back(found->second);
        table->erase(found);
      }
    }
    paintBlends_.erase(object);
  }
  if (released.empty()) return;
  // One pass over what stays shown, not one per released image.
  std::unordered_set<const ImageDoc*> shown;
  for (const auto* table : {&paintImages_, &objectMasks_}) {
    for (const auto& [object, image] : *table) shown.insert(image);
  }
  for (ImageDoc* image : released) {
    if (!shown.contains(image)) DisposeImage(image);  // disposing twice is a no-op
  }
}

void Images::SetPaintBlend(ObjectRef object, PaintBlend blend) {
  if (blend == PaintBlend{}) {
    paintBlends_.erase(object);
  } else {
    paintBlends_[object] = blend;
  }
}

Images::PaintBlend Images::PaintBlendOf(ObjectRef object) const {
  auto found = paintBlends_.find(object);
  return found != paintBlends_.end() ? found->second : PaintBlend{};
}

}  // namespace lm::host
