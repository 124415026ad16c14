// The drawing made into a new image document: the current page or the
// selection drawn by the standard port into a raster at the export's
// resolution, then stored channel by channel in the mode asked for, with
// the coverage as the transparency channel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/memory_families.h"
#include "host/render.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/picture_limit.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/record_block_suite.h"
#include "sdk/services/selection_service.h"

namespace lm::host {
namespace {

constexpr int16_t kBadArguments = -50, kNothingToDraw = -1, kNoMemory = -108;
// Pixels of the largest picture made (a 30000-pixel square at most).

HostServices& Services() { return CurrentHost().services(); }

// The options of the renderings, from the export settings, else the held
// options record, else the defaults.
struct Options {
  double dpi = 72;
  int32_t mode = kModeRGB;
  bool antialias = true;
  bool transparency = true;
};

Options OptionsFor(const RenderExportSettings* settings, const RenderImageFlags* flags) {
  Options options;
  if (settings != nullptr) {
    options.dpi = settings->resolution;
    options.mode = settings->imageMode;
    options.antialias = settings->antiAlias != 0;
  } else if (const auto& held = CurrentDrawing().renderOptions(); !held.empty()) {
    const RenderOptionsRecord& record = *held.back();
    options.dpi = record.resolution;
    options.mode = record.imageMode;
    options.antialias = record.antialias != 0;
    options.transparency = record.transparency != 0;
  }
  if (!(options.dpi >= 1 && options.dpi <= 2400)) options.dpi = 72;
  if (flags != nullptr) {
    options.antialias = options.antialias && flags->antialias != 0;
    options.transparency = flags->transparency != 0;
  }
  return options;
}

// The modes the raster can be stored in directly or through the mode service.
bool CanMake(int32_t mode) { return mode == kModeGray || mode == kModeRGB || mode == kModeCMYK; }

int32_t ModeFor(const RenderImageSettings& settings, int32_t asked) {
  const auto accepted = [&](int32_t mode) {
    return mode >= 0 && mode < 32 && (settings.acceptedModes >> mode & 1) != 0 && CanMake(mode);
  };
  if (accepted(asked)) return asked;
  return accepted(settings.preferredMode) ? int32_t(settings.preferredMode) : int32_t(kModeRGB);
}

FixedRect Union(const FixedRect& a, const FixedRect& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

// What is drawn: a page (all its layers, or the listed ones) over its
// rectangle, or objects over their bounds.
struct Source {
  PageRef page = kNoRef;
  std::optional<std::vector<LayerRef>> layers;
  std::vector<ObjectRef> objects;
  FixedRect area{};
  int32_t count = 0;
};

int16_t SourceOf(const RenderImageSettings& settings, Source& source) {
  Documents& documents = CurrentHost().documents();
  if (settings.what == kRenderImagePage || settings.what == kRenderImageObjectList) {
    PageService& pages = *Services().page;
    const Page* page = documents.FindPage(pages.GetCurrentPage());
    if (page == nullptr) return kNothingToDraw;
    source.page = page->ref;
    source.area = page->rect;
    if (settings.what == kRenderImageObjectList) {
      // An export of listed layers: the record's data block names them.
      MemBlocks& blocks = CurrentMemory().blocks();
      const void* block = blocks.BlockOfWord(settings.objectList);
      if (block == nullptr) return kBadArguments;
      source.layers = LayersInBlock(block, uint32_t(blocks.Find(block, MemKind::Block)->size));
      for (LayerRef layer : *source.layers)
        if (std::find(page->layers.begin(), page->layers.end(), layer) != page->layers.end())
          source.count += pages.GetObjectCount(layer);
    } else {
      for (int32_t i = 1; i <= pages.GetLayerCount(page->ref); ++i)
        source.count += pages.GetObjectCount(pages.GetLayerByIndex(page->ref, i));
    }
    return source.count > 0 ? 0 : kNothingToDraw;
  }
  if (settings.what == kRenderImageSelection) {
    SelectionService& selection = *Services().selection;
    bool any = false;
    for (int32_t i = 1; i <= selection.GetSelectionCount(); ++i) {
      const ObjectRef ref = selection.GetSelectedObject(i);
      const DrawingObject* object = documents.FindObject(ref);
      if (object == nullptr) continue;
      source.objects.push_back(ref);
      source.area = any ? Union(source.area, object->header.bounds) : object->header.bounds;
      any = true;
    }
    source.count = int32_t(source.objects.size());
    return any ? 0 : kNothingToDraw;
  }
  return kBadArguments;
}

// Whole points around the area, so the picture's edges fall on pixels.
FixedRect OutwardToPoints(const FixedRect& area) {
  const auto down = [](Fixed v) { return IntToFixed(int32_t(std::floor(FixedToDouble(v)))); };
  const auto up = [](Fixed v) { return IntToFixed(int32_t(std::ceil(FixedToDouble(v)))); };
  return {down(area.top), down(area.left), up(area.bottom), up(area.right)};
}

int16_t Draw(const Source& source, RasterTarget& raster, const Options& options) {
  Drawing& drawing = CurrentDrawing();
  HostGlobals& globals = CurrentHost().globals();
  const int32_t savedExport = globals.exportRendering;
  const uint32_t savedFlags = globals.renderFlags;
  const Drawing::Quality savedQuality = drawing.quality();
  globals.exportRendering = 1;
  if (options.antialias) globals.renderFlags |= 0x1;
  drawing.quality().outputMode = kOutputExport;
  raster.SetAntialias(options.antialias);
  const DrawDestination saved =
      RedirectDrawing(drawing, &raster, nullptr, nullptr, static_cast<int32_t>(std::lround(options.dpi)));
  const int32_t result = source.page == kNoRef ? drawing.DrawObjects(source.objects)
                         : source.layers       ? drawing.DrawPageLayers(source.page, *source.layers)
                                               : drawing.DrawPage(source.page, &source.area);
  RestoreDestination(drawing, saved);
  drawing.quality() = savedQuality;
  globals.renderFlags = savedFlags;
  globals.exportRendering = savedExport;
  return result == 0 ? int16_t(0) : kBadArguments;
}

// Stores the raster's rows in the image's colour channels, and its coverage
// in the transparency channel when the image has one.
int16_t Store(const RasterTarget& raster, ImageDoc& image) {
  ChannelService& channels = *Services().channel;
  const int32_t width = raster.width();
  const int32_t colours = image.mode == kModeGray ? 1 : image.mode == kModeCMYK ? 4 : 3;
  std::vector<uint8_t> rgb(size_t(width) * 3), converted(image.mode == kModeRGB ? 0 : size_t(width) * size_t(colours));
  uint8_t* out = image.mode == kModeRGB ? rgb.data() : converted.data();
  for (int32_t y = 0; y < raster.height(); ++y) {
    raster.RgbRow(y, rgb.data());
    if (image.mode == kModeGray) {
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = &rgb[size_t(x) * 3];
        out[size_t(x)] = uint8_t((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
      }
    } else if (image.mode == kModeCMYK) {
      if (Services().imageMode->ConvertToMode(1, width, rgb.data(), width * 3, 3, kModeCMYK, out, width * 4))
        return kBadArguments;
    }
    const Rect32 row{y, 0, y + 1, width};
    for (int32_t c = 0; c < colours; ++c) {
      if (channels.WriteChannelRect(image.channels[c].channel, &row, out + c, width * colours, colours))
        return kNoMemory;
    }
  }
  if ((image.imageFlags & kImageHasTransparency) != 0) {
    const std::vector<uint8_t> coverage = raster.MaskPlane();
    const Rect32 all{0, 0, raster.height(), width};
    if (channels.WriteChannelRect(image.channels[colours].channel, &all, coverage.data(), width, 1)) return kNoMemory;
  }
  return 0;
}

int16_t RenderToImageDoc(const RenderImageSettings* settings, ImageDoc** image, int16_t useFlags,
                         const RenderImageFlags* flags, int32_t* count, const RenderExportSettings* exportSettings) {
  if (image != nullptr) *image = nullptr;
  if (count != nullptr) *count = 0;
  if (settings == nullptr || image == nullptr || (useFlags != 0 && flags == nullptr)) return kBadArguments;
  Source source;
  if (const int16_t status = SourceOf(*settings, source); status != 0) return status;
  if (count != nullptr) *count = source.count;
  const Options options = OptionsFor(exportSettings, useFlags != 0 ? flags : nullptr);
  source.area = OutwardToPoints(source.area);
  const PixelSize size = PictureSize(source.area, options.dpi);
  if (size.width <= 0 || size.height <= 0) return kNothingToDraw;
  if (!PictureSizeProblem(size.width, size.height).empty()) return kPictureTooLarge;
  std::unique_ptr<RasterTarget> raster;
  try {
    raster = std::make_unique<RasterTarget>(source.area, options.dpi);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  if (const int16_t status = Draw(source, *raster, options); status != 0) return status;

  ImageDocService& images = *Services().imageDoc;
  ImageDoc* made = nullptr;
  const int32_t mode = ModeFor(*settings, options.mode);
  if (images.NewImageDocEx(int16_t(mode), raster->height(), raster->width(), options.transparency ? 1 : 0, &made))
    return kNoMemory;
  const Fixed ppi = DoubleToFixed(options.dpi);
  images.SetHorizontalResolution(made, ppi);
  images.SetVerticalResolution(made, ppi);
  images.SetThirdResolution(made, ppi);
  if (const int16_t status = Store(*raster, *made); status != 0) {
    images.DisposeImageDoc(made);
    return status;
  }
  *image = made;
  return 0;
}

int16_t NewRenderProc(int32_t kind, uint32_t code, const void* record, int32_t size, void** handle) {
  if (handle != nullptr) *handle = nullptr;
  if (kind != kRenderProcOptions || code != kRenderOptionsCode || record == nullptr ||
      size != int32_t(sizeof(RenderOptionsRecord)) || handle == nullptr)
    return kBadArguments;
  auto held = std::make_unique<RenderOptionsRecord>();
  std::memcpy(held.get(), record, sizeof *held);
  *handle = held.get();
  CurrentDrawing().renderOptions().push_back(std::move(held));
  return 0;
}

void DisposeRenderProc(void* handle) {
  auto& held = CurrentDrawing().renderOptions();
  std::erase_if(held, [handle](const std::unique_ptr<RenderOptionsRecord>& r) { return r.get() == handle; });
}

}  // namespace

int16_t StoreRasterInImage(const RasterTarget& raster, ImageDoc& image) { return Store(raster, image); }

void InstallRenderImageProcs(HostProcs& procs) {
  procs.RenderToImageDoc = &RenderToImageDoc;
  procs.NewRenderProc = &NewRenderProc;
  procs.DisposeRenderProc = &DisposeRenderProc;
}

}  // namespace lm::host
