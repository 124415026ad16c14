// Radial Blur: every pixel averaged over the arc through it about a centre,
// spanning the spin angle; pixels nearer the centre, whose arcs are
// shorter, take every t-th of the arc's sample angles.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "arc_sums.h"
#include "centred_blur.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "filter_dials.h"
#include "histogram_drag.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kRadialBlurPiplId = 18249;
constexpr int16_t kRadialBlurDialog = 7767;
constexpr int32_t kRadialBlurTitle = 18110;

struct RadialBlurSettings {
  int32_t spin;     // 1..100 degrees
  int16_t centerV;  // derived
  int16_t centerH;
  float reach;         // derived: to the farthest corner, whole pixels
  int32_t arcSamples;  // derived
  int32_t imageRows;   // derived
  int32_t imageColumns;
  int32_t offsetH;  // -1000..1000
  int32_t offsetV;
  uint8_t centerInImage;
  uint8_t unused[3];
  uint32_t arcTable;  // meaningless outside a step; kept 0
  int32_t quality;    // 1 Draft, 2 Good, 4 Best
  uint8_t showDialog;
  uint8_t unused2[3];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(RadialBlurSettings) == 60);
static_assert(offsetof(RadialBlurSettings, progress) == 48);

constexpr DescriptorKey kRadialBlurKeys[] = {
    {0x899F, FourCC("spin")}, {0x89A0, FourCC("cnth")},
    {0x89A1, FourCC("cntv")}, {0x89A2, FourCC("radu"), DescriptorType::kDouble},
    {0x89A3, FourCC("arcl")}, {0x89A4, FourCC("rbrw")},
    {0x89A5, FourCC("rbcl")}, {0x89A6, FourCC("rhof")},
    {0x89A7, FourCC("rvof")}, {0x89A8, FourCC("rbct"), DescriptorType::kBoolean},
    {0x89A9, FourCC("qual")}};

RadialBlurSettings& RadialBlurOf(FilterRecord& record) { return *static_cast<RadialBlurSettings*>(record.parameters); }

// Any quality but Draft and Good samples as Best.
bool RadialBlurValuesValid(int32_t spin, int32_t offsetH, int32_t offsetV) {
  return spin >= 1 && spin <= 100 && offsetH >= -1000 && offsetH <= 1000 && offsetV >= -1000 && offsetV <= 1000;
}

// The floor of the square root (what Newton's method on integers gives),
// from the floating-point root corrected by a step where rounding went
// over or under: one root per pixel, so no loop of divisions.
int64_t IntegerSquareRoot(int64_t n) {
  if (n < 2) return n;
  auto x = int64_t(std::sqrt(double(n)));
  while (x * x > n) --x;
  while ((x + 1) * (x + 1) <= n) ++x;
  return x;
}

struct ArcEntry {
  float cosine;
  float sine;
};

// The derived fields of a step over an image of rows x columns, and its arc.
std::vector<ArcEntry> DeriveRadialBlur(const FilterRecord& record, RadialBlurSettings& s) {
  const BlurCentre centre =
      CentreOfBlur(record, s.imageRows, s.imageColumns, s.centerInImage != 0, s.offsetH, s.offsetV);
  s.centerV = centre.row;
  s.centerH = centre.column;
  const int64_t mx = std::max<int64_t>(s.centerH, s.imageColumns - s.centerH);
  const int64_t my = std::max<int64_t>(s.centerV, s.imageRows - s.centerV);
  s.reach = float(IntegerSquareRoot(mx * mx + my * my));
  const auto spin = float(s.spin * 0.017453292519943295);
  const float k = s.quality == 1 ? 3.0f : s.quality == 2 ? 8.0f : 16.0f;
  s.arcSamples = int32_t(std::trunc(double(IntegerSquareRoot(int64_t(s.reach))) * double(k * spin) + 2.0));
  const float step = spin / float(s.arcSamples - 1);
  const float half = float(s.arcSamples - 1) * step / 2;
  std::vector<ArcEntry> arc(size_t(s.arcSamples));
  for (int32_t i = 0; i < s.arcSamples; ++i) {
    const double angle = double(float(i) * step - half);
    arc[size_t(i)] = {float(std::cos(angle)), float(std::sin(angle))};
  }
  return arc;
}

// The angles j = 0, t, 2t, ... of the arc for every stride t a pixel can
// take, the table's floats widened once, not at every sample.
struct StridedArc {
  std::vector<std::vector<double>> cosines, sines;  // by stride
  explicit StridedArc(const std::vector<ArcEntry>& arc) : cosines(arc.size() + 1), sines(arc.size() + 1) {
    for (size_t stride = 1; stride <= arc.size(); ++stride) {
      for (size_t j = 0; j < arc.size(); j += stride) {
        cosines[stride].push_back(arc[j].cosine);
        sines[stride].push_back(arc[j].sine);
      }
    }
  }
};

// The pixels the arcs of `out`'s pixels reach, `out` itself included. For
// one angle a sample's coordinates grow or shrink with h and with v alone,
// rounding included, so the rectangle's corners bound every pixel's samples.
Rect16 ArcReach(const Rect16& out, const RadialBlurSettings& s, const std::vector<ArcEntry>& arc) {
  int32_t top = out.top, left = out.left, bottom = out.bottom - 1, right = out.right - 1;
  const double centreH = s.centerH, centreV = s.centerV;
  for (const ArcEntry& angle : arc) {
    const double c = angle.cosine, sine = angle.sine;
    for (const int32_t x : {int32_t(out.left), out.right - 1}) {
      for (const int32_t y : {int32_t(out.top), out.bottom - 1}) {
        const double h = x - s.centerH, v = y - s.centerV;
        const auto sx = int32_t(centreH + h * c - v * sine);
        const auto sy = int32_t(centreV + h * sine + v * c);
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
        left = std::min(left, sx);
        right = std::max(right, sx);
      }
    }
  }
  return {int16_t(std::max(top, 0)), int16_t(std::max(left, 0)), int16_t(std::min(bottom + 1, s.imageRows)),
          int16_t(std::min(right + 1, s.imageColumns))};
}

void RadialBlurRect(FilterRecord& record, const RadialBlurSettings& s, const std::vector<ArcEntry>& arc) {
  const Rect16 out = record.outRect;
  auto* dst = static_cast<uint8_t*>(record.outData);
  const auto samples = int32_t(arc.size());
  StridedArc strided(arc);
  const ArcPixels pixels{static_cast<const uint8_t*>(record.inData),
                         record.inRowBytes,
                         record.inRect,
                         uint32_t(s.imageColumns),
                         uint32_t(s.imageRows),
                         double(s.centerH),
                         double(s.centerV)};
  const ArcAverage average = ChooseArcAverage();
  for (int32_t y = out.top; y < out.bottom; ++y) {
    uint8_t* row = dst + int64_t(y - out.top) * record.outRowBytes;
    for (int32_t x = out.left; x < out.right; ++x) {
      const int32_t dx = x - s.centerH, dy = y - s.centerV;
      const int64_t d = IntegerSquareRoot(int64_t(dx) * dx + int64_t(dy) * dy);
      int32_t stride = 1;
      if (d != 0) {
        const auto t = int32_t(std::trunc(double(s.reach) / double(d)));
        stride = t == 0 ? 1 : std::min(t, samples - 1);
      }
      stride = std::max(stride, 1);
      const std::vector<double>& cosines = strided.cosines[size_t(stride)];
      row[x - out.left] =
          average(pixels, cosines.data(), strided.sines[size_t(stride)].data(), int32_t(cosines.size()), dx, dy);
    }
  }
}

int16_t RadialBlurPassContinue(FilterRecord& record) {
  RadialBlurSettings& s = RadialBlurOf(record);
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  record.outRect = record.hostProc->workRect;
  record.inRect = {0, 0, int16_t(record.imageSize.v), int16_t(record.imageSize.h)};
  s.imageRows = record.inRect.bottom;
  s.imageColumns = record.inRect.right;
  const std::vector<ArcEntry> arc = DeriveRadialBlur(record, s);
  // Only what the arcs of the work rectangle reach is delivered.
  if (!IsEmpty(record.outRect)) record.inRect = ArcReach(record.outRect, s, arc);
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (!IsEmpty(record.outRect) && record.inData != nullptr && record.outData != nullptr && s.imageRows > 0 &&
      s.imageColumns > 0)
    RadialBlurRect(record, s, arc);
  return EndPlane(record, PlaneRule::kWithTransparency, false, s.progress);
}

// Selector 29: the quality becomes an enumerated item; the sample count is
// copied when it is an integer and skipped otherwise.
int32_t TranslateRadialBlurItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                                uint32_t type) {
  if (key == 0x89A3) {
    int32_t value = 0;
    if (type == kTypeInteger && actions.ReadInteger(reader, &value) == 0) actions.PutInteger(writer, key, value);
    return 0;
  }
  if (key == 0x89A2) {
    if (type != kTypeDouble) return kFilterDescriptorFailed;
    double value = 0;
    if (const int32_t status = actions.ReadDouble(reader, &value); status != 0) return status;
    return actions.PutDouble(writer, key, value);
  }
  if (key == 0x89A8) {
    if (type != kTypeBoolean) return kFilterDescriptorFailed;
    uint8_t value = 0;
    if (const int32_t status = actions.ReadBoolean(reader, &value); status != 0) return status;
    return actions.PutBoolean(writer, key, value);
  }
  if (key < 0x899F || key > 0x89A9 || type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  if (key != 0x89A9) return actions.PutInteger(writer, key, value);
  return actions.PutEnumerated(writer, key, value == 2 ? 0x8AF8 : value == 3 || value == 4 ? 0x8AF9 : 0x8AF7);
}

int16_t RunRadialBlurDialog(FilterRecord& record);

struct RadialBlur {
  static constexpr int32_t kPiplId = kRadialBlurPiplId;
  static constexpr int32_t kAboutString = 18115;
  using Settings = RadialBlurSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.spin = 15;
    s.offsetH = s.offsetV = 0;
    s.centerInImage = 1;
    s.quality = 1;
    s.previewOn = 1;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) {
    return RadialBlurValuesValid(s.spin, s.offsetH, s.offsetV) && s.centerInImage <= 1 && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return RadialBlurPassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = RadialBlurOf(record);
    return WriteDescriptorFields(record, kRadialBlurKeys, s.spin, s.centerH, s.centerV, s.reach, s.arcSamples,
                                 s.imageRows, s.imageColumns, s.offsetH, s.offsetV, s.centerInImage, s.quality);
  }
  // All ten words are taken; values out of range are refused and nothing
  // is stored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 40);
    if (block == nullptr) return 0;
    int32_t words[10];
    std::memcpy(words, block, sizeof words);
    if (!RadialBlurValuesValid(words[1], words[6], words[7])) return kFilterBadParameters;
    Settings& s = RadialBlurOf(record);
    s.centerV = int16_t(words[0] & 0xFFFF);
    s.centerH = int16_t(uint32_t(words[0]) >> 16);
    s.spin = words[1];
    std::memcpy(&s.reach, &words[2], 4);
    s.arcSamples = words[3];
    s.imageRows = words[4];
    s.imageColumns = words[5];
    s.offsetH = words[6];
    s.offsetV = words[7];
    s.centerInImage = uint8_t(words[8] & 0xFF);
    s.quality = words[9];
    return WriteDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateRadialBlurItem);
  }
};
const bool kRadialBlurListed = ListFilter<RadialBlur>();

int16_t RadialBlur::Start(FilterRecord& record) {
  Settings& s = RadialBlurOf(record);
  Settings read = s;
  int32_t inImage = read.centerInImage;
  if (const int16_t status = ReadDescriptorFields(record, kRadialBlurKeys, read.spin, read.centerH, read.centerV,
                                                  read.reach, read.arcSamples, read.imageRows, read.imageColumns,
                                                  read.offsetH, read.offsetV, inImage, read.quality);
      status != 0)
    return status;
  if (!RadialBlurValuesValid(read.spin, read.offsetH, read.offsetV)) return kFilterDescriptorFailed;
  read.centerInImage = uint8_t(inImage);
  s = read;
  if (const int16_t status = StartWithPreviewDialog<RadialBlur>(record, &RunRadialBlurDialog); status != 0)
    return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kSpinItems{7768, 7769, 1, 100};
constexpr int32_t kRadialPreviewBox = 7770;
constexpr int32_t kSpinDisplay = 7774;
constexpr int32_t kQualityRadios[] = {7771, 7772, 7773};
constexpr int32_t kQualities[] = {1, 2, 4};
constexpr CentringItems kRadialCentring{7778, 7779, 7780, 7781, 7775, 7777};

CentringSettings RadialCentringOf(RadialBlurSettings& s) { return {&s.offsetH, &s.offsetV, &s.centerInImage}; }

void ShowQuality(DialogWindow* window, int32_t quality) {
  for (int32_t i = 0; i < 3; ++i) {
    const bool chosen = kQualities[i] == quality || (i == 2 && quality != 1 && quality != 2);
    Host().SetDialogItemValue(window, kQualityRadios[i], chosen ? 1.0 : 0.0);
  }
}

void InitRadialBlurDialog(FilterRecord& record, DialogWindow* window) {
  RadialBlurSettings& s = RadialBlurOf(record);
  InitSliderField(window, kSpinItems);
  Host().InitUserDrawnItem(window, kSpinDisplay);
  ShowSliderField(window, kSpinItems, s.spin);
  for (const int32_t radio : kQualityRadios) Host().InitRadioButtonItem(window, radio);
  ShowQuality(window, s.quality);
  InitCentringItems(window, kRadialCentring, RadialCentringOf(s));
  Host().InitCheckBoxItem(window, kRadialPreviewBox);
  Host().SetDialogItemValue(window, kRadialPreviewBox, s.previewOn);
  record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
}

bool RadialBlurItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  RadialBlurSettings& s = RadialBlurOf(record);
  if (item == kRadialPreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->RefreshPreview(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  const int32_t* radio = std::find(std::begin(kQualityRadios), std::end(kQualityRadios), item);
  if (IsSliderFieldItem(kSpinItems, item)) {
    record.hostProc->RestartPreview();
    s.spin = int32_t(std::clamp(std::trunc(SliderFieldChanged(window, kSpinItems, item)), 1.0, 100.0));
    RedrawItem(window, kSpinDisplay);
  } else if (radio != std::end(kQualityRadios)) {
    record.hostProc->RestartPreview();
    s.quality = kQualities[radio - kQualityRadios];
    ShowQuality(window, s.quality);
  } else if (CentringItemChanged(window, kRadialCentring, RadialCentringOf(s), item)) {
    record.hostProc->RestartPreview();
  } else {
    return false;
  }
  RerunFilter<RadialBlur>(record);
  return true;
}

// Dragging on the spin display sets the spin to the pointer's angle (at
// least 1); the run starts again once the pointer has rested half a second.
struct SpinDrag {
  FilterRecord* record;
  DialogWindow* window;
  Rect16 item;
  int32_t cursor;
  int32_t last;
};

bool SpinDisplayMoved(const Point16& point, void* context) {
  auto& drag = *static_cast<SpinDrag*>(context);
  SetItemCursor(drag.cursor);
  const int32_t angle = SpinDisplayAngleAt(drag.item, point);
  if (angle == drag.last) return false;
  drag.record->hostProc->RestartPreview();
  RadialBlurSettings& s = RadialBlurOf(*drag.record);
  s.spin = drag.last = std::max(angle, 1);
  ShowSliderField(drag.window, kSpinItems, s.spin);
  for (const int32_t item : {kSpinItems.field, kSpinItems.slider}) Host().UpdateDialogItem(drag.window, item);
  RedrawItem(drag.window, kSpinDisplay);
  return true;
}

bool PressSpinDisplay(FilterRecord& record, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item != kSpinDisplay) return false;
  const int32_t spin = RadialBlurOf(record).spin;
  const Point16 pressed = PointerInItem(window, item);
  const int32_t at = SpinDisplayAngleAt(press.rect, pressed);
  SpinDrag drag{&record, window, press.rect, std::abs(at - spin) <= 8 ? kDialDragCursor : kDialTurnCursor, spin};
  PointerDrag tracking{window,
                       item,
                       &record,
                       &SpinDisplayMoved,
                       [](void* context) { return RerunFilter<RadialBlur>(*static_cast<SpinDrag*>(context)->record); },
                       &drag};
  tracking.restSeconds = 0.5;
  // The press itself is the first place the pointer is held at.
  tracking.timedFromPress = SpinDisplayMoved(pressed, &drag);
  const int16_t status = TrackPointerDrag(tracking);
  SetItemCursor(kDialPointCursor);
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kRadialBlurEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &RadialBlurOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitRadialBlurDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&RadialBlurItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&RadialBlurItemChanged)
        .On<TM_DIALOG_DRAW_ITEM>(
            [](FilterRecord& record, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
              if (item != kSpinDisplay) return false;
              DrawSpinDisplay(draw.target, draw.rect, RadialBlurOf(record).spin);
              return true;
            })
        .On<TM_DIALOG_MOUSE_DOWN>(&PressSpinDisplay)
        .On<TM_DIALOG_MOUSE_ENTER>(&DialCursor<kSpinDisplay, kDialPointCursor>)
        .On<TM_DIALOG_MOUSE_LEAVE>(&DialCursor<kSpinDisplay, kDialPointCursor>);

int32_t RadialBlurDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kRadialBlurEvents.Dispatch(window, item, code, extra);
}

int16_t RunRadialBlurDialog(FilterRecord& record) {
  return RunFilterDialog(kRadialBlurDialog, kRadialBlurTitle, &RadialBlurDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
