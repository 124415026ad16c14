// Mosaic: the image cut into square or hexagonal tiles of the cell grid,
// each tile in the colour of the input at its centre, edges optionally
// smoothed against the tile drawn before. The module carries it complete
// but offers it to no host: its entry is reached only through MosaicEntry.
#include <algorithm>
#include <cmath>

#include "cell_routines.h"
#include "cell_tiles.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "filters.h"
#include "sdk/messages.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"
#include "tile_dialog.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kMosaicDialog = 8030;
constexpr int32_t kMosaicTitle = 18305;

struct MosaicSettings {
  uint32_t showDialog;
  Progress progress;
  uint32_t previewOn;
  double tileSize;    // 3.0..40.0
  int32_t shape;      // kCellSquare or kCellHexagonal
  int32_t antiAlias;  // tile edges supersampled
  uint32_t gridUnused;
  int32_t gridColumns;
  int32_t gridRows;
  uint8_t reserved44[4];
};
static_assert(sizeof(MosaicSettings) == 48);
static_assert(offsetof(MosaicSettings, shape) == 24);

MosaicSettings& MosaicOf(FilterRecord& record) { return *static_cast<MosaicSettings*>(record.parameters); }

TileGrid gMosaicGrid;

void FreeMosaicGrid(MosaicSettings& s) {
  FreeTileGrid(gMosaicGrid);
  s.gridColumns = s.gridRows = 0;
}

int16_t BuildMosaicGrid(const FilterRecord& record, MosaicSettings& s) {
  const int16_t status = BuildTileGrid(record, s.tileSize, s.shape, gMosaicGrid);
  s.gridColumns = gMosaicGrid.view.columns;
  s.gridRows = gMosaicGrid.view.rows;
  return status;
}

// One tile in the colour of the input pixel at its centroid (the nearest
// pixel of the input rectangle when the centroid lies outside it).
int16_t DrawMosaicTile(const CellVertex* points, int16_t count, FilterRecord& record, const MosaicSettings& s,
                       int32_t planes) {
  double cx = 0, cy = 0;
  for (int16_t i = 0; i < count; ++i) cx += points[i].x, cy += points[i].y;
  auto whole = [](double v) { return int16_t(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
  Point16 seed{whole(cy / count), whole(cx / count)};
  uint8_t colour[16] = {};
  FetchClampedPixel(seed, record.inRect, static_cast<const uint8_t*>(record.inData), record.inRowBytes, colour,
                    int16_t(std::min(planes, 16)));
  const PointExtent e = PolygonExtent(points, count);
  // Sized from the exact extent: truncated bounds can fall a row short of it.
  const auto capacity = int32_t(e.maxY * 4.0 - e.minY * 4.0) + 4;
  return FillCellWithSpans(points, count, record, capacity, colour, s.antiAlias != 0);
}

int16_t RenderMosaic(FilterRecord& record) {
  MosaicSettings& s = MosaicOf(record);
  const int32_t planes = RenderedPlanes(record);
  record.outLoPlane = record.inLoPlane = 0;
  record.outHiPlane = record.inHiPlane = int16_t(planes - 1);
  record.outRect = record.hostProc->renderRect;
  Rect16 in = record.outRect;
  GrowRect(in, record.filterRect, int16_t(2 * std::trunc(s.tileSize + 1.0)));
  record.inRect = in;
  int16_t result = record.advanceState();
  if (result == 0 && (record.outData == nullptr || record.inData == nullptr || gMosaicGrid.block == nullptr))
    result = kFilterDescriptorFailed;
  if (result == 0) {
    result = ForEachGridTile(gMosaicGrid.view, [&](const CellVertex* points, int16_t count) -> int16_t {
      if (!BoundsMeet(record.outRect, PolygonBounds(points, count))) return 0;
      return DrawMosaicTile(points, count, record, s, planes);
    });
  }
  if (result == 0) result = CountRenderProgress(record, s.progress, Area(record.outRect) * planes);
  if (result != 0) FreeMosaicGrid(s);
  ClearRenderCall(record, planes);
  return result;
}

int16_t RunMosaicDialog(FilterRecord& record);

struct Mosaic {
  static constexpr int32_t kPiplId = 18254;
  static constexpr int32_t kAboutString = 18306;
  using Settings = MosaicSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s = {};
    s.previewOn = 1;
    s.tileSize = 7.0;
    s.shape = kCellHexagonal;
    s.antiAlias = 1;
  }
  static bool Stored(Settings& s) {
    s.gridColumns = s.gridRows = 0;
    return s.tileSize >= 3.0 && s.tileSize <= 40.0 && (s.shape == kCellSquare || s.shape == kCellHexagonal) &&
           s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record) {
    Settings& s = MosaicOf(record);
    s.progress = {};
    if (const int16_t status = BuildMosaicGrid(record, s); status != 0) return status;
    const int16_t status = StartWithPreviewDialog<Mosaic>(record, &RunMosaicDialog);
    if (status != 0) FreeMosaicGrid(MosaicOf(record));
    return status;
  }
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return RenderMosaic(record); }
  static void Finish(FilterRecord& record) {
    if (record.parameters != nullptr) FreeMosaicGrid(MosaicOf(record));
  }
};

// The dialog.

constexpr SliderField kMosaicSizeItems{10, 11, 3.0, 40.0};

TileDialogFields MosaicFields(MosaicSettings& s) {
  return {kMosaicSizeItems, &s.previewOn, &s.tileSize, &s.shape, &s.antiAlias};
}

bool MosaicItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  MosaicSettings& s = MosaicOf(record);
  const TileItemChange change = TileDialogItemChanged(record, window, item, MosaicFields(s));
  if (change != TileItemChange::kRebuild) return change == TileItemChange::kDone;
  s.progress = {};
  int16_t status = BuildMosaicGrid(record, s);
  if (status == 0) status = RerunFilter<Mosaic>(record);
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kMosaicEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &MosaicOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitTileDialog(record, window, MosaicFields(MosaicOf(record)));
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&MosaicItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&MosaicItemChanged);

int32_t MosaicDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kMosaicEvents.Dispatch(window, item, code, extra);
}

int16_t RunMosaicDialog(FilterRecord& record) {
  return RunFilterDialog(kMosaicDialog, kMosaicTitle, &MosaicDialogProc, &record);
}

}  // namespace

void MosaicEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  FilterEntryOf<Mosaic>(selector, record, data, result);
}

}  // namespace lm::pixelfx
