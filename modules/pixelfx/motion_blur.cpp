// Motion Blur: every pixel averaged with its neighbours along a line of a
// set direction and length, through running sums over whole rows, columns
// or traced lines, so the cost per pixel does not grow with the distance.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "artistic_sampling.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "filter_dials.h"
#include "histogram_drag.h"
#include "sdk/fourcc.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kMotionBlurPiplId = 18248;
constexpr int16_t kMotionBlurDialog = 7758;
constexpr int32_t kMotionBlurTitle = 18109;
constexpr int32_t kNoRoomString = 14207;

struct MotionBlurSettings {
  int32_t direction;  // -90..90 degrees, counter-clockwise from the x axis
  int32_t distance;   // 1..999
  int32_t after;      // derived at each pass
  int32_t before;
  int32_t phase;  // -100 (all samples ahead) .. 100 (all behind)
  int32_t deltaX;
  int32_t deltaY;  // positive up
  uint8_t showDialog;
  uint8_t unused[3];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(MotionBlurSettings) == 44);
static_assert(offsetof(MotionBlurSettings, progress) == 32);

constexpr DescriptorKey kMotionBlurKeys[] = {
    {0x898E, FourCC("dir ")}, {0x898F, FourCC("dist")}, {0x8990, FourCC("aftr")}, {0x8991, FourCC("befr")},
    {0x8992, FourCC("phse")}, {0x8993, FourCC("dltx")}, {0x8994, FourCC("dlty")}};

MotionBlurSettings& MotionBlurOf(FilterRecord& record) { return *static_cast<MotionBlurSettings*>(record.parameters); }

bool MotionBlurValuesValid(int32_t direction, int32_t distance, int32_t phase) {
  return direction >= -90 && direction <= 90 && distance >= 1 && distance <= 999 && phase >= -100 && phase <= 100;
}

int32_t RoundAwayFromZero(double v) { return int32_t(std::trunc(v >= 0 ? v + 0.5 : v - 0.5)); }

// The derived fields: the line's steps and the samples behind and ahead.
void DeriveMotionBlur(MotionBlurSettings& s) {
  const int32_t d = std::max(s.distance, 1);
  const double a = s.direction * 0.017453292519943295;
  s.deltaX = RoundAwayFromZero(d * std::cos(a));
  s.deltaY = RoundAwayFromZero(d * std::sin(a));
  s.before = int32_t(int64_t(d) * (s.phase + 100) / 200);
  s.after = d - s.before;
}

// The work blocks of one pass: the traced line's samples and the running sums.
struct MotionBlurWork {
  MemBlock samples = nullptr;
  MemBlock sums = nullptr;
};
MotionBlurWork gMotionWork;

void FreeMotionBlurWork() {
  for (MemBlock* block : {&gMotionWork.samples, &gMotionWork.sums}) {
    if (*block != nullptr) Host().FreeMemBlock(*block);
    *block = nullptr;
  }
}

int16_t MakeMotionBlurWork(const MotionBlurSettings& s, int32_t w, int32_t h) {
  FreeMotionBlurWork();
  const int32_t longest = std::max(w, h);
  int16_t status = 0;
  if (s.direction != 0 && s.direction != 90)
    status = Host().NewMemBlock(&gMotionWork.samples, uint32_t(2 * longest + 2) * sizeof(LineSample));
  const int32_t sums = s.direction == 0 ? w + 1 : s.direction == 90 ? h + 1 : 2 * longest;
  if (status == 0) status = Host().NewMemBlock(&gMotionWork.sums, uint32_t(sums) * sizeof(int32_t));
  if (status != 0) {
    FreeMotionBlurWork();
    Host().ShowErrorAlert(status, ToolString().FromResource(kNoRoomString), ToolString());
  }
  return status;
}

// The average of each of n values over the window `before` behind and
// `after` ahead, cut at the ends; `write(k, average)` takes each.
template <typename Value, typename Write>
void RunningAverages(int32_t n, Value value, int32_t before, int32_t after, int32_t* sums, Write write) {
  sums[0] = 0;
  for (int32_t k = 0; k < n; ++k) sums[k + 1] = sums[k] + value(k);
  for (int32_t k = 0; k < n; ++k) {
    const int32_t lo = std::max(0, k - before), hi = std::min(k + after, n - 1);
    write(k, uint8_t((sums[hi + 1] - sums[lo]) / (hi + 1 - lo)));
  }
}

void BlurMotionRect(FilterRecord& record, const MotionBlurSettings& s, int32_t w, int32_t h) {
  const Rect16 out = record.outRect;
  const auto* in = static_cast<const uint8_t*>(record.inData);
  auto* dst = static_cast<uint8_t*>(record.outData);
  auto* sums = static_cast<int32_t*>(gMotionWork.sums);
  auto output = [&](int32_t x, int32_t y) -> uint8_t& {
    return dst[int64_t(y - out.top) * record.outRowBytes + (x - out.left)];
  };
  // The delivered input is `out` grown by the distance, cut to the image:
  // every window of a pixel of `out` lies inside it, and where a window is
  // cut, it is cut at the image's border, which is the input's there.
  const Rect16 held = record.inRect;
  auto input = [&](int32_t x, int32_t y) { return in[int64_t(y - held.top) * record.inRowBytes + (x - held.left)]; };
  if (s.direction == 0) {
    for (int32_t y = out.top; y < out.bottom; ++y)
      RunningAverages(
          held.right - held.left, [&](int32_t i) { return input(held.left + i, y); }, s.before, s.after, sums,
          [&](int32_t i, uint8_t v) {
            if (held.left + i >= out.left && held.left + i < out.right) output(held.left + i, y) = v;
          });
    return;
  }
  if (s.direction == 90) {
    // Ahead is up: the window runs `after` rows above to `before` below.
    for (int32_t x = out.left; x < out.right; ++x)
      RunningAverages(
          held.bottom - held.top, [&](int32_t i) { return input(x, held.top + i); }, s.after, s.before, sums,
          [&](int32_t i, uint8_t v) {
            if (held.top + i >= out.top && held.top + i < out.bottom) output(x, held.top + i) = v;
          });
    return;
  }
  LineSamples line{0, 0, 0, 0, static_cast<LineSample*>(gMotionWork.samples)};
  // Only the stretch of each line about `out` is traced: the windows of its
  // pixels there are the same as over the whole line.
  auto blurLine = [&](int32_t x, int32_t y) {
    CollectLineWindow(in, record.inRowBytes, held, &line, x, y, s.deltaX, s.deltaY, w, h, out, s.before, s.after);
    const LineSample* v = line.samples + line.first;
    RunningAverages(
        line.count, [&](int32_t k) { return v[k].value; }, s.before, s.after, sums,
        [&](int32_t k, uint8_t avg) {
          if (v[k].column >= out.left && v[k].column < out.right && v[k].row >= out.top && v[k].row < out.bottom)
            output(v[k].column, v[k].row) = avg;
        });
  };
  if (out.top >= out.bottom || out.left >= out.right) return;
  if (s.deltaY <= 0) {
    for (int32_t x = out.left; x < out.right; ++x) blurLine(x, out.top);
    for (int32_t y = out.top + 1; y < out.bottom; ++y) blurLine(out.left, y);
  } else {
    for (int32_t y = out.top; y < out.bottom; ++y) blurLine(out.left, y);
    for (int32_t x = out.left + 1; x < out.right; ++x) blurLine(x, out.bottom - 1);
  }
}

int16_t MotionBlurPassContinue(FilterRecord& record) {
  MotionBlurSettings& s = MotionBlurOf(record);
  record.outRect = record.hostProc->workRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  const int32_t w = record.imageSize.h, h = record.imageSize.v;
  // Lines are followed from border to border by arithmetic; their pixels
  // are read only within the distance of the work rectangle.
  const int32_t reach = std::max(s.distance, 1);
  const Rect16 work = record.outRect;
  record.inRect = {int16_t(std::max(0, work.top - reach)), int16_t(std::max(0, work.left - reach)),
                   int16_t(std::min(h, work.bottom + reach)), int16_t(std::min(w, work.right + reach))};
  DeriveMotionBlur(s);
  if (const int16_t status = MakeMotionBlurWork(s, w, h); status != 0) return status;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (!IsEmpty(record.outRect) && record.inData != nullptr && record.outData != nullptr && w > 0 && h > 0)
    BlurMotionRect(record, s, w, h);
  FreeMotionBlurWork();
  return EndPlane(record, PlaneRule::kWithTransparency, false, s.progress);
}

int16_t RunMotionBlurDialog(FilterRecord& record);

struct MotionBlur {
  static constexpr int32_t kPiplId = kMotionBlurPiplId;
  static constexpr int32_t kAboutString = 18114;
  using Settings = MotionBlurSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.direction = 0;
    s.distance = 15;
    s.phase = 0;
    s.previewOn = 1;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) {
    return MotionBlurValuesValid(s.direction, s.distance, s.phase) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static void Finish() { FreeMotionBlurWork(); }
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return MotionBlurPassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = MotionBlurOf(record);
    return WriteDescriptorFields(record, kMotionBlurKeys, s.direction, s.distance, s.after, s.before, s.phase, s.deltaX,
                                 s.deltaY);
  }
  // Direction, distance and phase are taken; the derived values are not.
  // Values out of range are refused and nothing is stored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 28);
    if (block == nullptr) return 0;
    int32_t words[7];
    std::memcpy(words, block, sizeof words);
    if (!MotionBlurValuesValid(words[0], words[1], words[4])) return kFilterBadParameters;
    Settings& s = MotionBlurOf(record);
    s.direction = words[0];
    s.distance = words[1];
    s.phase = words[4];
    return WriteDescriptor(record);
  }
};
const bool kMotionBlurListed = ListFilter<MotionBlur>();

int16_t MotionBlur::Start(FilterRecord& record) {
  Settings& s = MotionBlurOf(record);
  int32_t v[7] = {s.direction, s.distance, s.after, s.before, s.phase, s.deltaX, s.deltaY};
  if (const int16_t status = ReadDescriptorFields(record, kMotionBlurKeys, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
      status != 0)
    return status;
  if (!MotionBlurValuesValid(v[0], v[1], v[4])) return kFilterDescriptorFailed;
  s.direction = v[0];
  s.distance = v[1];
  s.phase = v[4];
  DeriveMotionBlur(s);
  if (const int16_t status = StartWithPreviewDialog<MotionBlur>(record, &RunMotionBlurDialog); status != 0)
    return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kDirectionItems{7759, 7760, -90, 90};
constexpr SliderField kDistanceItems{7761, 7762, 1, 999};
constexpr SliderField kPhaseItems{7763, 7764, -100, 100};
constexpr int32_t kMotionPreviewBox = 7765;
constexpr int32_t kMotionDial = 7766;

void InitMotionBlurDialog(FilterRecord& record, DialogWindow* window) {
  const MotionBlurSettings& s = MotionBlurOf(record);
  for (const SliderField& pair : {kDirectionItems, kDistanceItems, kPhaseItems}) InitSliderField(window, pair);
  ShowSliderField(window, kDirectionItems, s.direction);
  ShowSliderField(window, kDistanceItems, s.distance);
  ShowSliderField(window, kPhaseItems, s.phase);
  Host().InitUserDrawnItem(window, kMotionDial);
  Host().InitCheckBoxItem(window, kMotionPreviewBox);
  Host().SetDialogItemValue(window, kMotionPreviewBox, s.previewOn);
  record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
}

// A slider or a field: the setting stored, its partner moved, the run (and
// its preview) started again.
bool MotionBlurItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  MotionBlurSettings& s = MotionBlurOf(record);
  if (item == kMotionPreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  int32_t* setting = nullptr;
  const SliderField* pair = nullptr;
  for (const auto& [items, field] : {std::pair{&kDirectionItems, &s.direction}, std::pair{&kDistanceItems, &s.distance},
                                     std::pair{&kPhaseItems, &s.phase}}) {
    if (IsSliderFieldItem(*items, item)) {
      pair = items;
      setting = field;
    }
  }
  if (pair == nullptr) return false;
  FreeMotionBlurWork();
  record.hostProc->RestartPreview();
  *setting = std::clamp(int32_t(std::trunc(SliderFieldChanged(window, *pair, item))), int32_t(pair->minimum),
                        int32_t(pair->maximum));
  if (pair != &kPhaseItems) RedrawItem(window, kMotionDial);
  RerunFilter<MotionBlur>(record);
  return true;
}

struct MotionDialDrag {
  FilterRecord* record;
  DialogWindow* window;
  Rect16 item;
  bool moveHandle;  // the press was on the handle's radius: distance follows too
  MotionDialValue last;
};

bool MotionDialMoved(const Point16& point, void* context) {
  auto& drag = *static_cast<MotionDialDrag*>(context);
  MotionBlurSettings& s = MotionBlurOf(*drag.record);
  SetItemCursor(drag.moveHandle ? kDialDragCursor : kDialTurnCursor);
  const MotionDialValue now = MotionDialValueAt(drag.item, point);
  bool changed = false;
  if (drag.moveHandle && now.distance != drag.last.distance) {
    FreeMotionBlurWork();
    drag.record->hostProc->RestartPreview();
    s.distance = drag.last.distance = now.distance;
    ShowSliderField(drag.window, kDistanceItems, s.distance);
    changed = true;
  }
  if (now.direction != drag.last.direction) {
    FreeMotionBlurWork();
    drag.record->hostProc->RestartPreview();
    s.direction = drag.last.direction = now.direction;
    ShowSliderField(drag.window, kDirectionItems, s.direction);
    changed = true;
  }
  if (changed) RedrawItem(drag.window, kMotionDial);
  return changed;
}

bool PressMotionDial(FilterRecord& record, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item != kMotionDial) return false;
  FreeMotionBlurWork();
  const MotionBlurSettings& s = MotionBlurOf(record);
  const Point16 pressed = PointerInItem(window, item);
  const MotionDialValue at = MotionDialValueAt(press.rect, pressed);
  MotionDialDrag drag{&record, window, press.rect, std::abs(at.distance - s.distance) <= 3, {s.distance, s.direction}};
  PointerDrag tracking{
      window,
      item,
      &record,
      &MotionDialMoved,
      [](void* context) { return RerunFilter<MotionBlur>(*static_cast<MotionDialDrag*>(context)->record); },
      &drag};
  // The press itself is the first place the pointer is held at.
  tracking.timedFromPress = MotionDialMoved(pressed, &drag);
  const int16_t status = TrackPointerDrag(tracking);
  SetItemCursor(kDialPointCursor);
  if (status != 0) {
    FreeMotionBlurWork();
    EndFilterDialog(window, status);
  }
  return true;
}

// OK, Cancel and a failed preview free the work blocks first.
bool MotionBlurCommonEvent(FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
  const bool closing = code == TM_DIALOG_ITEM_HIT && (item == 1 || item == 2);
  if (closing || code == TM_DIALOG_IDLE || code == TM_DIALOG_PREVIEW_STEP) FreeMotionBlurWork();
  return HandleCommonDialogEvent(window, item, code, record, &MotionBlurOf(record).previewOn);
}

const DialogTable<FilterRecord> kMotionBlurEvents =
    DialogTable<FilterRecord>{}
        .First(&MotionBlurCommonEvent)
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitMotionBlurDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&MotionBlurItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&MotionBlurItemChanged)
        .On<TM_DIALOG_DRAW_ITEM>(
            [](FilterRecord& record, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
              if (item != kMotionDial) return false;
              const MotionBlurSettings& s = MotionBlurOf(record);
              DrawMotionDial(draw.target, draw.rect, s.distance, s.direction);
              return true;
            })
        .On<TM_DIALOG_MOUSE_DOWN>(&PressMotionDial)
        .On<TM_DIALOG_MOUSE_ENTER>(&DialCursor<kMotionDial, kDialPointCursor>)
        .On<TM_DIALOG_MOUSE_LEAVE>(&DialCursor<kMotionDial, kDialPointCursor>);

int32_t MotionBlurDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kMotionBlurEvents.Dispatch(window, item, code, extra);
}

int16_t RunMotionBlurDialog(FilterRecord& record) {
  return RunFilterDialog(kMotionBlurDialog, kMotionBlurTitle, &MotionBlurDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
