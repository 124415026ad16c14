// Trace Contour: a black line along the border between the pixels below a
// level and those at or above it, on the pixels above (Lower) or below
// (Upper) the border; everything else white.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "sdk/fourcc.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kTraceContourPiplId = 16410;
constexpr int16_t kTraceContourDialog = 5259;
constexpr int32_t kTraceContourTitle = 18088;

struct TraceContourSettings {
  int16_t level;  // 0..255
  uint8_t upper;  // 0 Lower, 1 Upper
  uint8_t showDialog;
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(TraceContourSettings) == 16);

constexpr DescriptorKey kTraceContourKeys[] = {{0x8AC9, FourCC("tclv")},
                                               {0x8ACA, FourCC("tcup"), DescriptorType::kBoolean}};

TraceContourSettings& TraceContourOf(FilterRecord& record) {
  return *static_cast<TraceContourSettings*>(record.parameters);
}

bool TraceContourValuesValid(int32_t level, int32_t upper) {
  return level >= 0 && level <= 255 && upper >= 0 && upper <= 1;
}

// The neighbours above, left, right and below exist: the input reaches one
// pixel further, edges repeated.
void TraceContourBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  uint8_t* out = BandOutput(*record, *band);
  if (record->imageMode == kModeLab && (record->outLoPlane == 1 || record->outLoPlane == 2)) {
    Services().pixelOps->FillPixels(rows, columns, out, record->outRowBytes, 1, 128);
    return;
  }
  const TraceContourSettings& s = TraceContourOf(*record);
  const auto level = uint8_t(s.level);
  const bool upper = s.upper != 0;
  auto marked = [&](uint8_t v) { return upper ? v >= level : v < level; };
  const uint8_t* in = BandInput(*record, *band);
  const int32_t stride = record->inRowBytes;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const uint8_t* p = in + int64_t(r) * stride + c;
      const bool self = marked(*p);
      const bool any = self || marked(p[-stride]) || marked(p[-1]) || marked(p[1]) || marked(p[stride]);
      out[int64_t(r) * record->outRowBytes + c] = !any || self ? 255 : 0;
    }
  }
}

int16_t RunTraceContourDialog(FilterRecord& record);

struct TraceContour {
  static constexpr int32_t kPiplId = kTraceContourPiplId;
  static constexpr int32_t kAboutString = 18089;
  using Settings = TraceContourSettings;
  static constexpr int32_t kVersion = 0x100;
  static constexpr PassShape kPass{1, PlaneRule::kColourOnly, &TraceContourBand, nullptr, false};
  static void Defaults(Settings& s) { s = {128, 0, 0, {}, 1}; }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) { return TraceContourValuesValid(s.level, s.upper) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = TraceContourOf(record);
    return WriteDescriptorFields(record, kTraceContourKeys, s.level, s.upper);
  }
  // The level in the low 16 bits, Upper in bits 16 to 23; values out of
  // range are refused and nothing is stored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 4);
    if (block == nullptr) return 0;
    uint32_t word = 0;
    std::memcpy(&word, block, sizeof word);
    const auto level = int16_t(word & 0xFFFF);
    const auto upper = uint8_t((word >> 16) & 0xFF);
    if (!TraceContourValuesValid(level, upper)) return kFilterBadParameters;
    Settings& s = TraceContourOf(record);
    s.level = level;
    s.upper = upper;
    return WriteDescriptor(record);
  }
};
const bool kTraceContourListed = ListFilter<TraceContour>();

int16_t TraceContour::Start(FilterRecord& record) {
  Settings& s = TraceContourOf(record);
  int32_t level = s.level, upper = s.upper;
  if (const int16_t status = ReadDescriptorFields(record, kTraceContourKeys, level, upper); status != 0) return status;
  if (!TraceContourValuesValid(level, upper)) return kFilterDescriptorFailed;
  s.level = int16_t(level);
  s.upper = uint8_t(upper);
  if (const int16_t status = StartWithPreviewDialog<TraceContour>(record, &RunTraceContourDialog); status != 0)
    return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kLevelItems{100, 101, 0, 255};
enum TraceContourItem : int32_t { kLowerRadio = 104, kUpperRadio = 105, kEdgeGroup = 106 };

void ShowEdge(DialogWindow* window, uint8_t upper) {
  Host().SetDialogItemValue(window, kLowerRadio, upper ? 0.0 : 1.0);
  Host().SetDialogItemValue(window, kUpperRadio, upper ? 1.0 : 0.0);
}

void InitTraceContourDialog(FilterRecord& record, DialogWindow* window) {
  const TraceContourSettings& s = TraceContourOf(record);
  InitSliderField(window, kLevelItems);
  ShowSliderField(window, kLevelItems, s.level);
  Host().InitGroupBoxItem(window, kEdgeGroup);
  Host().InitRadioButtonItem(window, kLowerRadio);
  Host().InitRadioButtonItem(window, kUpperRadio);
  ShowEdge(window, s.upper);
  InitPreviewBox(window, record, s.previewOn);
}

bool TraceContourLevelChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (!IsSliderFieldItem(kLevelItems, item)) return false;
  record.hostProc->RestartPreview();
  TraceContourOf(record).level =
      int16_t(std::clamp(std::trunc(SliderFieldChanged(window, kLevelItems, item)), 0.0, 255.0));
  return true;
}

bool TraceContourItemHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  if (item == kLowerRadio || item == kUpperRadio) {
    record.hostProc->RestartPreview();
    TraceContourOf(record).upper = item == kUpperRadio ? 1 : 0;
    ShowEdge(window, TraceContourOf(record).upper);
  } else if (!IsSliderFieldItem(kLevelItems, item)) {
    return false;
  }
  if (const int16_t status = RerunFilter<TraceContour>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kTraceContourEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &TraceContourOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitTraceContourDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&TraceContourLevelChanged)
        .On<TM_DIALOG_ITEM_HIT>(&TraceContourItemHit);

int32_t TraceContourDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kTraceContourEvents.Dispatch(window, item, code, extra);
}

int16_t RunTraceContourDialog(FilterRecord& record) {
  return RunFilterDialog(kTraceContourDialog, kTraceContourTitle, &TraceContourDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
