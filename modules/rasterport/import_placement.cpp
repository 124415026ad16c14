#include "import_placement.h"

#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr Fixed kCascadeStep = 15 << 16;

// Pixels as points at the image's resolution; pixels as points when it has none.
Fixed PixelsToPoints(int32_t pixels, Fixed resolution, bool noResolution) {
  if (noResolution || resolution == 0) return IntToFixed(pixels);
  return Fixed(double(pixels) / (double(resolution) / 65536.0) * 72.0 * 65536.0);
}

void* Acquire(SuiteBroker* broker, const char* name) {
  void* table = nullptr;
  if (broker == nullptr || broker->AcquireSuite(name, 1, &table) != 0) return nullptr;
  return table;
}

void ApplyTransparency(SuiteBroker* broker, ObjectRef object, ImportRequest& request, const ImageDoc& document) {
  auto* transparency = static_cast<ObjectTransparencySuite*>(Acquire(broker, kObjectTransparencySuiteName));
  ImageDocService& images = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  Channel* channel = request.transparencyChannel;
  request.transparencyChannel = nullptr;
  ImageDoc* mask = nullptr;
  if (transparency == nullptr || images.NewImageDoc(kModeGray, document.height, document.width, &mask) != 0) {
    channels.DisposeChannel(channel);
  } else {
    mask->horizontalResolution = document.horizontalResolution;
    mask->verticalResolution = document.verticalResolution;
    channels.DisposeChannel(mask->channels[0].channel);
    mask->channels[0].channel = channel;
    if (transparency->SetTransparencyMask(object, mask, 0) != 0) images.DisposeImageDoc(mask);
  }
  if (transparency != nullptr) broker->ReleaseSuite(kObjectTransparencySuiteName, 1);
}

}  // namespace

int32_t MakeImageObject(ImagePlacement& placement, ObjectRef* out) {
  *out = kNoObject;
  SuiteBroker* broker = nullptr;
  ModuleHostProcs->GetSuiteBroker(&broker);
  auto* paint = static_cast<PaintObjectSuite*>(Acquire(broker, kPaintObjectSuiteName));
  auto* proxy = static_cast<PaintProxySuite*>(Acquire(broker, kPaintProxySuiteName));
  ImageDocService& images = *Services().imageDoc;
  ImageDoc* document = placement.document;
  int32_t status = paint == nullptr ? -1 : 0;
  ObjectRef object = kNoObject;
  if (status == 0) {
    const bool noResolution = document->horizontalResolution == 0 && document->verticalResolution == 0;
    FixedRect bounds{};
    bounds.top = placement.request ? placement.request->verticalOffset : 0;
    bounds.left = placement.request ? placement.request->horizontalOffset : 0;
    bounds.bottom = bounds.top + PixelsToPoints(document->height, document->verticalResolution, noResolution);
    bounds.right = bounds.left + PixelsToPoints(document->width, document->horizontalResolution, noResolution);
    void* handler = nullptr;
    if (placement.asProxy) {
      status = proxy == nullptr ? -1 : proxy->GetProxyHandler(&handler);
      if (status == 0) {
        status = proxy->NewProxyImage(handler, placement.file, placement.fileIndex, placement.fileCount,
                                      document->height, document->width, 0, document->channelCount,
                                      document->verticalResolution, &placement.proxyWord);
      }
      ImageDoc* converted = nullptr;
      if (status == 0) status = proxy->ConvertToProxyImage(handler, document, &converted);
      if (status == 0) {
        images.DisposeImageDoc(document);
        placement.document = document = converted;
      }
    }
    if (status == 0) {
      status = placement.fromImage ? paint->NewPaintObjectFromImage(&object, &bounds, document)
                                   : paint->NewPaintObject(&bounds, &object);
    }
    // The host puts a new paint object on the current layer; it stays there
    // whether or not the caller keeps it on the layer, so that the objects of
    // an acquire are in the document when they are arranged.
    if (status == 0 && !placement.fromImage) status = paint->SetObjectImage(object, document);
    if (status == 0 && placement.fromImage && placement.asProxy) {
      status = proxy->AttachProxy(handler, object, placement.fileType);
    }
  }
  if (status == 0) {
    *out = object;
    ImportRequest* request = placement.request;
    if (request != nullptr && request->transparencyChannel != nullptr) {
      ApplyTransparency(broker, object, *request, *document);
    }
  } else {
    if (object != kNoObject) {
      ModuleHostProcs->DisposeObject(object);
    } else if (document != nullptr) {
      images.DisposeImageDoc(document);
    }
    placement.document = nullptr;
  }
  if (paint != nullptr) broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  if (proxy != nullptr) broker->ReleaseSuite(kPaintProxySuiteName, 1);
  return status;
}

void ArrangePlacedObjects(ObjectList* list) {
  SelectionService& selection = *Services().selection;
  ObjectService& objects = *Services().object;
  PageService& pages = *Services().page;
  const int32_t count = selection.GetListCount(list);
  if (count <= 0) return;
  selection.DeselectAll();
  FixedRect extent{};
  for (int32_t i = 1; i <= count; ++i) {
    FixedRect frame{};
    objects.GetObjectFrameRect(selection.GetListItem(list, i), &frame);
    const Fixed step = kCascadeStep * (i - 1);
    const FixedRect placed{step, step, step + frame.bottom - frame.top, step + frame.right - frame.left};
    if (i == 1) {
      extent = placed;
    } else {
      ModuleHostProcs->UnionFixedRect(&extent, &placed, &extent);
    }
  }
  Rect16 view{};
  FixedRect area{};
  ModuleHostProcs->GetViewRect(&view);
  ModuleHostProcs->ViewRectToDocRect(&view, &area);
  const Fixed top = area.top + ((area.bottom - area.top) - (extent.bottom - extent.top)) / 2;
  const Fixed left = area.left + ((area.right - area.left) - (extent.right - extent.left)) / 2;
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef object = selection.GetListItem(list, i);
    FixedRect frame{};
    objects.GetObjectFrameRect(object, &frame);
    const Fixed step = kCascadeStep * (i - 1);
    ModuleHostProcs->OffsetObject(object, left + step - frame.left, top + step - frame.top);
    ObjectPosition position{};
    if (pages.GetObjectPosition(object, &position) == 0 && pages.FindObjectLayer(0, object, &position) != 0) {
      selection.SelectObject(object, &position.layer, 0, 0);
      Services().document->RefreshObject(object);
    }
  }
  selection.UpdateSelection();
}

}  // namespace lm::rasterport
