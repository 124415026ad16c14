// Emboss: each pixel compared with two neighbours along a light direction
// by the host's emboss kernel; RGB and CMYK images are embossed through
// their grey, which then scales every colour channel alike.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filter_base.h"
#include "filter_dialog.h"
#include "filter_dials.h"
#include "histogram_drag.h"
#include "pixelkit/histogram.h"
#include "sdk/fourcc.h"
#include "sdk/services/pixel_ops_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kEmbossPiplId = 16420;
constexpr int16_t kEmbossDialog = 5256;
constexpr int32_t kEmbossTitle = 18048;
constexpr int32_t kEmbossNoRoomString = 14207;

struct EmbossSettings {
  double angle;    // 0..360 degrees
  double height;   // 1..32 pixels
  int16_t amount;  // 1..500 per cent
  uint8_t showDialog;
  uint8_t unused;
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(EmbossSettings) == 32);
static_assert(offsetof(EmbossSettings, progress) == 20);

constexpr DescriptorKey kEmbossKeys[] = {{0x89AA, FourCC("eang"), DescriptorType::kDouble},
                                         {0x89AB, FourCC("ehgt"), DescriptorType::kDouble},
                                         {0x89AC, FourCC("eamt")}};

EmbossSettings& EmbossOf(FilterRecord& record) { return *static_cast<EmbossSettings*>(record.parameters); }

bool EmbossValuesValid(double angle, double height, int32_t amount) {
  return angle >= 0 && angle <= 360 && height >= 1 && height <= 32 && amount >= 1 && amount <= 500;
}

// The two neighbours: near = floor(h / 2) and reach = ceil(h / 2) pixels
// against the light, as byte offsets in a plane of `rowBytes`.
struct EmbossGeometry {
  int16_t reach;
  int32_t offsetA;
  int32_t offsetB;
};

int32_t RoundProduct(double v, double m) { return int32_t(std::trunc(m > 0 ? v * m + 0.5 : v * m - 0.5)); }

EmbossGeometry EmbossGeometryOf(const EmbossSettings& s, int32_t rowBytes) {
  const double reach = std::ceil(s.height / 2), near = std::floor(s.height / 2);
  const double theta = s.angle * 22 / 1260;  // 22/7 for pi
  const double c = std::cos(theta), sn = std::sin(theta);
  const int32_t x1 = RoundProduct(near, c), x2 = RoundProduct(reach, c);
  const int32_t y1 = RoundProduct(near, sn), y2 = RoundProduct(reach, sn);
  return {int16_t(reach), y1 * rowBytes - x1, y2 * rowBytes - x2};
}

void EmbossPlaneBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  const EmbossSettings& s = EmbossOf(*record);
  const EmbossGeometry g = EmbossGeometryOf(s, record->inRowBytes);
  Services().pixelOps->EmbossPixels(rows, columns, BandInput(*record, *band), record->inRowBytes,
                                    BandOutput(*record, *band), record->outRowBytes, g.offsetA, g.offsetB, s.amount);
}

bool IsColourPass(const FilterRecord& record) { return record.imageMode == kModeRGB || record.imageMode == kModeCMYK; }

// The grey of the input and the embossed grey of the output, one block
// sized to the work rectangle.
MemBlock gEmbossWork = nullptr;

void FreeEmbossWork() {
  if (gEmbossWork != nullptr) Host().FreeMemBlock(gEmbossWork);
  gEmbossWork = nullptr;
}

int16_t EmbossColourPass(FilterRecord& record, EmbossSettings& s) {
  const Rect16 in = record.inRect, out = record.outRect;
  const int32_t inW = in.right - in.left, inH = in.bottom - in.top;
  const int32_t outW = out.right - out.left, outH = out.bottom - out.top;
  if (outW <= 0 || outH <= 0 || record.inData == nullptr || record.outData == nullptr) return 0;
  FreeEmbossWork();
  if (const int16_t status = Host().NewMemBlock(&gEmbossWork, uint32_t(inW * inH + outW * outH)); status != 0) {
    gEmbossWork = nullptr;
    Host().ShowErrorAlert(status, ToolString().FromResource(kEmbossNoRoomString), ToolString());
    return status;
  }
  auto* grey = static_cast<uint8_t*>(gEmbossWork);
  uint8_t* embossed = grey + inW * inH;
  const int32_t step = record.inHiPlane - record.inLoPlane + 1;
  const auto* source = static_cast<const uint8_t*>(record.inData);
  (step == 4 ? pixelkit::CmykToGray : pixelkit::RgbToGray)(inH, inW, source, record.inRowBytes, step, 1, grey, inW);
  Services().pixelOps->ThresholdPixels(inH, inW, grey, inW, grey, inW, 254);
  const EmbossGeometry g = EmbossGeometryOf(s, inW);
  Services().pixelOps->EmbossPixels(outH, outW, grey + g.reach * inW + g.reach, inW, embossed, outW, g.offsetA,
                                    g.offsetB, s.amount);
  auto* destination = static_cast<uint8_t*>(record.outData);
  const int32_t outStep = record.outHiPlane - record.outLoPlane + 1;
  for (int32_t r = 0; r < outH; ++r) {
    const uint8_t* src = source + int64_t(r + g.reach) * record.inRowBytes + int64_t(g.reach) * step;
    uint8_t* dst = destination + int64_t(r) * record.outRowBytes;
    for (int32_t c = 0; c < outW; ++c)
      for (int32_t k = 0; k < outStep; ++k)
        dst[c * outStep + k] = uint8_t(src[c * step + k] * embossed[r * outW + c] / 255);
  }
  FreeEmbossWork();
  return 0;
}

int16_t EmbossPassContinue(FilterRecord& record) {
  EmbossSettings& s = EmbossOf(record);
  const int16_t reach = EmbossGeometryOf(s, 0).reach;
  if (!IsColourPass(record)) {
    const PassShape shape{reach, PlaneRule::kColourOnly, &EmbossPlaneBand, nullptr, false};
    return PassContinue(record, shape, s.progress);
  }
  const Rect16 work = record.hostProc->workRect;
  record.outRect = work;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  record.inRect = {int16_t(work.top - reach), int16_t(work.left - reach), int16_t(work.bottom + reach),
                   int16_t(work.right + reach)};
  record.inputPadding = kFilterPadReplicate;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (const int16_t status = EmbossColourPass(record, s); status != 0) return status;
  // All colour planes in one pass: it ends here.
  s.progress.done += Area(work);
  int16_t result = 0;
  if (s.progress.total != 0) {
    record.progressProc(s.progress.done, s.progress.total);
    if (record.abortProc()) result = kResultCancelled;
  }
  record.outRect = record.inRect = {};
  record.outLoPlane = record.outHiPlane = record.inLoPlane = record.inHiPlane = 0;
  return result;
}

int16_t RunEmbossDialog(FilterRecord& record);

struct Emboss {
  static constexpr int32_t kPiplId = kEmbossPiplId;
  static constexpr int32_t kAboutString = 18047;
  using Settings = EmbossSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) { s = {0, 2, 100, 0, 0, {}, 1}; }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) { return EmbossValuesValid(s.angle, s.height, s.amount) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static void Finish() { FreeEmbossWork(); }
  static int16_t PassStart(FilterRecord& record) {
    record.outLoPlane = 0;
    record.outHiPlane = record.imageMode == kModeRGB ? 2 : record.imageMode == kModeCMYK ? 3 : 0;
    return 0;
  }
  static int16_t PassContinue(FilterRecord& record) { return EmbossPassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = EmbossOf(record);
    return WriteDescriptorFields(record, kEmbossKeys, s.angle, s.height, s.amount);
  }
  // Angle and height (doubles), then the amount in the low half of a word;
  // values out of range are refused and nothing is stored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 24);
    if (block == nullptr) return 0;
    double angle = 0, height = 0;
    int32_t word = 0;
    std::memcpy(&angle, block, 8);
    std::memcpy(&height, block + 8, 8);
    std::memcpy(&word, block + 16, 4);
    const auto amount = int16_t(word & 0xFFFF);
    if (!EmbossValuesValid(angle, height, amount)) return kFilterBadParameters;
    Settings& s = EmbossOf(record);
    s.angle = angle;
    s.height = height;
    s.amount = amount;
    return WriteDescriptor(record);
  }
};
const bool kEmbossListed = ListFilter<Emboss>();

int16_t Emboss::Start(FilterRecord& record) {
  Settings& s = EmbossOf(record);
  double angle = s.angle, height = s.height;
  int32_t amount = s.amount;
  if (const int16_t status = ReadDescriptorFields(record, kEmbossKeys, angle, height, amount); status != 0)
    return status;
  if (!EmbossValuesValid(angle, height, amount)) return kFilterDescriptorFailed;
  s.angle = angle;
  s.height = height;
  s.amount = int16_t(amount);
  if (const int16_t status = StartWithPreviewDialog<Emboss>(record, &RunEmbossDialog); status != 0) {
    FreeEmbossWork();
    return status;
  }
  return WriteDescriptor(record);
}

// The dialog: three sliders with their fields, each with its own scale,
// and the dial of angle and height.

constexpr int32_t kEmbossDial = 107;

struct EmbossControl {
  int32_t slider;
  int32_t field;
  double minimum, maximum;
  double (*position)(double setting);
  double (*setting)(double position);
};
const EmbossControl kEmbossControls[] = {
    {102, 103, 0, 360, [](double a) { return a / 360; }, [](double p) { return std::trunc(p * 360); }},
    {104, 105, 1, 32, [](double h) { return h / 32; }, [](double p) { return std::trunc(p * 32); }},
    {100, 101, 1, 500, [](double a) { return (a - 1) / 499; }, [](double p) { return std::trunc(p * 499 + 1.5); }},
};

double* EmbossSettingOf(EmbossSettings& s, double* amount, int32_t index) {
  return index == 0 ? &s.angle : index == 1 ? &s.height : amount;
}

void InitEmbossDialog(FilterRecord& record, DialogWindow* window) {
  EmbossSettings& s = EmbossOf(record);
  double amount = s.amount;
  for (int32_t i = 0; i < 3; ++i) {
    const EmbossControl& control = kEmbossControls[i];
    InitUnitSlider(window, control.slider, 2, 5);
    InitNumberField(window, control.field, control.minimum, control.maximum, 1);
    const double value = *EmbossSettingOf(s, &amount, i);
    Host().SetDialogItemValue(window, control.slider, control.position(value));
    Host().SetDialogItemValue(window, control.field, value);
  }
  Host().InitUserDrawnItem(window, kEmbossDial);
  InitPreviewBox(window, record, s.previewOn);
}

bool EmbossItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  EmbossSettings& s = EmbossOf(record);
  for (int32_t i = 0; i < 3; ++i) {
    const EmbossControl& control = kEmbossControls[i];
    if (item != control.slider && item != control.field) continue;
    record.hostProc->RestartPreview();
    const double read = Host().GetDialogItemValue(window, item);
    const bool slider = item == control.slider;
    double value = std::clamp(slider ? control.setting(read) : read, control.minimum, control.maximum);
    if (i == 2) value = std::trunc(value);
    double amount = s.amount;
    *EmbossSettingOf(s, &amount, i) = value;
    s.amount = int16_t(amount);
    const int32_t partner = slider ? control.field : control.slider;
    Host().SetDialogItemValue(window, partner, slider ? value : control.position(value));
    Host().UpdateDialogItem(window, partner);
    if (i != 2) RedrawItem(window, kEmbossDial);
    return true;
  }
  return false;
}

bool EmbossItemHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  if ((item < 100 || item > 105) && item != kEmbossDial) return false;
  if (const int16_t status = RerunFilter<Emboss>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

// A press within 3 of the stored height moves the handle (height and
// angle follow the pointer); elsewhere only the angle turns.
struct EmbossDialDrag {
  FilterRecord* record;
  DialogWindow* window;
  Rect16 item;
  bool moveHandle;
  EmbossDialValue last;
};

bool EmbossDialMoved(const Point16& point, void* context) {
  auto& drag = *static_cast<EmbossDialDrag*>(context);
  EmbossSettings& s = EmbossOf(*drag.record);
  SetItemCursor(drag.moveHandle ? kDialDragCursor : kDialTurnCursor);
  const EmbossDialValue now = EmbossDialValueAt(drag.item, point);
  bool changed = false;
  if (drag.moveHandle && now.height != drag.last.height && now.height <= 32) {
    drag.record->hostProc->RestartPreview();
    s.height = drag.last.height = now.height;
    Host().SetDialogItemValue(drag.window, 105, s.height);
    Host().SetDialogItemValue(drag.window, 104, s.height / 32);
    for (const int32_t item : {104, 105}) Host().UpdateDialogItem(drag.window, item);
    changed = true;
  }
  if (now.angle != drag.last.angle) {
    drag.record->hostProc->RestartPreview();
    s.angle = drag.last.angle = now.angle;
    Host().SetDialogItemValue(drag.window, 103, s.angle);
    Host().SetDialogItemValue(drag.window, 102, s.angle / 360);
    for (const int32_t item : {102, 103}) Host().UpdateDialogItem(drag.window, item);
    changed = true;
  }
  if (changed) RedrawItem(drag.window, kEmbossDial);
  return changed;
}

bool PressEmbossDial(FilterRecord& record, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item != kEmbossDial) return false;
  const EmbossSettings& s = EmbossOf(record);
  const Point16 pressed = PointerInItem(window, item);
  const EmbossDialValue at = EmbossDialValueAt(press.rect, pressed);
  const EmbossDialValue stored{int32_t(std::trunc(s.height)), int32_t(std::trunc(s.angle))};
  EmbossDialDrag drag{&record, window, press.rect, std::abs(at.height - stored.height) <= 3, stored};
  PointerDrag tracking{
      window,
      item,
      &record,
      &EmbossDialMoved,
      [](void* context) { return RerunFilter<Emboss>(*static_cast<EmbossDialDrag*>(context)->record); },
      &drag};
  // The press itself is the first place the pointer is held at.
  tracking.timedFromPress = EmbossDialMoved(pressed, &drag);
  const int16_t status = TrackPointerDrag(tracking);
  SetItemCursor(kDialPointCursor);
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kEmbossEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &EmbossOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitEmbossDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&EmbossItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&EmbossItemHit)
        .On<TM_DIALOG_DRAW_ITEM>(
            [](FilterRecord& record, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
              if (item != kEmbossDial) return false;
              const EmbossSettings& s = EmbossOf(record);
              DrawEmbossDial(draw.target, draw.rect, s.height, s.angle);
              return true;
            })
        .On<TM_DIALOG_MOUSE_DOWN>(&PressEmbossDial)
        .On<TM_DIALOG_MOUSE_ENTER>(&DialCursor<kEmbossDial, kDialPointCursor>)
        .On<TM_DIALOG_MOUSE_LEAVE>(&DialCursor<kEmbossDial, kDialPointCursor>);

int32_t EmbossDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kEmbossEvents.Dispatch(window, item, code, extra);
}

int16_t RunEmbossDialog(FilterRecord& record) {
  return RunFilterDialog(kEmbossDialog, kEmbossTitle, &EmbossDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
