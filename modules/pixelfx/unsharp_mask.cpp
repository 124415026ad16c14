// Unsharp Mask: each pixel brighter than its Gaussian blur by more than the
// threshold gains the difference scaled by the amount; darker pixels and
// those within the threshold stay as they are.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "gaussian_plane.h"
#include "radius_slider.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kUnsharpDialog = 5255;
constexpr int32_t kUnsharpTitle = 18090;
constexpr int32_t kAmountSlider = 100, kAmountField = 101, kThresholdSlider = 104, kThresholdField = 105;
constexpr RadiusItems kUnsharpRadiusItems{102, 103, 4875, 2500, 1.0};
constexpr uint32_t kUnsharpRadiusKey = 0x8ACB, kUnsharpAmountKey = 0x8ACC, kUnsharpThresholdKey = 0x8ACD;
constexpr DescriptorKey kUnsharpKeys[] = {{kUnsharpRadiusKey, FourCC("urad")},
                                          {kUnsharpAmountKey, FourCC("uamt"), DescriptorType::kDouble},
                                          {kUnsharpThresholdKey, FourCC("uthd")}};

struct UnsharpMaskSettings {
  GaussianKernel kernel;
  double amount;      // per cent, 1..500
  int16_t threshold;  // levels, 0..255
  uint8_t showDialog;
  uint8_t unused;
  Progress progress;
  uint32_t previewOn;
  uint8_t spare[4096];
};
static_assert(sizeof(UnsharpMaskSettings) == 13360);
static_assert(offsetof(UnsharpMaskSettings, amount) == 9240);
static_assert(offsetof(UnsharpMaskSettings, progress) == 9252);

UnsharpMaskSettings& UnsharpOf(FilterRecord& record) { return *static_cast<UnsharpMaskSettings*>(record.parameters); }

bool UnsharpValuesValid(int32_t radius, double amount, int32_t threshold) {
  return IsGaussianRadius(radius) && amount >= 1 && amount <= 500 && threshold >= 0 && threshold <= 255;
}

WorkBuffer gUnsharpBuffer;

// o + ((o - b) x A >> 5) where o - b exceeds the threshold, A = trunc(amount x 160 / 500).
void SharpenBand(FilterRecord& record, const Rect16& band, const void* data) {
  // The band callback's data is the settings this filter passed in.
  const auto& s = *static_cast<const UnsharpMaskSettings*>(data);
  const auto strength = int32_t(std::trunc(s.amount * 160.0 / 500.0));
  const uint8_t* in = BandInput(record, band);
  uint8_t* out = BandOutput(record, band);
  for (int32_t r = 0; r < band.bottom - band.top; ++r) {
    const uint8_t* o = in + intptr_t(r) * record.inRowBytes;
    uint8_t* b = out + intptr_t(r) * record.outRowBytes;
    for (int32_t c = 0; c < band.right - band.left; ++c) {
      const int32_t d = o[c] - b[c];
      b[c] = d > s.threshold ? uint8_t(std::clamp(o[c] + ((d * strength) >> 5), 0, 255)) : o[c];
    }
  }
}

int16_t WriteUnsharpDescriptor(FilterRecord& record) {
  const UnsharpMaskSettings& s = UnsharpOf(record);
  return WriteDescriptorFields(record, kUnsharpKeys, s.kernel.radius, s.amount, s.threshold);
}

int16_t RunUnsharpDialog(FilterRecord& record);

struct UnsharpMask {
  static constexpr int32_t kPiplId = 16330;
  static constexpr int32_t kAboutString = 18091;
  using Settings = UnsharpMaskSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.kernel.radius = 10;
    s.amount = 100.0;
    s.threshold = 0;
    s.previewOn = 1;
    ForgetGaussianKernel(s.kernel);
  }
  // The stored kernel word is another run's: it is forgotten.
  static bool Stored(Settings& s) {
    ForgetGaussianKernel(s.kernel);
    return UnsharpValuesValid(s.kernel.radius, s.amount, s.threshold) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static void Finish(FilterRecord& record) {
    if (record.parameters != nullptr) ReleaseGaussianKernel(UnsharpOf(record).kernel);
    FreeWorkBuffer(gUnsharpBuffer);
  }
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) {
    Settings& s = UnsharpOf(record);
    return GaussianPlaneStep(record, s.kernel, gUnsharpBuffer, &SharpenBand, &s, s.progress);
  }
  // A 24-byte block: radius (tenths) at 0, amount at 8, threshold at 16;
  // values out of range are ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 24);
    if (block == nullptr) return 0;
    int32_t radius = 0, threshold = 0;
    double amount = 0;
    std::memcpy(&radius, block, 4);
    std::memcpy(&amount, block + 8, 8);
    std::memcpy(&threshold, block + 16, 4);
    if (!UnsharpValuesValid(int16_t(radius), amount, int16_t(threshold))) return 0;
    Settings& s = UnsharpOf(record);
    s.kernel.radius = int16_t(radius);
    s.amount = amount;
    s.threshold = int16_t(threshold);
    return WriteUnsharpDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request);
};
const bool kUnsharpListed = ListFilter<UnsharpMask>();

int16_t StartUnsharp(FilterRecord& record) {
  UnsharpMaskSettings& s = UnsharpOf(record);
  int32_t radius = s.kernel.radius, threshold = s.threshold;
  double amount = s.amount;
  if (const int16_t status = ReadDescriptorFields(record, kUnsharpKeys, radius, amount, threshold); status != 0)
    return status;
  if (!UnsharpValuesValid(radius, amount, threshold)) return kFilterDescriptorFailed;
  s.kernel.radius = int16_t(radius);
  s.amount = amount;
  s.threshold = int16_t(threshold);
  if (ReserveWorkBuffer(gUnsharpBuffer, kBlurBufferBytes) != 0) return int16_t(kResultOutOfMemory);
  if (const int16_t status = PrepareGaussianKernel(s.kernel); status != 0) return status;
  if (const int16_t status = StartWithPreviewDialog<UnsharpMask>(record, &RunUnsharpDialog); status != 0) return status;
  return WriteUnsharpDescriptor(record);
}

int16_t UnsharpMask::Start(FilterRecord& record) {
  const int16_t status = StartUnsharp(record);
  if (status != 0) FreeWorkBuffer(gUnsharpBuffer);
  return status;
}

// Selector 29: the radius in whole pixels, the amount and threshold as they are.
int32_t TranslateUnsharpItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                             uint32_t type) {
  if (key != kUnsharpRadiusKey && key != kUnsharpAmountKey && key != kUnsharpThresholdKey) return 0;
  if (key == kUnsharpAmountKey) {
    if (type != kTypeDouble) return kFilterDescriptorFailed;
    double amount = 0;
    if (const int32_t status = actions.ReadDouble(reader, &amount); status != 0) return status;
    return actions.PutDouble(writer, key, amount);
  }
  if (type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  return actions.PutInteger(writer, key, key == kUnsharpRadiusKey ? value / 10 : value);
}

int16_t UnsharpMask::BuildActionDescriptor(const FilterConvertRequest& request) {
  return TranslateDescriptor(request, &TranslateUnsharpItem);
}

// The dialog.

void ShowUnsharpAmount(DialogWindow* window, double amount, int32_t except) {
  if (except != kAmountSlider) Host().SetDialogItemValue(window, kAmountSlider, amount / 500.0);
  if (except != kAmountField) Host().SetDialogItemValue(window, kAmountField, amount);
}
void ShowUnsharpThreshold(DialogWindow* window, int32_t threshold, int32_t except) {
  if (except != kThresholdSlider) Host().SetDialogItemValue(window, kThresholdSlider, threshold / 255.0);
  if (except != kThresholdField) Host().SetDialogItemValue(window, kThresholdField, threshold);
}

bool IsUnsharpItem(int32_t item) { return item >= kAmountSlider && item <= kThresholdField; }

bool UnsharpChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (!IsUnsharpItem(item)) return false;
  UnsharpMaskSettings& s = UnsharpOf(record);
  record.hostProc->RestartPreview();
  if (RadiusItemChanged(window, kUnsharpRadiusItems, item, &s.kernel.radius)) {
    // A value typed and not yet committed still reaches the run OK ends with.
    if (const int16_t status = PrepareGaussianKernel(s.kernel); status != 0) EndFilterDialog(window, status);
    return true;
  }
  const double value = Host().GetDialogItemValue(window, item);
  if (item == kAmountSlider || item == kAmountField) {
    s.amount = std::clamp(item == kAmountSlider ? value * 500.0 : value, 1.0, 500.0);
    ShowUnsharpAmount(window, s.amount, item);
    Host().UpdateDialogItem(window, item == kAmountSlider ? kAmountField : kAmountSlider);
  } else {
    s.threshold = int16_t(std::clamp(std::trunc(item == kThresholdSlider ? value * 255.0 : value), 0.0, 255.0));
    ShowUnsharpThreshold(window, s.threshold, item);
    Host().UpdateDialogItem(window, item == kThresholdSlider ? kThresholdField : kThresholdSlider);
  }
  return true;
}

bool UnsharpCommitted(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (!IsUnsharpItem(item)) return false;
  int16_t status = PrepareGaussianKernel(UnsharpOf(record).kernel);
  if (status == 0) status = RerunFilter<UnsharpMask>(record);
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kUnsharpEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &UnsharpOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          UnsharpMaskSettings& s = UnsharpOf(record);
          for (const int32_t slider : {kAmountSlider, kThresholdSlider}) InitUnitSlider(window, slider, 2, 5);
          InitNumberField(window, kAmountField, 1.0, 500.0, 1.0, 0);
          InitNumberField(window, kThresholdField, 0.0, 255.0, 1.0, 0);
          s.amount = std::clamp(s.amount, 1.0, 500.0);
          InitRadiusItems(window, kUnsharpRadiusItems, s.kernel.radius);
          ShowUnsharpAmount(window, s.amount, 0);
          ShowUnsharpThreshold(window, s.threshold, 0);
          InitPreviewBox(window, record, s.previewOn);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&UnsharpChanged)
        .On<TM_DIALOG_ITEM_HIT>(&UnsharpCommitted);

int32_t UnsharpDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kUnsharpEvents.Dispatch(window, item, code, extra);
}

int16_t RunUnsharpDialog(FilterRecord& record) {
  return RunFilterDialog(kUnsharpDialog, kUnsharpTitle, &UnsharpDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
