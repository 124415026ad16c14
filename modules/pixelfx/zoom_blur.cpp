// Zoom Blur: every pixel averaged with samples on the ray from the centre
// through it, at distances scaled by a constant step, as if zooming during
// the exposure; sampling stops at the first sample outside the image.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "centred_blur.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "sdk/fourcc.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kZoomBlurPiplId = 18250;
constexpr int16_t kZoomBlurDialog = 7782;
constexpr int32_t kZoomBlurTitle = 18111;

struct ZoomBlurSettings {
  int32_t zoom;          // -100..100: the factor's step in ten-thousandths per unit of smoothness
  int32_t span;          // 1..100 samples
  int32_t imageRows;     // derived: the height plus 1
  int32_t imageColumns;  // derived: the width plus 1
  double smoothness;     // 1..10
  int16_t centerV;       // derived
  int16_t centerH;
  int32_t offsetH;  // -1000..1000
  int32_t offsetV;
  uint8_t centerInImage;
  uint8_t showDialog;
  uint8_t unused[2];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(ZoomBlurSettings) == 56);
static_assert(offsetof(ZoomBlurSettings, progress) == 40);

constexpr DescriptorKey kZoomBlurKeys[] = {{0x8995, FourCC("magf")},
                                           {0x8996, FourCC("spaf")},
                                           {0x8997, FourCC("rows")},
                                           {0x8998, FourCC("cols")},
                                           {0x8999, FourCC("smth"), DescriptorType::kDouble},
                                           {0x899A, FourCC("ctrh")},
                                           {0x899B, FourCC("ctrv")},
                                           {0x899C, FourCC("ofth")},
                                           {0x899D, FourCC("oftv")},
                                           {0x899E, FourCC("ctin"), DescriptorType::kBoolean}};

ZoomBlurSettings& ZoomBlurOf(FilterRecord& record) { return *static_cast<ZoomBlurSettings*>(record.parameters); }

bool ZoomBlurValuesValid(int32_t zoom, int32_t span, double smoothness, int32_t offsetH, int32_t offsetV,
                         int32_t inImage) {
  return zoom >= -100 && zoom <= 100 && span >= 1 && span <= 100 && smoothness >= 1 && smoothness <= 10 &&
         offsetH >= -1000 && offsetH <= 1000 && offsetV >= -1000 && offsetV <= 1000 && (inImage == 0 || inImage == 1);
}

// The scale of sample i: 1 + i x k, held as a 32-bit float.
std::vector<float> ZoomFactors(const ZoomBlurSettings& s) {
  const auto k = float(s.zoom * (s.smoothness * 0.0001));
  std::vector<float> factors(size_t(std::max(s.span, 1)));
  for (size_t i = 0; i < factors.size(); ++i) factors[i] = float(double(i) * k + 1.0);
  return factors;
}

void ZoomBlurRect(FilterRecord& record, const ZoomBlurSettings& s, const std::vector<float>& factors) {
  const Rect16 out = record.outRect, in = record.inRect;
  if (IsEmpty(in)) return;
  const auto* src = static_cast<const uint8_t*>(record.inData);
  auto* dst = static_cast<uint8_t*>(record.outData);
  for (int32_t y = out.top; y < out.bottom; ++y) {
    uint8_t* row = dst + int64_t(y - out.top) * record.outRowBytes;
    for (int32_t x = out.left; x < out.right; ++x) {
      const int32_t dx = x - s.centerH, dy = y - s.centerV;
      int32_t sum = 0, count = 0;
      for (const float f : factors) {
        const auto sx = int32_t(std::trunc(s.centerH + dx * double(f)));
        const auto sy = int32_t(std::trunc(s.centerV + dy * double(f)));
        if (sx < in.left || sx >= in.right || sy < in.top || sy >= in.bottom) break;
        sum += src[int64_t(sy) * record.inRowBytes + sx];
        ++count;
      }
      row[x - out.left] = uint8_t(sum / std::max(count, 1));
    }
  }
}

int16_t ZoomBlurPassContinue(FilterRecord& record) {
  ZoomBlurSettings& s = ZoomBlurOf(record);
  record.outRect = record.hostProc->workRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  record.inRect = {0, 0, int16_t(record.imageSize.v), int16_t(record.imageSize.h)};
  s.imageRows = record.inRect.bottom + 1;
  s.imageColumns = record.inRect.right + 1;
  const BlurCentre centre =
      CentreOfBlur(record, s.imageRows, s.imageColumns, s.centerInImage != 0, s.offsetH, s.offsetV);
  s.centerV = centre.row;
  s.centerH = centre.column;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (!IsEmpty(record.outRect) && record.inData != nullptr && record.outData != nullptr)
    ZoomBlurRect(record, s, ZoomFactors(s));
  return EndPlane(record, PlaneRule::kWithTransparency, false, s.progress);
}

int16_t RunZoomBlurDialog(FilterRecord& record);

struct ZoomBlur {
  static constexpr int32_t kPiplId = kZoomBlurPiplId;
  static constexpr int32_t kAboutString = 18116;
  using Settings = ZoomBlurSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.zoom = 10;
    s.span = 6;
    s.smoothness = 5.0;
    s.offsetH = s.offsetV = 0;
    s.centerInImage = 1;
    s.previewOn = 1;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) {
    return ZoomBlurValuesValid(s.zoom, s.span, s.smoothness, s.offsetH, s.offsetV, s.centerInImage) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return ZoomBlurPassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = ZoomBlurOf(record);
    return WriteDescriptorFields(record, kZoomBlurKeys, s.zoom, s.span, s.imageRows, s.imageColumns, s.smoothness,
                                 s.centerH, s.centerV, s.offsetH, s.offsetV, s.centerInImage);
  }
  // The centre, zoom, span, smoothness and offsets; values out of range are
  // refused and nothing is stored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 48);
    if (block == nullptr) return 0;
    int32_t words[12];
    std::memcpy(words, block, sizeof words);
    double smoothness = 0;
    std::memcpy(&smoothness, block + 24, 8);
    Settings& s = ZoomBlurOf(record);
    if (!ZoomBlurValuesValid(words[1], words[2], smoothness, words[8], words[9], s.centerInImage))
      return kFilterBadParameters;
    s.centerV = int16_t(words[0] & 0xFFFF);
    s.centerH = int16_t(uint32_t(words[0]) >> 16);
    s.zoom = words[1];
    s.span = words[2];
    s.smoothness = smoothness;
    s.offsetH = words[8];
    s.offsetV = words[9];
    return WriteDescriptor(record);
  }
};
const bool kZoomBlurListed = ListFilter<ZoomBlur>();

int16_t ZoomBlur::Start(FilterRecord& record) {
  Settings& s = ZoomBlurOf(record);
  Settings read = s;
  int32_t inImage = read.centerInImage;
  if (const int16_t status =
          ReadDescriptorFields(record, kZoomBlurKeys, read.zoom, read.span, read.imageRows, read.imageColumns,
                               read.smoothness, read.centerH, read.centerV, read.offsetH, read.offsetV, inImage);
      status != 0)
    return status;
  if (!ZoomBlurValuesValid(read.zoom, read.span, read.smoothness, read.offsetH, read.offsetV, inImage))
    return kFilterDescriptorFailed;
  read.centerInImage = uint8_t(inImage);
  s = read;
  if (const int16_t status = StartWithPreviewDialog<ZoomBlur>(record, &RunZoomBlurDialog); status != 0) return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kSpanItems{7784, 7783, 1, 100};
constexpr SliderField kZoomItems{7785, 7786, -100, 100};
constexpr SliderField kSmoothnessItems{7788, 7787, 1, 10};
constexpr int32_t kZoomPreviewBox = 7789;
constexpr CentringItems kZoomCentring{7793, 7794, 7795, 7796, 7791, 7792};

CentringSettings ZoomCentringOf(ZoomBlurSettings& s) { return {&s.offsetH, &s.offsetV, &s.centerInImage}; }

void InitZoomBlurDialog(FilterRecord& record, DialogWindow* window) {
  ZoomBlurSettings& s = ZoomBlurOf(record);
  for (const SliderField& pair : {kSpanItems, kZoomItems, kSmoothnessItems}) InitSliderField(window, pair);
  ShowSliderField(window, kSpanItems, s.span);
  ShowSliderField(window, kZoomItems, s.zoom);
  ShowSliderField(window, kSmoothnessItems, s.smoothness);
  InitCentringItems(window, kZoomCentring, ZoomCentringOf(s));
  Host().InitCheckBoxItem(window, kZoomPreviewBox);
  Host().SetDialogItemValue(window, kZoomPreviewBox, s.previewOn);
  record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
}

bool ZoomBlurItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  ZoomBlurSettings& s = ZoomBlurOf(record);
  if (item == kZoomPreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  if (IsSliderFieldItem(kSpanItems, item) || IsSliderFieldItem(kZoomItems, item)) {
    const bool span = IsSliderFieldItem(kSpanItems, item);
    const SliderField& pair = span ? kSpanItems : kZoomItems;
    record.hostProc->RestartPreview();
    const double value = std::clamp(std::trunc(SliderFieldChanged(window, pair, item)), pair.minimum, pair.maximum);
    (span ? s.span : s.zoom) = int32_t(value);
  } else if (IsSliderFieldItem(kSmoothnessItems, item)) {
    record.hostProc->RestartPreview();
    s.smoothness = std::clamp(SliderFieldChanged(window, kSmoothnessItems, item), 1.0, 10.0);
  } else if (CentringItemChanged(window, kZoomCentring, ZoomCentringOf(s), item)) {
    record.hostProc->RestartPreview();
  } else {
    return false;
  }
  RerunFilter<ZoomBlur>(record);
  return true;
}

const DialogTable<FilterRecord> kZoomBlurEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &ZoomBlurOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitZoomBlurDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&ZoomBlurItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&ZoomBlurItemChanged);

int32_t ZoomBlurDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kZoomBlurEvents.Dispatch(window, item, code, extra);
}

int16_t RunZoomBlurDialog(FilterRecord& record) {
  return RunFilterDialog(kZoomBlurDialog, kZoomBlurTitle, &ZoomBlurDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
