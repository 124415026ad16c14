// Posterize: every plane through one table of 2..255 evenly spaced levels,
// with a slider and a field for the count and a live preview.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kPosterizeDialog = 5242;
constexpr int32_t kPosterizeTitle = 18078;
constexpr int32_t kLevelsSlider = 100, kLevelsField = 101;
constexpr int16_t kFewestLevels = 2, kMostLevels = 255;
constexpr DescriptorKey kPosterizeKeys[] = {{35516, FourCC("ptlv")}};

struct PosterizeSettings {
  int16_t levels;
  uint8_t showDialog;
  uint8_t reserved;
  Progress progress;
  uint8_t table[256];
  uint32_t previewOn;
};
static_assert(sizeof(PosterizeSettings) == 272);
static_assert(offsetof(PosterizeSettings, table) == 12);

bool IsLevelCount(int32_t levels) { return levels >= kFewestLevels && levels <= kMostLevels; }

// step = 255 / (levels - 1); entry i = trunc(trunc(i / 255 x levels) x step), 255 kept.
void BuildPosterizeTable(int32_t levels, uint8_t* table) {
  const double step = 255.0 / (levels - 1.0);
  for (int32_t i = 0; i < 255; ++i) {
    const double k = std::trunc((i / 255.0) * levels);
    table[i] = uint8_t(std::trunc(k * step));
  }
  table[255] = 255;
}

PosterizeSettings& PosterizeOf(FilterRecord& record) { return *static_cast<PosterizeSettings*>(record.parameters); }

void PosterizeBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  pixelkit::MapBytesThroughTable(rows, columns, BandInput(*record, *band), record->inRowBytes,
                                 BandOutput(*record, *band), record->outRowBytes, PosterizeOf(*record).table);
}

int16_t RunPosterizeDialog(FilterRecord& record);

struct Posterize {
  static constexpr int32_t kPiplId = 16920;
  static constexpr int32_t kAboutString = 18079;
  using Settings = PosterizeSettings;
  static constexpr int32_t kVersion = 0x100;
  static constexpr PassShape kPass{0, PlaneRule::kAllPlanes, &PosterizeBand, nullptr, false};
  static void Defaults(Settings& s) {
    s.levels = 4;
    s.previewOn = 1;
  }
  // A stored count outside 2..255 would divide the table by zero (1) or
  // overflow it: such a block is damaged.
  static bool Stored(Settings& s) { return IsLevelCount(s.levels) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  // A two-byte block is the level count; one outside 2..255 is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 2);
    if (block == nullptr) return 0;
    int16_t levels = 0;
    std::memcpy(&levels, block, 2);
    if (!IsLevelCount(levels)) return 0;
    PosterizeOf(record).levels = levels;
    return WriteDescriptorFields(record, kPosterizeKeys, levels);
  }
};

int16_t Posterize::Start(FilterRecord& record) {
  Settings& s = PosterizeOf(record);
  int32_t levels = s.levels;
  if (const int16_t status = ReadDescriptorFields(record, kPosterizeKeys, levels); status != 0) return status;
  if (!IsLevelCount(levels)) return kFilterDescriptorFailed;
  s.levels = int16_t(levels);
  BuildPosterizeTable(s.levels, s.table);
  if (const int16_t status = StartWithPreviewDialog<Posterize>(record, &RunPosterizeDialog); status != 0) return status;
  return WriteDescriptorFields(record, kPosterizeKeys, s.levels);
}

void ShowLevels(DialogWindow* window, int32_t levels, int32_t except) {
  if (except != kLevelsSlider) Host().SetDialogItemValue(window, kLevelsSlider, levels / 255.0);
  if (except != kLevelsField) Host().SetDialogItemValue(window, kLevelsField, levels);
}

bool PosterizeChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item != kLevelsSlider && item != kLevelsField) return false;
  PosterizeSettings& s = PosterizeOf(record);
  record.hostProc->RestartPreview();
  const double value = Host().GetDialogItemValue(window, item);
  const double levels = item == kLevelsSlider ? std::trunc(value * 255.0) : std::trunc(value);
  s.levels = int16_t(std::clamp<double>(levels, kFewestLevels, kMostLevels));
  ShowLevels(window, s.levels, item == kLevelsField ? kLevelsField : 0);
  Host().UpdateDialogItem(window, item == kLevelsSlider ? kLevelsField : kLevelsSlider);
  BuildPosterizeTable(s.levels, s.table);
  return true;
}

bool PosterizeCommitted(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item != kLevelsSlider && item != kLevelsField) return false;
  if (const int16_t status = RerunFilter<Posterize>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kPosterizeEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &PosterizeOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitUnitSlider(window, kLevelsSlider, 2, 5);
          InitNumberField(window, kLevelsField, kFewestLevels, kMostLevels, 1);
          ShowLevels(window, PosterizeOf(record).levels, 0);
          InitPreviewBox(window, record, PosterizeOf(record).previewOn);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&PosterizeChanged)
        .On<TM_DIALOG_ITEM_HIT>(&PosterizeCommitted);

int32_t PosterizeDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kPosterizeEvents.Dispatch(window, item, code, extra);
}

int16_t RunPosterizeDialog(FilterRecord& record) {
  return RunFilterDialog(kPosterizeDialog, kPosterizeTitle, &PosterizeDialogProc, &record);
}

const bool kPosterizeListed = ListFilter<Posterize>();

}  // namespace
}  // namespace lm::pixelfx
