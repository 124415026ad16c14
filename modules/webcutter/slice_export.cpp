#include "slice_export.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "exportkit/message_text.h"
#include "htmlkit/visible_rects.h"
#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/status_service.h"
#include "shell/module_globals.h"
#include "slice_export_dialog.h"
#include "slice_image_options.h"
#include "slice_layer.h"
#include "slice_names.h"
#include "slice_render.h"
#include "slice_table.h"
#include "slicer_ids.h"
#include "slicer_messages.h"
#include "slicer_prefs.h"

namespace lm::webcutter {
namespace {

constexpr size_t kSubfolderRoom = 257;

// The document is not redrawn while the export works.
class RedrawPause {
 public:
  RedrawPause() : old_(Services().document->SetRedrawEnabled(0)) {}
  ~RedrawPause() { Services().document->SetRedrawEnabled(old_); }
  RedrawPause(const RedrawPause&) = delete;
  RedrawPause& operator=(const RedrawPause&) = delete;

 private:
  int32_t old_;
};

// The image folder and the HTML file of one export.
struct Destination {
  char folder[kFolderSize] = {};
  std::string subfolder;
  FileSpec html = 0;
  ~Destination() {
    if (html != 0) Services().fileSystem->DisposeFileSpec(html);
  }
};

bool ChooseDestination(const SliceExportSettings& settings, Destination& to) {
  if (!settings.on(kExportProduceHtml)) return ChooseOutputFolder(to.folder) == 1;
  if (settings.on(kExportImagesToSubfolder) && settings.text(kExportSubfolderName)[0] != '\0') {
    char name[kSubfolderRoom] = {};
    CopyFixedText(name, sizeof name, settings.text(kExportSubfolderName));
    ExpandNameTemplate(name, sizeof name, true);
    // Whatever the placeholders gave, the images stay inside the chosen folder.
    to.subfolder = SafeFileName(name);
  }
  return ChooseHtmlFile(to.subfolder, &to.html, to.folder) == 1;
}

// The pieces of a slice to write: its visible rectangles when slices above
// it cover part of it (numbered from 1), else the slice itself (piece 0).
std::vector<FixedRect> PiecesOf(ObjectRef slice, const SliceRecord& record, PageRef page, LayerRef layer,
                                int32_t* firstPiece) {
  FixedRect rect{};
  Host().GetObjectBounds(slice, &rect);
  *firstPiece = 0;
  std::vector<FixedRect> pieces{rect};
  if (record.visiblePieces() <= 0) return pieces;
  ShowSliceLayer(page, layer);
  MemBlock above = ListSlices(page, true, slice);
  Services().page->SetLayerVisible(page, layer, 0);
  if (above == nullptr) return pieces;
  MemBlock block = nullptr;
  const int32_t answer = htmlkit::SplitVisibleRect(&rect, above, &block, SplitPreference());
  Host().FreeMemBlock(above);
  if (answer >= 2 && block != nullptr) {
    const auto* values = static_cast<const int32_t*>(block);
    pieces.clear();
    for (int32_t i = 0; i < answer - 1; ++i)
      pieces.push_back(FixedRect{values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]});
    *firstPiece = 1;
  }
  if (block != nullptr) Host().FreeMemBlock(block);
  return pieces;
}

// Points to whole screen pixels (scaled, plus one half, cut); false when a
// coordinate leaves the range of 16.16 values.
bool ToPixels(const FixedRect& rect, int32_t resolution, FixedRect* out) {
  bool fits = true;
  auto px = [&](Fixed v) {
    const int64_t scaled = resolution == 72 ? int64_t(v) : int64_t(v) * resolution / 72 + 0x8000;
    const int64_t whole = scaled & ~int64_t(0xFFFF);
    if (whole > INT32_MAX || whole < INT32_MIN) fits = false;
    return Fixed(whole);
  };
  *out = FixedRect{px(rect.top), px(rect.left), px(rect.bottom), px(rect.right)};
  return fits;
}

struct ExportRun {
  const SliceExportSettings& settings;
  Destination& to;
  PageRef page;
  LayerRef layer;
  int32_t resolution;
  int32_t mode;
  SliceCellList cells;
  int32_t written = 0;
  std::string failed;  // the images that could not be written
  bool stopped = false;

  void Failed(const char* name) {
    if (!failed.empty()) failed += ", ";
    failed += name;
  }

  void ExportSlice(ObjectRef slice) {
    const SliceRecord* stored = GetSliceRecord(slice, true);
    if (stored == nullptr || stored->visiblePieces() < 0) return;
    const SliceRecord record = *stored;
    int32_t piece = 0;
    const std::vector<FixedRect> pieces = PiecesOf(slice, record, page, layer, &piece);
    Services().page->SetLayerVisible(page, layer, 0);
    const uint8_t antiAliasing =
        settings.on(kExportForceDefaults) ? settings.at(kExportAntiAliasing) : record.bytes[kFieldAntiAliasing];
    for (const FixedRect& rect : pieces) {
      char name[32];
      SliceName(record, piece, name, sizeof name);
      FixedRect pixels{};
      MemBlock block = nullptr;
      PlanarImageRecord image{};
      const int32_t rendered = ToPixels(rect, resolution, &pixels)
                                   ? RenderSliceImage(pixels, page, &block, image, antiAliasing, 0, true)
                                   : kStatusImageTooLarge;
      if (rendered == kStatusImageTooLarge) Failed(name);
      if (rendered != 0) {
        ++piece;
        continue;
      }
      image.pixels = static_cast<uint8_t*>(block);
      WebImageOptions options{};
      char extension[5] = {};
      ResolveSliceImageOptions(&settings, &record, &image, options, extension);
      int32_t status = 0;
      FileSpec file = MakeSliceFileSpec(to.folder, extension, record, piece, &mode, &status);
      bool dropRest = false;
      if (file != 0) {
        if (ExportImageThroughSuite(image, options, file) == 1) {
          ++written;
          if (to.html != 0 && AddSliceCell(cells, slice, pixels, file, to.subfolder.c_str()) == 1) {
            cells.top = std::min(cells.top, pixels.top >> 16);
            cells.left = std::min(cells.left, pixels.left >> 16);
            cells.bottom = std::max(cells.bottom, pixels.bottom >> 16);
            cells.right = std::max(cells.right, pixels.right >> 16);
          }
        } else {
          // The suite refused this image: the slice's other pieces are dropped.
          Failed(name);
          dropRest = true;
        }
        Services().fileSystem->DisposeFileSpec(file);
      } else if (mode == kReplaceAsk) {
        if (status != 0) Failed(name);
        stopped = true;
      }
      Host().FreeMemBlock(block);
      ++piece;
      if (dropRest || stopped) break;
    }
    ShowSliceLayer(page, layer);
  }

  bool WriteTable() {
    int32_t width = cells.right - cells.left, height = cells.bottom - cells.top;
    for (htmlkit::TableCell& cell : cells.cells) {
      cell.x -= cells.left;
      cell.y -= cells.top;
    }
    if (htmlkit::TabelizeCells(cells.cells, &width, &height, settings.on(kExportUseSpacerGifs)) != 1) return false;
    const FileSpec html = to.html;
    to.html = 0;  // the writer takes it over
    return WriteSliceTable(cells, html, to.folder, to.subfolder.c_str(), settings, cells.left, cells.top, width,
                           &mode) == 1;
  }
};

}  // namespace

int32_t ExportSlices(MemBlock list) {
  const uint32_t count = SliceCount(list);
  if (count == 0) return 0;
  SliceExportSettings settings;
  if (RunSliceExportDialog(settings) == 0) return 0;
  // A subfolder or spacer name that climbs out of the chosen folder, or
  // holds separators, is made a plain name.
  const std::string spacer = SafeFileName(settings.text(kExportSpacerName));
  std::memset(settings.bytes.data() + kExportSpacerName, 0, kExportNameSize);
  std::memcpy(settings.bytes.data() + kExportSpacerName, spacer.c_str(), std::min(spacer.size(), kExportNameSize - 1));

  RedrawPause redraw;
  Destination to;
  if (!ChooseDestination(settings, to)) return 0;
  StatusService& status = *Services().status;
  const ProgressRecord progress{0, 0, 1.0, 0.0, 0, 0, SlicerText(kMsgExporting), 0};
  status.BeginProgress(&progress);
  const double step = (to.html != 0 ? 0.9 : 1.0) / count;

  const PageRef page = Services().page->GetCurrentPage();
  const LayerRef layer = FindSliceLayer(page, false);
  ExportRun run{settings,
                to,
                page,
                layer,
                Host().GetScreenResolution(),
                settings.on(kExportReplaceExisting) ? kReplaceAlways : kReplaceAsk,
                {},
                0,
                {},
                false};
  if (run.resolution <= 0) run.resolution = 72;
  if (layer > 0 && Services().page->SetLayerVisible(page, layer, 0) == 0) {
    for (uint32_t i = 0; i < count && !run.stopped; ++i) {
      const ObjectRef slice = SliceAt(list, i);
      Host().LockObject(slice);
      run.ExportSlice(slice);
      status.SetProgress((i + 1) * step, 1.0);
      Host().UnlockObject(slice);
    }
    ShowSliceLayer(page, layer);
  }
  bool ok = !run.stopped && run.failed.empty() && run.written > 0;
  if (ok && to.html != 0) {
    char name[kFolderSize] = {}, extension[32] = {};
    Services().fileSystem->SplitFileSpecPath(to.html, nullptr, 0, name, sizeof name, extension, sizeof extension);
    ok = !run.cells.cells.empty() && run.WriteTable();
    if (!ok) run.Failed((std::string(name) + extension).c_str());
  }
  status.SetProgress(1.0, 1.0);
  status.EndProgress();
  if (!run.failed.empty()) {
    exportkit::MessageText text(kMsgExportFailed);
    text.Format(1, run.failed.c_str());
    text.ShowBox(exportkit::kBoxExclamation);
  }
  return ok ? 1 : 0;
}

}  // namespace lm::webcutter
