// Previews of files for the palettes that list them (DrawFilePreview): a
// host document file's current page drawn to fit a rectangle of a device
// context, any other file by the module that imports it (TM_FILE_PREVIEW).
// A document file is read, quietly, into a document of its own that is
// closed again at once: the user's document stays current, no module hears
// of the other one and the history keeps no step of it. The page's picture
// is kept by the file's path, size, time and the rectangle's size, so a
// palette that paints its cells again reads each file once.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/files.h"
#include "host/host.h"
#include "host/render.h"
#include "host/undo.h"
#include "platform/files.h"
#include "sdk/procs/files_types.h"

namespace lm::host {
namespace {

namespace fs = std::filesystem;

struct PagePicture {
  int32_t columns = 0, rows = 0;
  std::vector<uint8_t> rgba;  // over white paper, opaque
};

using PictureKey = std::tuple<std::string, uintmax_t, fs::file_time_type, int32_t, int32_t>;
constexpr size_t kMostKeptPictures = 64;

std::map<PictureKey, PagePicture>& KeptPictures() {
  static std::map<PictureKey, PagePicture> kept;
  return kept;
}

// The page drawn as the host draws its own previews, at the resolution that
// fits it into columns x rows pixels.
PagePicture DrawPreviewPage(Host& host, const Document& document, int32_t columns, int32_t rows) {
  PagePicture picture;
  Documents& documents = host.documents();
  const PageRef page = document.currentPage != kNoRef ? document.currentPage
                       : document.pages.empty()       ? kNoRef
                                                      : document.pages.front();
  const Page* found = documents.FindPage(page);
  if (found == nullptr) return picture;
  const FixedRect rect = found->rect;
  const double width = double(rect.right - rect.left) / 65536.0, height = double(rect.bottom - rect.top) / 65536.0;
  if (width <= 0 || height <= 0) return picture;
  const double dpi = 72.0 * std::min(columns / width, rows / height);
  std::unique_ptr<RasterTarget> raster;
  try {
    raster = std::make_unique<RasterTarget>(rect, dpi);
  } catch (const std::bad_alloc&) {
    return picture;
  }
  const int32_t drawn = DrawPageWithStandardProcs(host, page, rect, *raster, int32_t(std::lround(dpi)));
  if (drawn != 0) return picture;
  picture.columns = std::min(raster->width(), columns);
  picture.rows = std::min(raster->height(), rows);
  picture.rgba.resize(size_t(picture.columns) * size_t(picture.rows) * 4);
  std::vector<uint8_t> row(size_t(raster->width()) * 3);
  for (int32_t y = 0; y < picture.rows; ++y) {
    raster->RgbRow(y, row.data());
    uint8_t* out = picture.rgba.data() + size_t(y) * size_t(picture.columns) * 4;
    for (int32_t x = 0; x < picture.columns; ++x) {
      std::copy_n(row.data() + size_t(x) * 3, 3, out + size_t(x) * 4);
      out[size_t(x) * 4 + 3] = 255;
    }
  }
  return picture;
}

PagePicture ReadAndDrawPreview(Host& host, const fs::path& path, int32_t columns, int32_t rows) {
  Documents& documents = host.documents();
  const DocumentRef user = documents.currentRef();
  int16_t& recordingOff = host.globals().undoRecordingOff;
  const int16_t recordingWas = std::exchange(recordingOff, int16_t(1));
  const uint64_t entries = host.undo().entriesAdded();
  documents.SetQuiet(true);
  PagePicture picture;
  DocumentRef read = kNoRef;
  try {
    read = LoadDocumentFile(host, path);
  } catch (const DocumentFileError&) {
    read = kNoRef;
  }
  if (const Document* document = documents.FindDocument(read))
    picture = DrawPreviewPage(host, *document, columns, rows);
  if (read != kNoRef) documents.CloseDocument(read, host.undo().entriesAdded() == entries);
  if (documents.FindDocument(user) != nullptr) documents.SetCurrent(user);
  documents.SetQuiet(false);
  recordingOff = recordingWas;
  return picture;
}

int32_t DrawFilePreviewOp(const char* path, const FixedRect* rect, void* dc) {
  if (path == nullptr || *path == '\0' || rect == nullptr || dc == nullptr) return 0;
  const int32_t top = rect->top >> 16, left = rect->left >> 16;
  const int32_t rows = (rect->bottom >> 16) - top, columns = (rect->right >> 16) - left;
  if (rows <= 0 || columns <= 0) return 0;
  Host& host = CurrentHost();
  const fs::path native = platform::HostPathFor(path);
  std::error_code error;
  if (native.empty() || !fs::is_regular_file(native, error)) return 0;
  if (!IsHostDocumentFile(native)) {
    FilePreviewRecord record{};
    record.deviceContext = dc;
    record.rect[0] = int16_t(top);
    record.rect[1] = int16_t(left);
    record.rect[2] = int16_t(top + rows);
    record.rect[3] = int16_t(left + columns);
    host.files().PreviewFile(native.string(), record);
    return record.drawn != 0 ? 1 : 0;
  }
  const auto size = fs::file_size(native, error);
  const auto time = fs::last_write_time(native, error);
  if (error) return 0;
  const PictureKey key{fs::absolute(native).lexically_normal().string(), size, time, columns, rows};
  auto& kept = KeptPictures();
  auto found = kept.find(key);
  if (found == kept.end()) {
    if (kept.size() >= kMostKeptPictures) kept.clear();
    found = kept.emplace(key, ReadAndDrawPreview(host, native, columns, rows)).first;
  }
  const PagePicture& picture = found->second;
  if (picture.rgba.empty()) return 0;
  // Centred in the rectangle.
  const int32_t y = top + (rows - picture.rows) / 2, x = left + (columns - picture.columns) / 2;
  return BlendPixelsOntoDC(dc, y, x, picture.rows, picture.columns, picture.rgba.data()) == 0 ? 1 : 0;
}

}  // namespace

void InstallFilePreviewProcs(HostProcs& procs) { procs.DrawFilePreview = &DrawFilePreviewOp; }

}  // namespace lm::host
