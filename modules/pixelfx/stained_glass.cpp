// Stained Glass: the image redrawn as panes of glass on a square or
// hexagonal grid whose corners move toward the image's edges, each pane in
// the colour at its centre with a lead line of the border's width between
// panes. The generator is seeded once a run from the size and border, so a
// run's corners repeat; the dialog's rebuilt grids go on with its sequence.
#include <cmath>
#include <cstring>

#include "cell_routines.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "module_random.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"
#include "stained_glass.h"
#include "tile_dialog.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kStainedGlassDialog = 8040;
constexpr int32_t kStainedGlassTitle = 18307;
constexpr uint32_t kShapeKey = 35566;
constexpr uint32_t kShapeSquare = 35602, kShapeHexagon = 35603;

constexpr DescriptorKey kStainedGlassKeys[] = {{35559, 35559, DescriptorType::kDouble},
                                               {35560, 35560, DescriptorType::kDouble},
                                               {35561, 35561, DescriptorType::kDouble},
                                               {35562, 35562, DescriptorType::kDouble},
                                               {35563, 35563, DescriptorType::kDouble},
                                               {35564, 35564},
                                               {35565, 35565},
                                               {kShapeKey, kShapeKey},
                                               {35567, 35567},
                                               {35568, 35568}};

StainedGlassSettings& StainedGlassOf(FilterRecord& record) {
  return *static_cast<StainedGlassSettings*>(record.parameters);
}

bool StainedGlassValuesValid(double size, double border, int64_t shape) {
  return size >= 3.0 && size <= 45.0 && border >= 1.0 && border <= 10.0 &&
         (shape == kCellSquare || shape == kCellHexagonal);
}

int32_t TranslateStainedGlassItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                                  uint32_t type) {
  if (key >= 35559 && key <= 35563) {
    if (type != kTypeDouble) return kFilterDescriptorFailed;
    double value = 0;
    if (const int32_t status = actions.ReadDouble(reader, &value); status != 0) return status;
    return actions.PutDouble(writer, key, value);
  }
  if (key < 35564 || key > 35568 || type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  if (key == 35564) return actions.PutBoolean(writer, key, value != 0 ? 1 : 0);
  if (key != kShapeKey) return actions.PutInteger(writer, key, value);
  // Only the two shapes the grid lays out have a code.
  if (value != kCellSquare && value != kCellHexagonal) return kFilterDescriptorFailed;
  return actions.PutEnumerated(writer, key, value == kCellSquare ? kShapeSquare : kShapeHexagon);
}

int16_t RunStainedGlassDialog(FilterRecord& record);

struct StainedGlass {
  static constexpr int32_t kPiplId = 18255;
  static constexpr int32_t kAboutString = 18308;
  using Settings = StainedGlassSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s = {};
    s.previewOn = 1;
    s.tileSize = 15.0;
    s.border = 2.0;
    s.reserved40 = 135.0;
    s.antiAlias = 1;
    s.fromImage = 1;
    s.shape = kCellHexagonal;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) {
    s.gridColumns = s.gridRows = 0;
    return StainedGlassValuesValid(s.tileSize, s.border, s.shape) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return RenderStainedGlass(record, StainedGlassOf(record)); }
  static void Finish(FilterRecord& record) {
    if (record.parameters != nullptr) FreeStainedGlassGrid(StainedGlassOf(record));
  }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = StainedGlassOf(record);
    return WriteDescriptorFields(record, kStainedGlassKeys, s.tileSize, s.border, s.reserved32, s.reserved40,
                                 s.brightness, s.antiAlias, s.fromImage, s.shape, s.reserved68, s.reserved72);
  }
  // {size, shape (16 bits), anti-alias (8 bits), 5 bytes, border}; a block
  // out of range is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 24);
    if (block == nullptr) return 0;
    double size = 0, border = 0;
    int16_t shape = 0;
    int8_t antiAlias = 0;
    std::memcpy(&size, block, 8);
    std::memcpy(&shape, block + 8, 2);
    std::memcpy(&antiAlias, block + 10, 1);
    std::memcpy(&border, block + 16, 8);
    if (!StainedGlassValuesValid(size, border, shape)) return 0;
    Settings& s = StainedGlassOf(record);
    s.tileSize = size;
    s.shape = shape;
    s.antiAlias = antiAlias;
    s.border = border;
    return WriteDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateStainedGlassItem);
  }
};
const bool kStainedGlassListed = ListFilter<StainedGlass>();

int16_t StainedGlass::Start(FilterRecord& record) {
  Settings& s = StainedGlassOf(record);
  Settings read = s;
  double values[10] = {read.tileSize,          read.border,        read.reserved32,
                       read.reserved40,        read.brightness,    double(read.antiAlias),
                       double(read.fromImage), double(read.shape), double(read.reserved68),
                       double(read.reserved72)};
  bool found[10] = {};
  if (const int16_t status = ReadDescriptorValuesInTurn(record, kStainedGlassKeys, values, found); status != 0)
    return status;
  double* doubles[] = {&read.tileSize, &read.border, &read.reserved32, &read.reserved40, &read.brightness};
  int32_t* integers[] = {&read.antiAlias, &read.fromImage, &read.shape, &read.reserved68, &read.reserved72};
  for (int i = 0; i < 5; ++i) {
    if (found[i]) *doubles[i] = values[i];
    if (found[5 + i]) *integers[i] = DescriptorFieldValue<int32_t>(values[5 + i]);
  }
  if (!StainedGlassValuesValid(read.tileSize, read.border, read.shape)) return kFilterDescriptorFailed;
  s = read;
  SeedRandom(uint32_t(int32_t(std::trunc(s.tileSize * 1000.0 + s.border * 10.0))));
  s.progress = {};
  if (const int16_t status = BuildStainedGlassGrid(record, s); status != 0) return status;
  if (const int16_t status = StartWithPreviewDialog<StainedGlass>(record, &RunStainedGlassDialog); status != 0) {
    FreeStainedGlassGrid(StainedGlassOf(record));
    return status;
  }
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kStainedGlassSizeItems{10, 11, 3.0, 45.0};
constexpr SliderField kBorderItems{16, 17, 1.0, 10.0};

TileDialogFields StainedGlassFields(StainedGlassSettings& s) {
  return {kStainedGlassSizeItems, &s.previewOn, &s.tileSize, &s.shape, &s.antiAlias};
}

void InitStainedGlassDialog(FilterRecord& record, DialogWindow* window) {
  StainedGlassSettings& s = StainedGlassOf(record);
  InitTileDialog(record, window, StainedGlassFields(s));
  InitSliderField(window, kBorderItems);
  ShowSliderField(window, kBorderItems, s.border);
}

// A changed setting builds a new grid (no corner moved) and starts the
// preview on it.
bool StainedGlassItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  StainedGlassSettings& s = StainedGlassOf(record);
  TileItemChange change = TileDialogItemChanged(record, window, item, StainedGlassFields(s));
  if (change == TileItemChange::kNotShared) {
    if (!IsSliderFieldItem(kBorderItems, item)) return false;
    s.border = std::clamp(SliderFieldChanged(window, kBorderItems, item), 1.0, 10.0);
    record.hostProc->StopPreview();
    change = TileItemChange::kRebuild;
  }
  if (change != TileItemChange::kRebuild) return true;
  s.progress = {};
  int16_t status = BuildStainedGlassGrid(record, s);
  if (status == 0) status = RerunFilter<StainedGlass>(record);
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kStainedGlassEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &StainedGlassOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitStainedGlassDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&StainedGlassItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&StainedGlassItemChanged);

int32_t StainedGlassDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kStainedGlassEvents.Dispatch(window, item, code, extra);
}

int16_t RunStainedGlassDialog(FilterRecord& record) {
  return RunFilterDialog(kStainedGlassDialog, kStainedGlassTitle, &StainedGlassDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
