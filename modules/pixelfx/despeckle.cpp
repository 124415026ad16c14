// Despeckle: each pixel that differs from the weighted mean of its 3 x 3
// neighbourhood by less than the threshold takes the mean; the others (the
// edges) keep the image's own value.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kDespeckleDialog = 8000;
constexpr int32_t kDespeckleTitle = 18207;
constexpr int32_t kDespeckleField = 8001, kDespeckleSlider = 8002, kDespecklePreview = 8003;
constexpr int32_t kFewestDespeckleLevels = 16, kMostDespeckleLevels = 256;
constexpr uint32_t kDespeckleScratchBytes = 16384;
constexpr DescriptorKey kDespeckleKeys[] = {{0x89AD, FourCC("thrl")}};

struct DespeckleSettings {
  int16_t threshold;  // 16..256
  uint8_t showDialog;
  uint8_t unused;
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(DespeckleSettings) == 16);

DespeckleSettings& DespeckleOf(FilterRecord& record) { return *static_cast<DespeckleSettings*>(record.parameters); }

bool IsDespeckleThreshold(int32_t t) { return t >= kFewestDespeckleLevels && t <= kMostDespeckleLevels; }

// Held from Start to Finish when the image offers a mask.
MemBlock gDespeckleScratch = nullptr;

void FreeDespeckleScratch() {
  if (gDespeckleScratch != nullptr) Host().FreeMemBlock(gDespeckleScratch);
  gDespeckleScratch = nullptr;
}

// mean = (corners + 2 x (edges + centre)) / 14; written only where it is
// within the threshold of the pixel.
void DespeckleBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  const int32_t threshold = DespeckleOf(*record).threshold;
  const intptr_t step = record->inRowBytes;
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* c = BandInput(*record, *band) + intptr_t(r) * step;
    uint8_t* out = BandOutput(*record, *band) + intptr_t(r) * record->outRowBytes;
    for (int32_t x = 0; x < columns; ++x, ++c) {
      const uint32_t corners = c[-step - 1] + c[-step + 1] + c[step - 1] + c[step + 1];
      const uint32_t edges = c[-step] + c[step] + c[-1] + c[1] + c[0];
      const auto mean = int32_t((corners + 2 * edges) / 14);
      if (std::abs(mean - c[0]) < threshold) out[x] = uint8_t(mean);
    }
  }
}

int16_t WriteDespeckleDescriptor(FilterRecord& record) {
  return WriteDescriptorFields(record, kDespeckleKeys, DespeckleOf(record).threshold);
}

int16_t RunDespeckleDialog(FilterRecord& record);

struct Despeckle {
  static constexpr int32_t kPiplId = 16130;
  static constexpr int32_t kSettingsId = 18251;
  static constexpr int32_t kAboutString = 18044;
  using Settings = DespeckleSettings;
  static constexpr int32_t kVersion = 0x101;
  static constexpr PassShape kPass{1, PlaneRule::kWithTransparency, &DespeckleBand, nullptr, false};
  static void Defaults(Settings& s) {
    s.threshold = 64;
    s.previewOn = 1;
  }
  static bool Stored(Settings& s) { return IsDespeckleThreshold(s.threshold) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static void Finish() { FreeDespeckleScratch(); }
  // A 2-byte block: the threshold; one outside 16..256 is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 2);
    if (block == nullptr) return 0;
    int16_t threshold = 0;
    std::memcpy(&threshold, block, 2);
    if (!IsDespeckleThreshold(threshold)) return 0;
    DespeckleOf(record).threshold = threshold;
    return WriteDespeckleDescriptor(record);
  }
};
const bool kDespeckleListed = ListFilter<Despeckle>();

int16_t StartDespeckle(FilterRecord& record) {
  if (record.haveMask && Host().NewMemBlock(&gDespeckleScratch, kDespeckleScratchBytes) != 0) {
    gDespeckleScratch = nullptr;
    return int16_t(kResultOutOfMemory);
  }
  DespeckleSettings& s = DespeckleOf(record);
  int32_t threshold = s.threshold;
  if (const int16_t status = ReadLeadingDescriptorFields(record, kDespeckleKeys, threshold); status != 0) return status;
  if (!IsDespeckleThreshold(threshold)) return kFilterDescriptorFailed;
  s.threshold = int16_t(threshold);
  if (const int16_t status = StartWithPreviewDialog<Despeckle>(record, &RunDespeckleDialog); status != 0) return status;
  return WriteDespeckleDescriptor(record);
}

int16_t Despeckle::Start(FilterRecord& record) {
  const int16_t status = StartDespeckle(record);
  if (status != 0) FreeDespeckleScratch();
  return status;
}

// The dialog: the field, the slider and the Preview box of its own number.

void ShowDespeckleThreshold(DialogWindow* window, int32_t threshold, int32_t except) {
  if (except != kDespeckleSlider)
    Host().SetDialogItemValue(window, kDespeckleSlider, (threshold - kFewestDespeckleLevels) / 240.0);
  if (except != kDespeckleField) Host().SetDialogItemValue(window, kDespeckleField, threshold);
}

// Changes and hits alike: the threshold stored, its partner moved, a new run
// whose failure leaves the dialog open.
bool DespeckleItem(FilterRecord& record, DialogWindow* window, int32_t item) {
  DespeckleSettings& s = DespeckleOf(record);
  if (item == kDespecklePreview) {
    s.previewOn = uint32_t(int32_t(Host().GetDialogItemValue(window, item)));
    record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  if (item != kDespeckleField && item != kDespeckleSlider) return false;
  const double value = Host().GetDialogItemValue(window, item);
  const double threshold = item == kDespeckleSlider ? value * 240 + kFewestDespeckleLevels : value;
  record.hostProc->RestartPreview();
  s.threshold = int16_t(std::clamp<double>(std::trunc(threshold), kFewestDespeckleLevels, kMostDespeckleLevels));
  ShowDespeckleThreshold(window, s.threshold, item);
  Host().UpdateDialogItem(window, item == kDespeckleSlider ? kDespeckleField : kDespeckleSlider);
  RerunFilter<Despeckle>(record);
  return true;
}

const DialogTable<FilterRecord> kDespeckleEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &DespeckleOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          const DespeckleSettings& s = DespeckleOf(record);
          InitNumberField(window, kDespeckleField, kFewestDespeckleLevels, kMostDespeckleLevels, 1.0, 0);
          InitUnitSlider(window, kDespeckleSlider, 2, 5);
          Host().InitCheckBoxItem(window, kDespecklePreview);
          record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
          Host().SetDialogItemValue(window, kDespecklePreview, s.previewOn);
          ShowDespeckleThreshold(window, s.threshold, 0);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&DespeckleItem)
        .On<TM_DIALOG_ITEM_HIT>(&DespeckleItem);

int32_t DespeckleDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kDespeckleEvents.Dispatch(window, item, code, extra);
}

int16_t RunDespeckleDialog(FilterRecord& record) {
  return RunFilterDialog(kDespeckleDialog, kDespeckleTitle, &DespeckleDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
