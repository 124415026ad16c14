// Crystallize: the image laid out again as overlapping crystals, randomly
// sized and turned rectangles on a jittered grid drawn in a shuffled order
// over a black or white background, each in the colour of the pixel at its
// centre and fading from a fifth to full opacity across its width. The
// layout depends only on the filter area, the size and the saturation (the
// generator is reseeded with the cell count), so previews and the final
// render agree.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cell_geometry.h"
#include "cell_routines.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kCrystallizePiplId = 18253;
constexpr int16_t kCrystallizeDialog = 8020;
constexpr int32_t kCrystallizeTitle = 18303;

struct CrystallizeSettings {
  uint32_t showDialog;
  Progress progress;
  uint32_t previewOn;
  int16_t size;  // cell spacing, 1..15
  uint8_t reserved18[6];
  double saturation;     // crystal size factor, 1.0..5.0
  int32_t white;         // white background
  int32_t antiAlias;     // crystals supersampled
  uint32_t cellsUnused;  // the cells live with the module while it runs
  int32_t cellCount;
  uint32_t rebuild;
  uint8_t reserved52[4];
};
static_assert(sizeof(CrystallizeSettings) == 56);
static_assert(offsetof(CrystallizeSettings, saturation) == 24);

constexpr DescriptorKey kCrystallizeKeys[] = {
    {35555, 35555}, {35556, 35556, DescriptorType::kDouble}, {35557, 35557}, {35558, 35558}};

CrystallizeSettings& CrystallizeOf(FilterRecord& record) {
  return *static_cast<CrystallizeSettings*>(record.parameters);
}

bool CrystallizeValuesValid(int64_t size, double saturation, int64_t white, int64_t antiAlias) {
  return size >= 1 && size <= 15 && saturation >= 1.0 && saturation <= 5.0 && white >= 0 && white <= 1 &&
         antiAlias >= 0 && antiAlias <= 1;
}

struct CrystalCell {
  CellVertex corners[4];
  double direction[2];   // the first edge's unit direction
  double inverseLength;  // of the first edge; 0 for a degenerate one
  Point16 seed;
  uint8_t unused[4];
};
static_assert(sizeof(CrystalCell) == 96);

// The cells of the last layout, with what they were laid out for.
struct CrystalLayout {
  MemBlock block = nullptr;
  int64_t count = 0;
  Rect16 area{};
  int16_t size = 0;
  double saturation = 0;
};
CrystalLayout gCrystals;

void FreeCrystals() {
  if (gCrystals.block != nullptr) Host().FreeMemBlock(gCrystals.block);
  gCrystals = {};
}

// The jittered grid over `area`, one crystal a position in shuffled order.
// The host's status when the cells or their order cannot be had (no cells then).
int16_t BuildCrystalCells(const Rect16& area, int16_t crystalSize, double saturation) {
  if (gCrystals.block != nullptr && gCrystals.area == area && gCrystals.size == crystalSize &&
      gCrystals.saturation == saturation)
    return 0;
  FreeCrystals();
  const int32_t size = std::max<int32_t>(crystalSize, 1);
  const int64_t nx = (area.right - area.left + size) / size, ny = (area.bottom - area.top + size) / size;
  const int64_t count = (nx + 1) * (ny + 1);
  if (count * int64_t(sizeof(CrystalCell)) > int64_t(UINT32_MAX)) return int16_t(kResultOutOfMemory);
  MemBlock cells = nullptr, orderBlock = nullptr;
  if (const int16_t status = Host().NewMemBlock(&cells, uint32_t(count * int64_t(sizeof(CrystalCell)))); status != 0)
    return status;
  if (const int16_t status = Host().NewMemBlock(&orderBlock, uint32_t(count * 4)); status != 0) {
    Host().FreeMemBlock(cells);
    return status;
  }
  auto* order = static_cast<uint32_t*>(orderBlock);
  ShuffleCellOrder(order, int32_t(count));
  auto* cell = static_cast<CrystalCell*>(cells);
  const double s = size;
  for (int64_t i = 0; i < count; ++i, ++cell) {
    const int64_t column = order[i] % (nx + 1), row = order[i] / (nx + 1);
    const double cx = area.left + s * double(column) + s / 4.0 - RandomDouble(0.0, s / 2.0);
    const double cy = area.top + s * double(row) + s / 4.0 - RandomDouble(0.0, s / 2.0);
    const double w = (RandomDouble(0.0, s / 4.0) + s - s / 8.0) * saturation;
    const double h = (RandomDouble(0.0, s / 4.0) + s - s / 8.0) * saturation;
    cell->corners[0] = {-w / 2, -h / 2};
    cell->corners[1] = {w / 2, -h / 2};
    cell->corners[2] = {w / 2, h / 2};
    cell->corners[3] = {-w / 2, h / 2};
    const double angle = RandomDouble(0.0, 6.0);
    for (CellVertex& corner : cell->corners) {
      RotatePoint(corner, std::cos(angle), std::sin(angle));
      corner.x += cx;
      corner.y += cy;
    }
    const double ex = cell->corners[1].x - cell->corners[0].x, ey = cell->corners[1].y - cell->corners[0].y;
    const double length = std::sqrt(ex * ex + ey * ey);
    cell->inverseLength = length > 0.0 ? 1.0 / length : 0.0;
    cell->direction[0] = length > 0.0 ? ex / length : ex;
    cell->direction[1] = length > 0.0 ? ey / length : ey;
    cell->seed = {int16_t(std::clamp<int32_t>(int32_t(cy), area.top, area.bottom - 1)),
                  int16_t(std::clamp<int32_t>(int32_t(cx), area.left, area.right - 1))};
  }
  Host().FreeMemBlock(orderBlock);
  gCrystals = {cells, count, area, crystalSize, saturation};
  return 0;
}

int16_t RenderCrystallize(FilterRecord& record) {
  CrystallizeSettings& s = CrystallizeOf(record);
  const int32_t planes = RenderedPlanes(record);
  auto endCall = [&](int16_t result) {
    ClearRenderCall(record, planes);
    return result;
  };
  if (const int16_t status = BuildCrystalCells(record.filterRect, s.size, s.saturation); status != 0)
    return endCall(status);
  record.outLoPlane = record.inLoPlane = 0;
  record.outHiPlane = record.inHiPlane = int16_t(planes - 1);
  record.outRect = record.hostProc->renderRect;
  Rect16 in = record.outRect;
  GrowRect(in, record.filterRect, int16_t(std::trunc((s.size + 4) * s.saturation)));
  record.inRect = in;
  if (const int16_t status = record.advanceState(); status != 0) return endCall(status);
  if (record.outData == nullptr || record.inData == nullptr) {
    FreeCrystals();
    return endCall(kFilterDescriptorFailed);
  }
  FillOutputBackground(record, s.white != 0);
  const auto* in8 = static_cast<const uint8_t*>(record.inData);
  const auto* cell = static_cast<const CrystalCell*>(gCrystals.block);
  uint8_t colour[16] = {};
  int16_t result = 0;
  for (int64_t i = 0; i < gCrystals.count && result == 0; ++i, ++cell) {
    if (!BoundsMeet(record.outRect, PolygonBounds(cell->corners, 4))) continue;
    Point16 seed = cell->seed;
    FetchClampedPixel(seed, record.inRect, in8, record.inRowBytes, colour, int16_t(std::min(planes, 16)));
    const PointExtent e = PolygonExtent(cell->corners, 4);
    const auto capacity = int32_t((e.maxY - e.minY) * 4.0) + 4;
    MemBlock spans = nullptr;
    // A crystal without its spans would leave a hole: the call ends instead.
    if (const int16_t status = Host().NewMemBlock(&spans, uint32_t(capacity) * 8); status != 0) {
      result = status;
      break;
    }
    auto* left = static_cast<int32_t*>(spans);
    result = FillPolygonWeighted(cell->corners, 4, record, left, left + capacity, capacity, colour, s.antiAlias != 0,
                                 cell->direction, cell->inverseLength);
    Host().FreeMemBlock(spans);
  }
  if (result == 0) result = CountRenderProgress(record, s.progress, Area(record.outRect));
  return endCall(result);
}

int32_t TranslateCrystallizeItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                                 uint32_t type) {
  if (key == 35556) {
    if (type != kTypeDouble) return kFilterDescriptorFailed;
    double value = 0;
    if (const int32_t status = actions.ReadDouble(reader, &value); status != 0) return status;
    return actions.PutDouble(writer, key, value);
  }
  if (key < 35555 || key > 35558 || type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  return key == 35555 ? actions.PutInteger(writer, key, value) : actions.PutBoolean(writer, key, value != 0 ? 1 : 0);
}

int16_t RunCrystallizeDialog(FilterRecord& record);

struct Crystallize {
  static constexpr int32_t kPiplId = kCrystallizePiplId;
  static constexpr int32_t kAboutString = 18304;
  using Settings = CrystallizeSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.previewOn = 1;
    s.size = 5;
    s.saturation = 4.0;
    s.rebuild = 1;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) {
    s.rebuild = 1;
    return CrystallizeValuesValid(s.size, s.saturation, s.white, s.antiAlias) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return RenderCrystallize(record); }
  static void Finish() { FreeCrystals(); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = CrystallizeOf(record);
    return WriteDescriptorFields(record, kCrystallizeKeys, int32_t(s.size), s.saturation, s.white, s.antiAlias);
  }
  // {size, 4 bytes, saturation, white, anti-alias, 6 bytes}; a block out of range is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 24);
    if (block == nullptr) return 0;
    int32_t size = 0;
    double saturation = 0;
    int8_t white = 0, antiAlias = 0;
    std::memcpy(&size, block, 4);
    std::memcpy(&saturation, block + 8, 8);
    std::memcpy(&white, block + 16, 1);
    std::memcpy(&antiAlias, block + 17, 1);
    if (!CrystallizeValuesValid(int16_t(size & 0xFFFF), saturation, white, antiAlias)) return 0;
    Settings& s = CrystallizeOf(record);
    s.size = int16_t(size & 0xFFFF);
    s.saturation = saturation;
    s.white = white;
    s.antiAlias = antiAlias;
    return WriteDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateCrystallizeItem);
  }
};
const bool kCrystallizeListed = ListFilter<Crystallize>();

int16_t Crystallize::Start(FilterRecord& record) {
  Settings& s = CrystallizeOf(record);
  Settings read = s;
  // Each item read replaces its field; fields without one keep theirs.
  double values[4] = {double(read.size), read.saturation, double(read.white), double(read.antiAlias)};
  bool found[4] = {};
  if (const int16_t status = ReadDescriptorValuesInTurn(record, kCrystallizeKeys, values, found); status != 0)
    return status;
  const int64_t size = int64_t(values[0]) & 0xFFFF;
  if (found[0]) read.size = int16_t(size >= 0x8000 ? size - 0x10000 : size);
  if (found[1]) read.saturation = values[1];
  if (found[2]) read.white = int32_t(values[2]);
  if (found[3]) read.antiAlias = int32_t(values[3]);
  if (!CrystallizeValuesValid(read.size, read.saturation, read.white, read.antiAlias)) return kFilterDescriptorFailed;
  s = read;
  s.rebuild = 1;
  if (const int16_t status = StartWithPreviewDialog<Crystallize>(record, &RunCrystallizeDialog); status != 0) {
    FreeCrystals();
    return status;
  }
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kSizeItems{10, 11, 1, 15};
constexpr SliderField kSaturationItems{12, 13, 1.0, 5.0};
constexpr int32_t kWhiteBox = 14, kAntiAliasBox = 15, kCrystallizePreviewBox = 16;

void InitCrystallizeDialog(FilterRecord& record, DialogWindow* window) {
  CrystallizeSettings& s = CrystallizeOf(record);
  InitSliderField(window, kSizeItems);
  InitUnitSlider(window, kSaturationItems.slider, 2, 5);
  InitNumberField(window, kSaturationItems.field, 1.0, 5.0, 0.1, 1);
  for (const int32_t box : {kWhiteBox, kAntiAliasBox, kCrystallizePreviewBox}) Host().InitCheckBoxItem(window, box);
  ShowSliderField(window, kSizeItems, s.size);
  ShowSliderField(window, kSaturationItems, s.saturation);
  Host().SetDialogItemValue(window, kWhiteBox, s.white != 0 ? 1 : 0);
  Host().SetDialogItemValue(window, kAntiAliasBox, s.antiAlias != 0 ? 1 : 0);
  Host().SetDialogItemValue(window, kCrystallizePreviewBox, s.previewOn);
  record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
}

bool CrystallizeItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  CrystallizeSettings& s = CrystallizeOf(record);
  if (item == kCrystallizePreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  record.hostProc->StopPreview();
  if (IsSliderFieldItem(kSizeItems, item)) {
    const double typed = SliderFieldChanged(window, kSizeItems, item);
    s.size = int16_t(std::clamp(int32_t(std::trunc(typed + (item == kSizeItems.slider ? 1e-9 : 0.0))), 1, 15));
    ShowSliderField(window, kSizeItems, s.size);
  } else if (IsSliderFieldItem(kSaturationItems, item)) {
    s.saturation = std::clamp(SliderFieldChanged(window, kSaturationItems, item), 1.0, 5.0);
  } else if (item == kWhiteBox || item == kAntiAliasBox) {
    (item == kWhiteBox ? s.white : s.antiAlias) = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
  } else {
    return false;
  }
  if (const int16_t status = RerunFilter<Crystallize>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kCrystallizeEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &CrystallizeOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitCrystallizeDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&CrystallizeItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&CrystallizeItemChanged);

int32_t CrystallizeDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kCrystallizeEvents.Dispatch(window, item, code, extra);
}

int16_t RunCrystallizeDialog(FilterRecord& record) {
  return RunFilterDialog(kCrystallizeDialog, kCrystallizeTitle, &CrystallizeDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
