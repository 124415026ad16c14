// Maximum, Minimum, Median, Average and Dust & Scratches: each pixel of each
// plane replaced by a statistic of its square window, one description for
// the five that differ only in their kind.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "neighbourhood_kernels.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"
#include "work_buffer.h"

namespace lm::pixelfx {
namespace {

// The kind is its dialog's resource id.
enum class WindowKind : int16_t {
  kMaximum = 5236,
  kMinimum = 5240,
  kMedian = 5258,
  kAverage = 5262,
  kDustAndScratches = 5283,
};

constexpr int32_t kLargestWindowRadius = 16;
constexpr uint32_t kWindowWorkBytes = 655360;
constexpr int32_t kWindowRadiusSlider = 100, kWindowRadiusField = 101;
constexpr int32_t kWindowThresholdSlider = 104, kWindowThresholdField = 105;
constexpr DescriptorKey kWindowKeys[] = {{0x8AB7, FourCC("mmra")}, {0x8AB8, FourCC("mmth")}};

struct WindowSettings {
  int16_t radius;     // 1..16
  int16_t threshold;  // 0..255, Dust & Scratches only
  uint8_t showDialog;
  uint8_t unused[3];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(WindowSettings) == 20);
static_assert(offsetof(WindowSettings, progress) == 8);

WindowSettings& WindowOf(FilterRecord& record) { return *static_cast<WindowSettings*>(record.parameters); }

bool WindowValuesValid(int32_t radius, int32_t threshold) {
  return radius >= 1 && radius <= kLargestWindowRadius && threshold >= 0 && threshold <= 255;
}

// Maximum and Minimum keep their row pass here, grown to each rectangle.
WorkBuffer gWindowWork;

int16_t WindowPassContinue(FilterRecord& record, WindowKind kind) {
  WindowSettings& s = WindowOf(record);
  const int16_t r = s.radius;
  if (const int16_t status = DeliverWorkPlane(record, r); status != 0) return status;
  const Rect16 out = record.outRect;
  if (DeliveredPixels(record)) {
    const WindowPlane plane{static_cast<const uint8_t*>(record.inData) + intptr_t(r) * record.inRowBytes + r,
                            record.inRowBytes,
                            static_cast<uint8_t*>(record.outData),
                            record.outRowBytes,
                            out.bottom - out.top,
                            out.right - out.left,
                            r};
    const bool extreme = kind == WindowKind::kMaximum || kind == WindowKind::kMinimum;
    if (extreme && ReserveWorkBuffer(gWindowWork, uint32_t(plane.columns * (plane.rows + 2 * r))) != 0)
      return int16_t(kResultOutOfMemory);
    auto* buffer = static_cast<uint8_t*>(gWindowWork.block);
    switch (kind) {
      case WindowKind::kMaximum: WindowMaximum(plane, buffer); break;
      case WindowKind::kMinimum: WindowMinimum(plane, buffer); break;
      case WindowKind::kAverage: WindowAverage(plane); break;
      case WindowKind::kMedian: WindowMedian(plane); break;
      case WindowKind::kDustAndScratches: WindowMedian(plane, s.threshold); break;
    }
  }
  return EndPlane(record, PlaneRule::kAllPlanes, false, s.progress);
}

int16_t WriteWindowDescriptor(FilterRecord& record) {
  const WindowSettings& s = WindowOf(record);
  return WriteDescriptorFields(record, kWindowKeys, s.radius, s.threshold);
}

template <typename Spec>
int16_t RunWindowDialog(FilterRecord& record);

// The settings live in the host's block only, never in the settings store.
int16_t MakeWindowSettings(FilterRecord& record) {
  bool made = false;
  if (const int16_t status = EnsureSettingsBlock(record, sizeof(WindowSettings), &made); status != 0) return status;
  WindowSettings& s = WindowOf(record);
  if (made) s = WindowSettings{1, 0, 0, {}, {}, 1};
  s.showDialog = 1;
  return 0;
}

template <WindowKind kKind, int32_t kId, int32_t kAbout, int32_t kTitle>
struct WindowFilter {
  static constexpr WindowKind kind = kKind;
  static constexpr int32_t kPiplId = kId;
  static constexpr int32_t kAboutString = kAbout;
  static constexpr int32_t kTitleString = kTitle;
  using Settings = WindowSettings;
  static int16_t Parameters(FilterRecord& record) { return MakeWindowSettings(record); }
  static int16_t Start(FilterRecord& record) {
    if (ReserveWorkBuffer(gWindowWork, kWindowWorkBytes) != 0) return int16_t(kResultOutOfMemory);
    WindowSettings& s = WindowOf(record);
    int32_t radius = s.radius, threshold = s.threshold;
    int16_t status = ReadLeadingDescriptorFields(record, kWindowKeys, radius, threshold);
    if (status == 0 && !WindowValuesValid(radius, threshold)) status = kFilterDescriptorFailed;
    if (status == 0) {
      s.radius = int16_t(radius);
      s.threshold = int16_t(threshold);
      status = StartWithPreviewDialog<WindowFilter>(record, &RunWindowDialog<WindowFilter>);
    }
    if (status == 0) status = WriteWindowDescriptor(record);
    if (status != 0) FreeWorkBuffer(gWindowWork);
    return status;
  }
  static void Finish() { FreeWorkBuffer(gWindowWork); }
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return WindowPassContinue(record, kKind); }
  // A 4-byte word: the radius in its high half, the threshold in its low
  // half; values out of range are ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 4);
    if (block == nullptr) return 0;
    uint32_t word = 0;
    std::memcpy(&word, block, 4);
    const auto radius = int16_t(word >> 16), threshold = int16_t(word & 0xFFFF);
    if (!WindowValuesValid(radius, threshold)) return 0;
    WindowOf(record).radius = radius;
    WindowOf(record).threshold = threshold;
    return WriteWindowDescriptor(record);
  }
};

using Maximum = WindowFilter<WindowKind::kMaximum, 16510, 18069, 18064>;
using Minimum = WindowFilter<WindowKind::kMinimum, 16520, 18072, 18067>;
using Median = WindowFilter<WindowKind::kMedian, 16110, 18070, 18065>;
using Average = WindowFilter<WindowKind::kAverage, 16030, 18071, 18066>;
using DustAndScratches = WindowFilter<WindowKind::kDustAndScratches, 16120, 18073, 18068>;
const bool kWindowFiltersListed = ListFilter<Maximum>() && ListFilter<Minimum>() && ListFilter<Median>() &&
                                  ListFilter<Average>() && ListFilter<DustAndScratches>();

// The dialog.

void ShowWindowRadius(DialogWindow* window, int32_t radius, int32_t except) {
  if (except != kWindowRadiusSlider)
    Host().SetDialogItemValue(window, kWindowRadiusSlider,
                              radius < 1 ? 0.0 : (radius - 1) / double(kLargestWindowRadius - 1));
  if (except != kWindowRadiusField) Host().SetDialogItemValue(window, kWindowRadiusField, radius);
}
void ShowWindowThreshold(DialogWindow* window, int32_t threshold, int32_t except) {
  if (except != kWindowThresholdSlider) Host().SetDialogItemValue(window, kWindowThresholdSlider, threshold / 255.0);
  if (except != kWindowThresholdField) Host().SetDialogItemValue(window, kWindowThresholdField, threshold);
}

bool IsWindowItem(int32_t item, bool withThreshold) {
  return item == kWindowRadiusSlider || item == kWindowRadiusField ||
         (withThreshold && (item == kWindowThresholdSlider || item == kWindowThresholdField));
}

template <typename Spec>
bool WindowItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (!IsWindowItem(item, Spec::kind == WindowKind::kDustAndScratches)) return false;
  WindowSettings& s = WindowOf(record);
  record.hostProc->RestartPreview();
  const double value = Host().GetDialogItemValue(window, item);
  if (item == kWindowRadiusSlider || item == kWindowRadiusField) {
    const double radius = item == kWindowRadiusSlider ? value * (kLargestWindowRadius - 1) + 1.0 + 0.5 : value;
    s.radius = int16_t(std::clamp(std::trunc(radius), 1.0, double(kLargestWindowRadius)));
    ShowWindowRadius(window, s.radius, item);
    Host().UpdateDialogItem(window, item == kWindowRadiusSlider ? kWindowRadiusField : kWindowRadiusSlider);
  } else {
    s.threshold = int16_t(std::clamp(std::trunc(item == kWindowThresholdSlider ? value * 255.0 : value), 0.0, 255.0));
    ShowWindowThreshold(window, s.threshold, item);
    Host().UpdateDialogItem(window, item == kWindowThresholdSlider ? kWindowThresholdField : kWindowThresholdSlider);
  }
  return true;
}

template <typename Spec>
bool WindowItemCommitted(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (!IsWindowItem(item, Spec::kind == WindowKind::kDustAndScratches)) return false;
  if (const int16_t status = RerunFilter<Spec>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

template <typename Spec>
const DialogTable<FilterRecord> kWindowEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &WindowOf(record).previewOn);
        })
        .template On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          const WindowSettings& s = WindowOf(record);
          InitUnitSlider(window, kWindowRadiusSlider, 2, 5);
          InitNumberField(window, kWindowRadiusField, 1.0, kLargestWindowRadius, 1.0, 0);
          ShowWindowRadius(window, s.radius, 0);
          if (Spec::kind == WindowKind::kDustAndScratches) {
            InitUnitSlider(window, kWindowThresholdSlider, 2, 5);
            InitNumberField(window, kWindowThresholdField, 0.0, 255.0, 1.0, 0);
            ShowWindowThreshold(window, s.threshold, 0);
          }
          InitPreviewBox(window, record, s.previewOn);
          return true;
        })
        .template On<TM_DIALOG_CHANGED>(&WindowItemChanged<Spec>)
        .template On<TM_DIALOG_ITEM_HIT>(&WindowItemCommitted<Spec>);

template <typename Spec>
int32_t WindowDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kWindowEvents<Spec>.Dispatch(window, item, code, extra);
}

template <typename Spec>
int16_t RunWindowDialog(FilterRecord& record) {
  return RunFilterDialog(int16_t(Spec::kind), Spec::kTitleString, &WindowDialogProc<Spec>, &record);
}

}  // namespace
}  // namespace lm::pixelfx
