// Rendering the host's drawing into pixels that modules own: render sessions
// (RenderService), RenderToPixelMap and the device-context drawing of
// BeginDrawToDC. All of them paint with the standard port's raster
// (draw_raster.h) and lay the result over the pixels they were given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/draw_raster.h"
#include "sdk/draw_port.h"
#include "sdk/host_procs.h"
#include "sdk/services/render_service.h"

namespace lm::host {

class Drawing;
class Host;

// Pixels of a destination: pixel (r, c), channel p at base + (r - top) x
// rowBytes + (c - left) x colBytes + p x planeBytes. Mode 1 is one grey
// channel, mode 3 red, green and blue.
struct PixelPlanes {
  int32_t mode = 0;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  uint8_t* base = nullptr;
  int32_t rowBytes = 0, colBytes = 0, planeBytes = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

// Lays what the raster holds over the planes, pixel (x0, y0) of the raster
// on the planes' top left: a covered pixel takes the drawn colour, a partly
// covered one the blend with what the planes held. With `coverage` the
// planes (one channel) receive the coverage instead, joined with theirs.
void ComposeRaster(const RasterTarget& raster, const PixelPlanes& planes, bool coverage, int32_t x0 = 0,
                   int32_t y0 = 0);

// Where the drawing went before a session or a device context took it.
struct DrawDestination {
  RasterTarget* raster = nullptr;
  void* target = nullptr;
  RenderSession* session = nullptr;
  int32_t resolution = 72;
};

// One BeginDrawToDC until its EndDrawToDC.
struct DcDrawing {
  std::unique_ptr<RasterTarget> raster;  // null: the drawing stayed where it went
  void* dc = nullptr;
  DrawDestination saved;
  // The context's pixel (0, 0) in the drawing's coordinates.
  int32_t originX = 0, originY = 0;
  bool forStream = false;  // begun by SetStreamDrawTarget
};

// Points the drawing at `raster` for `target` and answers what it replaced.
DrawDestination RedirectDrawing(Drawing& drawing, RasterTarget* raster, void* target, RenderSession* session,
                                int32_t resolution);
void RestoreDestination(Drawing& drawing, const DrawDestination& saved);

// A pixel map's pixels as RGBA rows (columns x 4 bytes): grey, indexed
// through `table` (768 bytes, or the index as grey), RGB, CMYK and 1-bit
// maps; alpha from `mask` (one 8-bit plane) or 255. Empty for an empty map.
std::vector<uint8_t> PixelMapToRgba(const PixelMapRecord& image, const uint8_t* table, const PixelMapRecord* mask);

// Lays `rows` x `columns` RGBA pixels (alpha: their coverage) over the device
// context with their top left at (top, left), cut to the context; -50 for
// anything that is not a context or for a negative size.
int32_t BlendPixelsOntoDC(void* dc, int32_t top, int32_t left, int32_t rows, int32_t columns, const uint8_t* rgba);

void FillRenderService(RenderService& service);
void InstallDcProcs(HostProcs& procs);
// BeginOffscreenDrawing, EndOffscreenDrawing, CopyOffscreenToTarget (draw_offscreen.cpp).
void InstallOffscreenDrawingProcs(HostProcs& procs);
void InstallWrapMaskProcs(HostProcs& procs);
// RenderToPixelMap, the device-context and quality operations, the object
// drawing operations.
void InstallRenderProcs(HostProcs& procs);
// RenderToImageDoc and the options records of NewRenderProc.
void InstallRenderImageProcs(HostProcs& procs);
// The raster's rows stored in the image's colour channels (grey, RGB or
// CMYK), its coverage in the transparency channel when the image has one.
int16_t StoreRasterInImage(const RasterTarget& raster, ImageDoc& image);
// The page's preview appended to the open file by the raster module, when
// one is loaded, as an uncompressed TIFF; no value without that module.
std::optional<int32_t> AppendPreviewThroughRasterModule(Host& host, const RasterTarget& raster, FileRef file);
// The crop of the raster (pixels, top left inclusive) as a baseline RGB
// TIFF at 72 dpi; empty when the crop is empty or cannot be encoded.
std::vector<uint8_t> RgbTiff(const RasterTarget& raster, const Rect16& crop);
// WriteDocumentPreview (draw_preview.cpp).
void InstallPreviewProcs(HostProcs& procs);
// The page drawn into `raster` with the host's standard port and view
// procedures (a module's replacements in the live tables take no part); the
// page drawing's status.
int32_t DrawPageWithStandardProcs(Host& host, PageRef page, const FixedRect& rect, RasterTarget& raster,
                                  int32_t resolution);
// DrawFilePreview (draw_file_preview.cpp).
void InstallFilePreviewProcs(HostProcs& procs);

// RenderService::RenderObjectShadow (render_object_shadow.cpp).
int32_t RenderObjectShadow(int32_t source, int32_t blurRadius, int32_t ppi, int32_t imageMode, int32_t antiAlias,
                           int32_t* shadow, const ColorRecord* color);

}  // namespace lm::host
