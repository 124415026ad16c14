#include "export_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "export_commands.h"
#include "format_tables.h"
#include "image_errors.h"
#include "rasterport_ids.h"
#include "render_session_holder.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/picture_limit.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/render_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "shell/listed_layers.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kRenderingForExport = 0x40000000;
// Rows are drawn and converted in bands of about this many pixels.
constexpr int64_t kBandPixels = int64_t(1) << 22;
constexpr int32_t kExportResolution = 72;

bool Accepts(int32_t row, int16_t mode) {
  return mode >= 0 && mode < 32 && ((ExportFormatTable[row].modeMask >> mode) & 1);
}

// RGB when the row takes it, else the highest mode below it that the row takes.
int16_t TargetMode(int32_t row) {
  if (Accepts(row, kModeRGB)) return kModeRGB;
  for (int16_t mode = kModeRGB - 1; mode >= kModeBitmap; --mode)
    if (Accepts(row, mode)) return mode;
  return kModeRGB;
}

// The objects an export of `kind` covers: the selection; the objects of the
// layers the list names, in its order; or the visible layers of the page.
std::vector<ObjectRef> ExportableObjects(uint32_t kind, HostHandle32 list) {
  std::vector<ObjectRef> objects;
  PageService& pages = *Services().page;
  const auto take = [&](LayerRef layer) {
    const int32_t count = pages.GetObjectCount(layer);
    for (int32_t i = 1; i <= count; ++i) objects.push_back(pages.GetObjectByIndex(layer, i));
  };
  if (kind == kFileExportSelection) {
    SelectionService& selection = *Services().selection;
    const int32_t count = selection.GetSelectionCount();
    for (int32_t i = 1; i <= count; ++i) objects.push_back(selection.GetSelectedObject(i));
  } else if (kind == kFileExportObjectList) {
    for (LayerRef layer : ListedExportLayers(list)) take(layer);
  } else {
    const PageRef page = pages.GetCurrentPage();
    const int32_t layers = page != kNoRef ? pages.GetLayerCount(page) : 0;
    for (int32_t l = 1; l <= layers; ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      if (pages.GetLayerVisible(page, layer) == 0 || pages.IsLayerRestricted(layer) != 0 ||
          pages.IsLayerSpecial(layer) != 0)
        continue;
      take(layer);
    }
  }
  return objects;
}

// The selection and a list are drawn within their objects' bounds, a page whole.
bool CoversObjectsOnly(uint32_t kind) { return kind == kFileExportSelection || kind == kFileExportObjectList; }

// The image of a paint object, or null for any other object; *mask is the
// object's transparency when it has one of the image's size, else null.
const ImageDoc* PaintImageOf(ObjectRef object, Channel** mask) {
  *mask = nullptr;
  SuiteBroker* broker = nullptr;
  ModuleHostProcs->GetSuiteBroker(&broker);
  void* table = nullptr;
  if (broker == nullptr || broker->AcquireSuite(kPaintObjectSuiteName, 1, &table) != 0) return nullptr;
  auto* paint = static_cast<PaintObjectSuite*>(table);
  int32_t isPaint = 0;
  const ImageDoc* image = nullptr;
  if (paint->IsPaintObject(object, &isPaint) != 0 || isPaint != 1 || paint->GetImageInfo(object, &image) != 0)
    image = nullptr;
  broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  if (image != nullptr && broker->AcquireSuite(kObjectTransparencySuiteName, 1, &table) == 0) {
    ImageDoc* given = nullptr;
    if (static_cast<ObjectTransparencySuite*>(table)->GetTransparencyMask(object, &given) == 0 && given != nullptr &&
        given->width == image->width && given->height == image->height && given->channelCount >= 1)
      *mask = given->channels[0].channel;
    broker->ReleaseSuite(kObjectTransparencySuiteName, 1);
  }
  return image;
}

// A new image of the export's mode, or the size refused.
int32_t NewTarget(int16_t mode, int32_t rows, int32_t columns, Fixed horizontal, Fixed vertical, ImageDoc** out) {
  *out = nullptr;
  if (const std::string problem = lm::PictureSizeProblem(columns, rows); !problem.empty()) {
    SetErrorDetail(problem);
    return kStatusTooLarge;
  }
  ImageDocService& images = *Services().imageDoc;
  if (int32_t e = images.NewImageDoc(mode, rows, columns, out)) return e;
  images.SetHorizontalResolution(*out, horizontal);
  images.SetVerticalResolution(*out, vertical);
  images.SetThirdResolution(*out, horizontal);
  return 0;
}

// Stores `rows` interleaved RGB rows from row `top` into `image` in its mode:
// grey takes the luminance, a bitmap sets the pixels darker than middle grey.
int32_t StoreRgbRows(ImageDoc& image, int32_t top, int32_t rows, const uint8_t* rgb) {
  ChannelService& channels = *Services().channel;
  const int32_t width = image.width;
  const Rect32 rect{top, 0, top + rows, width};
  if (image.mode == kModeRGB) {
    for (int32_t c = 0; c < 3; ++c) {
      if (int32_t e = channels.WriteChannelRect(image.channels[c].channel, &rect, rgb + c, width * 3, 3)) return e;
    }
    return 0;
  }
  const bool bits = image.mode == kModeBitmap;
  const size_t rowBytes = bits ? size_t(width + 7) / 8 : size_t(width);
  std::vector<uint8_t> out(rowBytes * size_t(rows), 0);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = rgb + (size_t(r) * size_t(width) + size_t(x)) * 3;
      const int grey = (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000;
      if (!bits) {
        out[size_t(r) * rowBytes + size_t(x)] = uint8_t(grey);
      } else if (grey < 128) {
        out[size_t(r) * rowBytes + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
      }
    }
  }
  return bits ? channels.WriteBitmapRect(image.channels[0].channel, &rect, out.data(), int32_t(rowBytes), 0)
              : channels.WriteChannelRect(image.channels[0].channel, &rect, out.data(), int32_t(rowBytes), 1);
}

int32_t BandRows(int32_t width) { return int32_t(std::max<int64_t>(1, kBandPixels / std::max(width, 1))); }

// Draws `objects` over white into `rgb` (rows x width, interleaved), the
// band whose top left lies at `origin` points.
int32_t DrawBand(const std::vector<ObjectRef>& objects, FixedPoint origin, Fixed scale, int32_t rows, int32_t width,
                 uint8_t* rgb) {
  const HostProcs& host = *ModuleHostProcs;
  RenderSessionHolder session;
  int32_t status = session.Create(nullptr);
  if (status != 0) return status;
  session.SetOption(1, 3);  // smooth edges, as the page is drawn
  host.SaveDrawingState();
  const RenderRequest request{kRenderRgb, 0, 0, 0, rows, width, rgb, width * 3, 3, 1, {}};
  status = session.Draw(request);
  if (status == 0) {
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    FixedPoint saved{};
    Fixed savedX = 0, savedY = 0;
    port.GetPortOrigin(&saved);
    port.GetPortScale(&savedX, &savedY);
    port.SetPortOrigin(&origin);
    port.SetPortScale(scale, scale);
    for (ObjectRef object : objects) {
      if (status == 0) status = host.DrawObjectInPort(3, object);
    }
    port.SetPortScale(savedX, savedY);
    port.SetPortOrigin(&saved);
    session.End(status);
  }
  host.RestoreDrawingState(0);
  return status;
}

// The resolution a page of pictures is drawn at, and the page's size in
// its pixels: a document of paint objects alone (or groups of them) that
// all share one resolution, as a picture file opened as a document is, is
// drawn at that resolution, so that its canvas keeps its pixels; anything
// else one pixel a point. A picture larger than the picture limit at that
// resolution is drawn at the largest resolution under the limit, and the
// user is told.
struct DrawnSize {
  double resolution = kExportResolution;
  int32_t width = 0, height = 0;
};

bool SharedPictureResolution(ObjectRef object, Fixed* resolution) {
  const HostProcs& host = *ModuleHostProcs;
  if (host.GetObjectKind(object) == kObjectGroup) {
    const int32_t count = host.CountMemberObjects(object);
    for (int32_t i = 0; i < count; ++i) {
      if (!SharedPictureResolution(host.GetMemberObject(object, i), resolution)) return false;
    }
    return count > 0;
  }
  Channel* mask = nullptr;
  const ImageDoc* image = PaintImageOf(object, &mask);
  if (image == nullptr || image->horizontalResolution != image->verticalResolution ||
      image->horizontalResolution <= 0 || (*resolution != 0 && *resolution != image->horizontalResolution))
    return false;
  *resolution = image->horizontalResolution;
  return true;
}

// The resolution and the measures in points it is applied to.
struct DrawnArea {
  double resolution = kExportResolution;
  double width = 0, height = 0;
};

DrawnArea AreaDrawn(const std::vector<ObjectRef>& objects, uint32_t kind, const Rect32& area) {
  const DrawnArea whole{kExportResolution, double(area.right - area.left), double(area.bottom - area.top)};
  Fixed shared = 0;
  for (ObjectRef object : objects) {
    if (!SharedPictureResolution(object, &shared)) return whole;
  }
  const int32_t resolution = int32_t(std::lround(FixedToDouble(shared)));
  FixedRect page{};
  const PageRef current = Services().page->GetCurrentPage();
  if (CoversObjectsOnly(kind) || resolution == kExportResolution || resolution <= 0 || current == kNoRef ||
      Services().page->GetPageRect(current, &page) != 0)
    return whole;
  return {double(resolution), FixedToDouble(page.right - page.left), FixedToDouble(page.bottom - page.top)};
}

DrawnSize SizeDrawn(const std::vector<ObjectRef>& objects, uint32_t kind, const Rect32& area) {
  const DrawnArea drawn = AreaDrawn(objects, kind, area);
  const auto measures = [&drawn](double resolution) {
    const double scale = resolution / double(kExportResolution);
    return DrawnSize{resolution, int32_t(std::lround(drawn.width * scale)), int32_t(std::lround(drawn.height * scale))};
  };
  const double within = lm::ResolutionWithinLimit(drawn.resolution, lm::kMostPicturePixels, [&](double resolution) {
    const DrawnSize size = measures(resolution);
    return int64_t(size.width) * size.height;
  });
  if (within != drawn.resolution) {
    char text[160];
    std::snprintf(text, sizeof text, "the picture at %g dpi is more than %lld pixels: drawn at %g dpi",
                  drawn.resolution, static_cast<long long>(lm::kMostPicturePixels), within);
    Host().ShowAlert(text, ToolString().FromResource(kStrOk), "", "");
  }
  return measures(within);
}

// The objects drawn over white into a new image of `area` (whole points) at
// `drawn`'s resolution.
int32_t RenderObjects(const std::vector<ObjectRef>& objects, const Rect32& area, const DrawnSize& drawn, int16_t mode,
                      ImageDoc** out) {
  const int32_t width = drawn.width, height = drawn.height;
  if (width <= 0 || height <= 0) return kStatusBadImage;
  ImageDoc* image = nullptr;
  if (int32_t e =
          NewTarget(mode, height, width, DoubleToFixed(drawn.resolution), DoubleToFixed(drawn.resolution), &image))
    return e;
  const double scale = drawn.resolution / double(kExportResolution);
  const int32_t band = std::min(height, BandRows(width));
  std::vector<uint8_t> rgb;
  int32_t status = 0;
  try {
    rgb.resize(size_t(band) * size_t(width) * 3);
  } catch (const std::bad_alloc&) {
    status = kStatusNoMemory;
  }
  ExportRenderingScope rendering;
  for (int32_t top = 0; status == 0 && top < height; top += band) {
    const int32_t rows = std::min(band, height - top);
    std::fill(rgb.begin(), rgb.end(), uint8_t(255));  // the paper
    const FixedPoint origin{IntToFixed(area.top) + DoubleToFixed(top / scale), IntToFixed(area.left)};
    status = DrawBand(objects, origin, DoubleToFixed(scale), rows, width, rgb.data());
    if (status == 0) status = StoreRgbRows(*image, top, rows, rgb.data());
  }
  if (status != 0) {
    Services().imageDoc->DisposeImageDoc(image);
    return status;
  }
  *out = image;
  return 0;
}

// A copy of `source` in `mode`, its pixels converted by the host (CMYK, Lab
// and the others to RGB, then to grey or bits when the row wants those).
int32_t ConvertImage(const ImageDoc& source, int16_t mode, ImageDoc** out) {
  ImageDoc* image = nullptr;
  if (int32_t e =
          NewTarget(mode, source.height, source.width, source.horizontalResolution, source.verticalResolution, &image))
    return e;
  const int16_t colours = ModuleHostProcs->GetModeChannelCount(source.mode);
  const bool bits = source.mode == kModeBitmap;
  const int32_t width = source.width;
  const int32_t band = std::min(source.height, BandRows(width));
  const size_t rowBytes = bits ? size_t(width + 7) / 8 : size_t(width);
  const size_t plane = rowBytes * size_t(band);
  std::vector<uint8_t> pixels, rgb;
  int32_t status = colours > 0 && source.channelCount >= colours ? 0 : kStatusBadImage;
  try {
    if (status == 0) pixels.resize(plane * size_t(colours));
    if (status == 0) rgb.resize(size_t(band) * size_t(width) * 3);
  } catch (const std::bad_alloc&) {
    status = kStatusNoMemory;
  }
  ChannelService& channels = *Services().channel;
  for (int32_t top = 0; status == 0 && top < source.height; top += band) {
    const int32_t rows = std::min(band, source.height - top);
    const Rect32 rect{top, 0, top + rows, width};
    for (int16_t c = 0; status == 0 && c < colours; ++c) {
      uint8_t* target = pixels.data() + size_t(c) * plane;
      status = bits ? channels.GetChannelArea(source.channels[c].channel, &rect, target, int32_t(rowBytes), 0)
                    : channels.ReadChannelRect(source.channels[c].channel, &rect, target, int32_t(rowBytes), 1);
    }
    PixelMap from{1, {0, 0, rows, width}, source.mode, int32_t(rowBytes), 1, int32_t(plane), pixels.data(), {}};
    PixelMap to{1, {0, 0, rows, width}, kModeRGB, width * 3, 3, 1, rgb.data(), {}};
    if (status == 0) status = ModuleHostProcs->ConvertPixelsToRGB(&from, &to, source.colorTable, nullptr);
    if (status == 0) status = StoreRgbRows(*image, top, rows, rgb.data());
  }
  if (status != 0) {
    Services().imageDoc->DisposeImageDoc(image);
    return status;
  }
  *out = image;
  return 0;
}

// The area an export covers, in whole points: the current page for a page's
// objects (exported whole, as the host draws it), else the objects' bounds.
Rect32 AreaOf(uint32_t kind, const std::vector<ObjectRef>& objects) {
  FixedRect covered{};
  bool any = false;
  if (!CoversObjectsOnly(kind)) {
    const PageRef page = Services().page->GetCurrentPage();
    any = page != kNoRef && Services().page->GetPageRect(page, &covered) == 0;
  }
  for (size_t i = 0; CoversObjectsOnly(kind) && i < objects.size(); ++i) {
    FixedRect bounds{};
    if (ModuleHostProcs->GetObjectBounds(objects[i], &bounds) != 0) continue;
    covered = !any ? bounds
                   : FixedRect{std::min(covered.top, bounds.top), std::min(covered.left, bounds.left),
                               std::max(covered.bottom, bounds.bottom), std::max(covered.right, bounds.right)};
    any = true;
  }
  auto down = [](Fixed v) { return int32_t(std::floor(v / 65536.0)); };
  auto up = [](Fixed v) { return int32_t(std::ceil(v / 65536.0)); };
  return any ? Rect32{down(covered.top), down(covered.left), up(covered.bottom), up(covered.right)} : Rect32{};
}

}  // namespace

ExportRenderingScope::ExportRenderingScope() : globals_(*ModuleHostGlobals) {
  savedRendering_ = globals_.exportRendering;
  savedFlags_ = globals_.renderFlags;
  globals_.exportRendering = 1;
  globals_.renderFlags |= kRenderingForExport;
}

ExportRenderingScope::~ExportRenderingScope() {
  globals_.exportRendering = savedRendering_;
  globals_.renderFlags = savedFlags_;
}

int32_t MakeExportImage(uint32_t kind, int32_t row, ImageDoc** out, bool* made, Channel** transparency,
                        HostHandle32 list) {
  *out = nullptr;
  *made = false;
  *transparency = nullptr;
  const std::vector<ObjectRef> objects = ExportableObjects(kind, list);
  if (objects.empty()) {
    ModuleHostProcs->ShowAlertOfKind(ToolString().FromResource(kStrNoExportableObjects),
                                     ToolString().FromResource(kStrOk), ToolString(""), ToolString(""), 474);
    return kStatusCancelled;
  }
  const int16_t mode = TargetMode(row);
  // One paint object: its own image when the row takes its mode, else its
  // pixels converted; drawing it would resample it to the page's resolution.
  // A grey or indexed picture with a transparency goes out in colour, which
  // is what the writers keep an alpha with.
  if (objects.size() == 1) {
    if (const ImageDoc* image = PaintImageOf(objects.front(), transparency)) {
      const bool keepsAlpha = *transparency == nullptr || image->mode == mode;
      if (Accepts(row, image->mode) && keepsAlpha) {
        *out = const_cast<ImageDoc*>(image);
        return 0;
      }
      const int32_t status = ConvertImage(*image, mode, out);
      *made = status == 0;
      if (status != 0) *transparency = nullptr;
      return status;
    }
  }
  const Rect32 area = AreaOf(kind, objects);
  const int32_t status = RenderObjects(objects, area, SizeDrawn(objects, kind, area), mode, out);
  *made = status == 0;
  return status;
}

uint8_t DocumentHasObjects() {
  if (Host().HasActiveDocument() == 0) return 0;
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  const int32_t layers = page != kNoRef ? pages.GetLayerCount(page) : 0;
  for (int32_t l = 1; l <= layers; ++l) {
    if (pages.GetObjectCount(pages.GetLayerByIndex(page, l)) > 0) return 1;
  }
  return 0;
}

}  // namespace lm::rasterport
