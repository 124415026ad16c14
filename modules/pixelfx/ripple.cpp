// Ripple: each pixel of the filter rectangle turned about its centre by an
// angle that oscillates with the distance from it, so that concentric rings
// turn one way and the other; nearest sampling.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "distort_pass.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kRipplePiplId = 18247;
constexpr int16_t kRippleDialog = 7642;
constexpr int32_t kRippleTitle = 18108;

struct RippleSettings {
  double spin;         // the largest angle in degrees, -100..100
  int16_t frequency;   // waves, 0..50
  int16_t clustering;  // the angle's multiplier less one, 0..30
  uint32_t unused;
  double decay;  // 0..1
  uint8_t bullseye;
  uint8_t highFrequency;
  uint8_t modifiers;  // the two modifiers apply only when this is set
  uint8_t corners;    // the waves reach the corners
  uint32_t previewOn;
  uint8_t showDialog;
  uint8_t unused2[3];
  Progress progress;
  uint32_t unused3;
};
static_assert(sizeof(RippleSettings) == 48);
static_assert(offsetof(RippleSettings, progress) == 36);

constexpr DescriptorKey kRippleKeys[] = {{35517, FourCC("rang"), DescriptorType::kDouble},
                                         {35518, FourCC("rwav")},
                                         {35519, FourCC("rclt")},
                                         {35520, FourCC("rdec"), DescriptorType::kDouble},
                                         {35521, FourCC("rbul"), DescriptorType::kBoolean},
                                         {35526, FourCC("rmul"), DescriptorType::kBoolean},
                                         {35527, FourCC("rmod"), DescriptorType::kBoolean},
                                         {35528, FourCC("rcrn"), DescriptorType::kBoolean}};

RippleSettings& RippleOf(FilterRecord& record) { return *static_cast<RippleSettings*>(record.parameters); }

bool IsFlag(int64_t v) { return v == 0 || v == 1; }

bool RippleValuesValid(double spin, int64_t frequency, int64_t clustering, double decay, int64_t bullseye,
                       int64_t highFrequency, int64_t modifiers, int64_t corners) {
  return spin >= -100 && spin <= 100 && frequency >= 0 && frequency <= 50 && clustering >= 0 && clustering <= 30 &&
         decay >= 0 && decay <= 1 && IsFlag(bullseye) && IsFlag(highFrequency) && IsFlag(modifiers) && IsFlag(corners);
}
bool RippleValid(const RippleSettings& s) {
  return RippleValuesValid(s.spin, s.frequency, s.clustering, s.decay, s.bullseye, s.highFrequency, s.modifiers,
                           s.corners);
}

struct RippleGeometry {
  const RippleSettings* s;
  int32_t width, height;
  double waveNumber, spin, half, decay;
};

void RippleMap(const FilterRecord& record, const Rect16& out, SourcePoint* points, const void* context) {
  const auto& g = *static_cast<const RippleGeometry*>(context);
  const RippleSettings& s = *g.s;
  const int32_t cx = g.width >> 1, cy = g.height >> 1;
  for (int32_t row = out.top; row < out.bottom; ++row) {
    for (int32_t column = out.left; column < out.right; ++column, ++points) {
      const int32_t x = column - record.filterRect.left - cx, y = row - record.filterRect.top - cy;
      const double r = std::sqrt(double(x) * x + double(y) * y);
      double a = (s.clustering + 1) * std::sin((1 - g.decay * r) * g.waveNumber * r) * g.spin;
      if (s.modifiers != 0) {
        if (s.bullseye != 0 && a < 0) a = 0;
        if (s.highFrequency != 0) a = std::sqrt(std::fabs(a));
      }
      // A decay over a radius of 0 turns nothing.
      if (!std::isfinite(a)) a = 0;
      double u = x * std::cos(a) - y * std::sin(a), v = y * std::cos(a) + x * std::sin(a);
      if (s.corners == 0 && r > g.half) {
        u = x;
        v = y;
      }
      const double sx = std::clamp(u + cx, 0.0, double(g.width - 1)),
                   sy = std::clamp(v + cy, 0.0, double(g.height - 1));
      *points = {sx, sy, int32_t(sx + 0.5), int32_t(sy + 0.5), SourceKind::kNearest};
    }
  }
}

int16_t RipplePassContinue(FilterRecord& record) {
  RippleSettings& s = RippleOf(record);
  const Rect16 f = record.filterRect;
  const int32_t height = f.bottom - f.top, width = f.right - f.left;
  const double diagonal = std::sqrt(double(width) * width + double(height) * height);
  const double half = std::min(width >> 1, height >> 1);
  const RippleGeometry g{&s,
                         width,
                         height,
                         s.frequency * 6.283185307179586 / (diagonal / 2.0),
                         s.spin * 0.017453292519943295,
                         half,
                         s.decay / (s.corners != 0 ? diagonal : half)};
  return DistortPassContinue(record, {&RippleMap, &g, false}, s.progress);
}

int32_t TranslateRippleItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                            uint32_t type) {
  const DescriptorKey* known = std::find_if(std::begin(kRippleKeys), std::end(kRippleKeys),
                                            [key](const DescriptorKey& k) { return k.key == key; });
  if (known == std::end(kRippleKeys)) return kFilterDescriptorFailed;
  switch (known->type) {
    case DescriptorType::kDouble: {
      if (type != kTypeDouble) return kFilterDescriptorFailed;
      double value = 0;
      if (const int32_t status = actions.ReadDouble(reader, &value); status != 0) return status;
      return actions.PutDouble(writer, key, value);
    }
    case DescriptorType::kBoolean: {
      if (type != kTypeBoolean) return kFilterDescriptorFailed;
      uint8_t value = 0;
      if (const int32_t status = actions.ReadBoolean(reader, &value); status != 0) return status;
      return actions.PutBoolean(writer, key, value);
    }
    case DescriptorType::kInteger: break;
  }
  if (type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  return actions.PutInteger(writer, key, value);
}

int16_t RunRippleDialog(FilterRecord& record);

struct Ripple {
  static constexpr int32_t kPiplId = kRipplePiplId;
  static constexpr int32_t kAboutString = 18113;
  using Settings = RippleSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.spin = 90.0;
    s.frequency = 3;
    s.clustering = 0;
    s.decay = 0.0;
    s.bullseye = s.highFrequency = s.modifiers = s.corners = 0;
    s.previewOn = 1;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) { return RippleValid(s) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static void Finish() { FreeDistortTable(); }
  static int16_t PassContinue(FilterRecord& record) { return RipplePassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = RippleOf(record);
    return WriteDescriptorFields(record, kRippleKeys, s.spin, s.frequency, s.clustering, s.decay, s.bullseye,
                                 s.highFrequency, s.modifiers, s.corners);
  }
  // Every value; a block with one out of range is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 32);
    if (block == nullptr) return 0;
    Settings read = RippleOf(record);
    uint32_t counts = 0;
    std::memcpy(&read.spin, block, 8);
    std::memcpy(&counts, block + 8, 4);
    std::memcpy(&read.decay, block + 16, 8);
    read.frequency = int16_t(counts & 0xFFFF);
    read.clustering = int16_t(counts >> 16);
    read.bullseye = block[24];
    read.highFrequency = block[25];
    read.modifiers = block[26];
    read.corners = block[27];
    if (!RippleValid(read)) return 0;
    RippleOf(record) = read;
    return WriteDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateRippleItem);
  }
};
const bool kRippleListed = ListFilter<Ripple>();

int16_t Ripple::Start(FilterRecord& record) {
  Settings& s = RippleOf(record);
  Settings read = s;
  if (const int16_t status =
          ReadDescriptorFields(record, kRippleKeys, read.spin, read.frequency, read.clustering, read.decay,
                               read.bullseye, read.highFrequency, read.modifiers, read.corners);
      status != 0)
    return status;
  if (!RippleValid(read)) return kFilterDescriptorFailed;
  s = read;
  if (const int16_t status = StartWithPreviewDialog<Ripple>(record, &RunRippleDialog); status != 0) return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kRippleSpinItems{7643, 7645, -100, 100};
constexpr SliderField kFrequencyItems{7647, 7648, 0, 50};
constexpr SliderField kClusteringItems{7649, 7650, 0, 30};
constexpr SliderField kDecayItems{7658, 7657, 0, 100};  // the field shows percent
constexpr int32_t kModifierBox = 7655;
constexpr int32_t kHighFrequencyRadio = 7652;
constexpr int32_t kBullseyeRadio = 7651;
constexpr int32_t kCornersBox = 7656;
constexpr int32_t kRipplePreviewBox = 7644;

void ShowModifiers(DialogWindow* window, const RippleSettings& s) {
  for (const int32_t radio : {kHighFrequencyRadio, kBullseyeRadio}) {
    if (s.modifiers != 0) {
      Host().EnableDialogItem(window, radio);
    } else {
      Host().DisableDialogItem(window, radio);
    }
  }
  Host().SetDialogItemValue(window, kBullseyeRadio, s.modifiers != 0 ? s.bullseye : 0);
  Host().SetDialogItemValue(window, kHighFrequencyRadio, s.modifiers != 0 ? s.highFrequency : 0);
}

void InitRippleDialog(FilterRecord& record, DialogWindow* window) {
  RippleSettings& s = RippleOf(record);
  for (const SliderField& pair : {kRippleSpinItems, kFrequencyItems, kClusteringItems, kDecayItems})
    InitSliderField(window, pair);
  for (const int32_t box : {kRipplePreviewBox, kCornersBox, kModifierBox}) Host().InitCheckBoxItem(window, box);
  for (const int32_t radio : {kHighFrequencyRadio, kBullseyeRadio}) Host().InitRadioButtonItem(window, radio);
  record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
  ShowSliderField(window, kRippleSpinItems, s.spin);
  ShowSliderField(window, kFrequencyItems, s.frequency);
  ShowSliderField(window, kClusteringItems, s.clustering);
  ShowSliderField(window, kDecayItems, s.decay * 100);
  Host().SetDialogItemValue(window, kModifierBox, s.modifiers);
  ShowModifiers(window, s);
  Host().SetDialogItemValue(window, kCornersBox, s.corners);
  Host().SetDialogItemValue(window, kRipplePreviewBox, s.previewOn);
}

bool RippleItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  RippleSettings& s = RippleOf(record);
  if (item == kRipplePreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  const auto value = [&](const SliderField& pair) {
    return std::clamp(SliderFieldChanged(window, pair, item), pair.minimum, pair.maximum);
  };
  if (IsSliderFieldItem(kRippleSpinItems, item)) {
    record.hostProc->StopPreview();
    s.spin = value(kRippleSpinItems);
  } else if (IsSliderFieldItem(kFrequencyItems, item)) {
    record.hostProc->StopPreview();
    s.frequency = int16_t(std::trunc(value(kFrequencyItems)));
  } else if (IsSliderFieldItem(kClusteringItems, item)) {
    record.hostProc->StopPreview();
    s.clustering = int16_t(std::trunc(value(kClusteringItems)));
  } else if (IsSliderFieldItem(kDecayItems, item)) {
    record.hostProc->StopPreview();
    s.decay = value(kDecayItems) / 100;
  } else if (item == kBullseyeRadio || item == kHighFrequencyRadio) {
    record.hostProc->StopPreview();
    s.bullseye = item == kBullseyeRadio ? 1 : 0;
    s.highFrequency = item == kHighFrequencyRadio ? 1 : 0;
    ShowModifiers(window, s);
  } else if (item == kModifierBox) {
    record.hostProc->StopPreview();
    s.modifiers = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    if (s.modifiers != 0 && s.bullseye == 0 && s.highFrequency == 0) s.highFrequency = 1;
    ShowModifiers(window, s);
  } else if (item == kCornersBox) {
    record.hostProc->StopPreview();
    s.corners = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
  } else {
    return false;
  }
  if (const int16_t status = RerunFilter<Ripple>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kRippleEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &RippleOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitRippleDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&RippleItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&RippleItemChanged);

int32_t RippleDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kRippleEvents.Dispatch(window, item, code, extra);
}

int16_t RunRippleDialog(FilterRecord& record) {
  return RunFilterDialog(kRippleDialog, kRippleTitle, &RippleDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
