// Previews of a page written into an open file: the page drawn with the
// host's standard procedures (a module's replacements in the live tables
// take no part) and stored as a baseline RGB TIFF, by the raster module's
// writer when that module is loaded.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/render.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"

namespace lm::host {
namespace {

constexpr int32_t kPreviewTiff = 3;

// A TIFF written into memory through libtiff's client procedures.
struct MemoryTiff {
  std::vector<uint8_t> bytes;
  toff_t at = 0;
};
tsize_t ReadNothing(thandle_t, tdata_t, tsize_t) { return 0; }
tsize_t WriteBytes(thandle_t handle, tdata_t data, tsize_t size) {
  auto& out = *static_cast<MemoryTiff*>(handle);
  if (out.at + size_t(size) > out.bytes.size()) out.bytes.resize(out.at + size_t(size));
  std::memcpy(out.bytes.data() + out.at, data, size_t(size));
  out.at += toff_t(size);
  return size;
}
toff_t SeekTo(thandle_t handle, toff_t offset, int whence) {
  auto& out = *static_cast<MemoryTiff*>(handle);
  const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? out.at : out.bytes.size();
  out.at = base + offset;
  return out.at;
}
int CloseNothing(thandle_t) { return 0; }
toff_t SizeOf(thandle_t handle) { return static_cast<MemoryTiff*>(handle)->bytes.size(); }
int MapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapNothing(thandle_t, tdata_t, toff_t) {}

}  // namespace

std::vector<uint8_t> RgbTiff(const RasterTarget& raster, const Rect16& crop) {
  const int32_t left = std::max<int32_t>(crop.left, 0), top = std::max<int32_t>(crop.top, 0);
  const int32_t right = std::min<int32_t>(crop.right, raster.width());
  const int32_t bottom = std::min<int32_t>(crop.bottom, raster.height());
  if (right <= left || bottom <= top) return {};
  MemoryTiff out;
  TIFF* tiff = TIFFClientOpen("preview", "w", &out, &ReadNothing, &WriteBytes, &SeekTo, &CloseNothing, &SizeOf,
                              &MapNothing, &UnmapNothing);
  if (tiff == nullptr) return {};
  const auto width = uint32_t(right - left), height = uint32_t(bottom - top);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 72.0f);
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 72.0f);
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  std::vector<uint8_t> row(size_t(raster.width()) * 3);
  bool written = true;
  for (uint32_t y = 0; y < height && written; ++y) {
    raster.RgbRow(top + int32_t(y), row.data());
    written = TIFFWriteScanline(tiff, row.data() + size_t(left) * 3, y, 0) == 1;
  }
  TIFFClose(tiff);
  if (!written) return {};
  return std::move(out.bytes);
}

int32_t DrawPageWithStandardProcs(Host& host, PageRef page, const FixedRect& rect, RasterTarget& raster,
                                  int32_t resolution) {
  Drawing& drawing = host.drawing();
  DrawPortProcs& port = drawing.port();
  ViewProcs& views = drawing.viewProcs();
  const DrawPortProcs livePort = port;
  const ViewProcs liveViews = views;
  FillStandardDrawPort(port);
  FillStandardViewProcs(views);
  const DrawDestination saved = RedirectDrawing(drawing, &raster, nullptr, nullptr, resolution);
  const int32_t drawn = drawing.DrawPage(page, &rect);
  RestoreDestination(drawing, saved);
  port = livePort;
  views = liveViews;
  return drawn;
}

namespace {

int32_t WriteDocumentPreview(int32_t, int32_t, const Rect16* area, int32_t kind, FileRef file, FileSpec,
                             DocumentPreviewRecord* record, int32_t) {
  if (area == nullptr || kind != kPreviewTiff || area->bottom <= area->top || area->right <= area->left) return -50;
  Host& host = CurrentHost();
  Documents& documents = host.documents();
  const Document* document = documents.current();
  if (document == nullptr) return -50;
  const PageRef page = host.services().page->GetCurrentPage();
  const Page* current = documents.FindPage(page);
  if (current == nullptr) return -50;
  const FixedRect rect{current->rect.top + (Fixed(area->top) << 16), current->rect.left + (Fixed(area->left) << 16),
                       current->rect.top + (Fixed(area->bottom) << 16),
                       current->rect.left + (Fixed(area->right) << 16)};
  std::unique_ptr<RasterTarget> raster;
  try {
    raster = std::make_unique<RasterTarget>(rect, 72);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  const int32_t drawn = DrawPageWithStandardProcs(host, page, rect, *raster, 72);
  if (record != nullptr) record->view = nullptr;
  if (drawn != 0) return drawn;
  // The raster module writes the TIFF when it is loaded; the host's own
  // writer serves a host without it.
  if (const std::optional<int32_t> appended = AppendPreviewThroughRasterModule(host, *raster, file)) return *appended;

  const std::vector<uint8_t> tiff = RgbTiff(*raster, Rect16{0, 0, int16_t(raster->height()), int16_t(raster->width())});
  if (tiff.empty()) return -108;
  FileSystemService& files = *host.services().fileSystem;
  if (const int32_t status = files.SetFilePosition(file, 2, 0, nullptr); status != 0) return status;
  auto count = int32_t(tiff.size());
  return files.WriteFile(file, &count, tiff.data());
}

}  // namespace

void InstallPreviewProcs(HostProcs& procs) { procs.WriteDocumentPreview = &WriteDocumentPreview; }

}  // namespace lm::host
