// Host operations over the drawing: a page rendered into pixel maps, the
// quality of the drawing in progress, and single objects drawn through the
// current port.
#include <cmath>
#include <memory>
#include <new>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/render.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

PixelPlanes Planes(const PixelMap& map) {
  return {map.imageMode,     map.bounds.top,   map.bounds.left,
          map.bounds.bottom, map.bounds.right, static_cast<uint8_t*>(map.baseAddr),
          map.rowBytes,      map.colBytes,     map.planeBytes};
}

bool UsableMap(const PixelMap* map, int32_t mode) {
  return map != nullptr && map->imageMode == mode && map->baseAddr != nullptr && map->bounds.bottom > map->bounds.top &&
         map->bounds.right > map->bounds.left;
}

int32_t RenderToPixelMap(PageRef pageRef, PixelMap* image, PixelMap* mask, int32_t antialias, Fixed scale) {
  const Page* page = CurrentHost().documents().FindPage(pageRef);
  if (page == nullptr || !UsableMap(image, kModeRGB) || scale <= 0) return -50;
  if (mask != nullptr && !UsableMap(mask, kModeGray)) return -50;
  const double s = FixedToDouble(scale);
  const PixelPlanes planes = Planes(*image);
  // The map's first pixel is the page's top left; its size sets the area.
  const FixedRect area{page->rect.top, page->rect.left, page->rect.top + DoubleToFixed(planes.height() / s),
                       page->rect.left + DoubleToFixed(planes.width() / s)};
  std::unique_ptr<RasterTarget> raster;
  try {
    raster = std::make_unique<RasterTarget>(area, 72 * s);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  raster->SetAntialias(antialias != 0);
  Drawing& drawing = CurrentDrawing();
  HostGlobals& globals = CurrentHost().globals();
  const uint32_t savedFlags = globals.renderFlags;
  if (antialias) globals.renderFlags |= 0x1;
  const DrawDestination saved =
      RedirectDrawing(drawing, raster.get(), nullptr, nullptr, static_cast<int32_t>(std::lround(72 * s)));
  const int32_t result = drawing.DrawPage(pageRef, &area);
  RestoreDestination(drawing, saved);
  globals.renderFlags = savedFlags;
  if (result != 0) return result;
  ComposeRaster(*raster, planes, false);
  if (mask != nullptr) ComposeRaster(*raster, Planes(*mask), true);
  return 0;
}

int32_t IsDraftDrawing() { return CurrentDrawing().quality().draft ? 1 : 0; }
int32_t IsHighQualityDrawing() { return CurrentDrawing().quality().highQuality ? 1 : 0; }
int32_t GetOutputMode() { return CurrentDrawing().quality().outputMode; }
int32_t IsSimpleOutput() { return CurrentDrawing().quality().outputMode == kOutputPrint ? 1 : 0; }

int32_t DrawObjectInPort(int32_t, ObjectRef object) { return CurrentDrawing().DrawObject(object); }

int32_t DrawObjectInRect(ObjectRef ref, const FixedRect* rect) {
  const DrawingObject* object = CurrentHost().documents().FindObject(ref);
  if (object == nullptr || rect == nullptr) return -1;
  const FixedRect& b = object->header.bounds;
  const double width = FixedToDouble(b.right - b.left), height = FixedToDouble(b.bottom - b.top);
  if (width <= 0 || height <= 0) return -1;
  // Bounds onto the rectangle: scale about the bounds' corner, then move.
  Matrix place = kIdentityMatrix;
  place.m[0] = FixedToDouble(rect->right - rect->left) / width;
  place.m[4] = FixedToDouble(rect->bottom - rect->top) / height;
  place.m[6] = FixedToDouble(rect->left) - FixedToDouble(b.left) * place.m[0];
  place.m[7] = FixedToDouble(rect->top) - FixedToDouble(b.top) * place.m[4];
  DrawPortProcs& port = CurrentDrawing().port();
  port.PushPortMatrix(&place);
  const int32_t result = CurrentDrawing().DrawObject(ref);
  port.PopPortMatrix();
  return result;
}

int32_t DrawPictureInRect(const ImageDoc* image, const FixedRect* rect) {
  if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top) return -1;
  return CurrentDrawing().DrawImageInFrame(image, *rect, nullptr, 255) == 0 ? 0 : -1;
}

Fixed PixelsToDocumentUnits(int32_t pixels) { return IntToFixed(pixels); }
// The inverse, truncated: a view pixel is a document point.
int32_t DocumentUnitsToPixels(Fixed units) { return units >> 16; }

}  // namespace

void InstallRenderProcs(HostProcs& procs) {
  procs.RenderToPixelMap = &RenderToPixelMap;
  procs.IsDraftDrawing = &IsDraftDrawing;
  procs.IsHighQualityDrawing = &IsHighQualityDrawing;
  procs.GetOutputMode = &GetOutputMode;
  procs.IsSimpleOutput = &IsSimpleOutput;
  procs.DrawObjectInPort = &DrawObjectInPort;
  procs.DrawObjectInRect = &DrawObjectInRect;
  procs.DrawPictureInRect = &DrawPictureInRect;
  procs.PixelsToDocumentUnits = &PixelsToDocumentUnits;
  procs.DocumentUnitsToPixels = &DocumentUnitsToPixels;
  InstallDcProcs(procs);
  InstallOffscreenDrawingProcs(procs);
  InstallWrapMaskProcs(procs);
  InstallRenderImageProcs(procs);
}

}  // namespace lm::host
