// Twirl: the pixels inside the ellipse inscribed in the filter rectangle
// turned about its centre, by an angle that is largest at the centre and
// falls to nothing at the rim; nearest or cubic sampling.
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

constexpr int32_t kTwirlPiplId = 17247;
constexpr int16_t kTwirlDialog = 6742;
constexpr int32_t kTwirlTitle = 18107;
constexpr double kMaxAngle = 999;

struct TwirlSettings {
  double angle;     // degrees at the centre, -999..999
  int16_t centreV;  // derived at each pass: (height + 1) / 2
  int16_t centreH;
  int16_t variant;  // 0 plain rotation, 1 and 2 the variants of TwirlMap
  uint8_t unused[2];
  int32_t radius;  // exchanged with scripts, not used in rendering
  uint8_t antiAlias;
  uint8_t showDialog;
  uint8_t unused2[2];
  Progress progress;
  uint32_t previewOn;
  uint32_t unused3;
};
static_assert(sizeof(TwirlSettings) == 40);
static_assert(offsetof(TwirlSettings, progress) == 24);

constexpr DescriptorKey kTwirlKeys[] = {{35208, FourCC("angl"), DescriptorType::kDouble},
                                        {35209, FourCC("cenh")},
                                        {35210, FourCC("cenv")},
                                        {35211, FourCC("mode")},
                                        {35212, FourCC("rads")},
                                        {35213, FourCC("anti"), DescriptorType::kBoolean}};

TwirlSettings& TwirlOf(FilterRecord& record) { return *static_cast<TwirlSettings*>(record.parameters); }

bool TwirlValuesValid(double angle, int64_t variant, int64_t antiAlias) {
  return angle >= -kMaxAngle && angle <= kMaxAngle && variant >= 0 && variant <= 2 && antiAlias >= 0 && antiAlias <= 1;
}

struct TwirlGeometry {
  double angle;
  double cH, cV;
  int32_t width, height;
  int32_t variant;
  bool antiAlias;
};

void TwirlMap(const FilterRecord& record, const Rect16& out, SourcePoint* points, const void* context) {
  const auto& g = *static_cast<const TwirlGeometry*>(context);
  for (int32_t row = out.top; row < out.bottom; ++row) {
    for (int32_t column = out.left; column < out.right; ++column, ++points) {
      const double x = column - record.filterRect.left - g.cH, y = row - record.filterRect.top - g.cV;
      const double d = (x / g.cH) * (x / g.cH) + (y / g.cV) * (y / g.cV);
      // Whole degrees: local angles below one degree turn nothing.
      const double local = d < 1 ? (1 - d) * g.angle : 0;
      const double phi = -std::trunc(local) * 0.017453292519943278;
      double c = std::cos(phi), s = std::sin(phi);
      if (g.variant == 1) {
        c += 1;
        s += 1;
      } else if (g.variant == 2) {
        const double c0 = c;
        c = c0 + s;
        s = s - c0;
      }
      double sx = x * c - y * s + g.cH, sy = y * c + x * s + g.cV;
      if (sx + 1 < 0) sx = 0;
      if (sx + 1 > g.width) sx = g.width - 1;
      if (sy + 1 < 0) sy = 0;
      if (sy + 1 > g.height) sy = g.height - 1;
      if (g.antiAlias) {
        *points = {sx, sy, int32_t(std::trunc(sx)), int32_t(std::trunc(sy)), SourceKind::kCubic};
      } else {
        *points = {sx, sy, int32_t(std::trunc(sx + 0.5)), int32_t(std::trunc(sy + 0.5)), SourceKind::kNearest};
      }
    }
  }
}

int16_t TwirlPassContinue(FilterRecord& record) {
  TwirlSettings& s = TwirlOf(record);
  const Rect16 f = record.filterRect;
  const int32_t height = f.bottom - f.top, width = f.right - f.left;
  s.centreV = int16_t((height + 1) / 2);
  s.centreH = int16_t((width + 1) / 2);
  const TwirlGeometry g{s.angle, double(s.centreH), double(s.centreV), width, height, s.variant, s.antiAlias != 0};
  return DistortPassContinue(record, {&TwirlMap, &g, false}, s.progress);
}

int32_t TranslateTwirlItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                           uint32_t type) {
  if (key == 35208) {
    if (type != kTypeDouble) return kFilterDescriptorFailed;
    double value = 0;
    if (const int32_t status = actions.ReadDouble(reader, &value); status != 0) return status;
    return actions.PutInteger(writer, key, int32_t(std::trunc(value)));
  }
  if (key == 35213) {
    if (type != kTypeBoolean) return kFilterDescriptorFailed;
    uint8_t value = 0;
    if (const int32_t status = actions.ReadBoolean(reader, &value); status != 0) return status;
    return actions.PutBoolean(writer, key, value);
  }
  if (key < 35209 || key > 35212 || type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  return actions.PutInteger(writer, key, value);
}

int16_t RunTwirlDialog(FilterRecord& record);

struct Twirl {
  static constexpr int32_t kPiplId = kTwirlPiplId;
  static constexpr int32_t kAboutString = 18112;
  using Settings = TwirlSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.previewOn = 1;
    s.angle = 90.0;
    s.antiAlias = 1;
    s.variant = 0;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) { return TwirlValuesValid(s.angle, s.variant, s.antiAlias) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static void Finish() { FreeDistortTable(); }
  static int16_t PassContinue(FilterRecord& record) { return TwirlPassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = TwirlOf(record);
    return WriteDescriptorFields(record, kTwirlKeys, s.angle, s.centreH, s.centreV, s.variant, s.radius, s.antiAlias);
  }
  // The centre, angle and anti-alias; a block with an angle out of range is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 24);
    if (block == nullptr) return 0;
    uint32_t centre = 0, flags = 0;
    double angle = 0;
    std::memcpy(&centre, block, 4);
    std::memcpy(&angle, block + 8, 8);
    std::memcpy(&flags, block + 16, 4);
    Settings& s = TwirlOf(record);
    if (!TwirlValuesValid(angle, s.variant, flags & 0xFF)) return 0;
    s.centreV = int16_t(centre & 0xFFFF);
    s.centreH = int16_t(centre >> 16);
    s.angle = angle;
    s.antiAlias = uint8_t(flags & 0xFF);
    return WriteDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateTwirlItem);
  }
};
const bool kTwirlListed = ListFilter<Twirl>();

int16_t Twirl::Start(FilterRecord& record) {
  Settings& s = TwirlOf(record);
  Settings read = s;
  if (const int16_t status = ReadDescriptorFields(record, kTwirlKeys, read.angle, read.centreH, read.centreV,
                                                  read.variant, read.radius, read.antiAlias);
      status != 0)
    return status;
  if (!TwirlValuesValid(read.angle, read.variant, read.antiAlias)) return kFilterDescriptorFailed;
  s = read;
  if (const int16_t status = StartWithPreviewDialog<Twirl>(record, &RunTwirlDialog); status != 0) return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kAngleItems{6743, 6745, -kMaxAngle, kMaxAngle};
constexpr int32_t kTwirlPreviewBox = 6744;
constexpr int32_t kTwirlNoAntiAliasBox = 6751;

void InitTwirlDialog(FilterRecord& record, DialogWindow* window) {
  TwirlSettings& s = TwirlOf(record);
  InitSliderField(window, kAngleItems);
  for (const int32_t box : {kTwirlPreviewBox, kTwirlNoAntiAliasBox}) Host().InitCheckBoxItem(window, box);
  ShowSliderField(window, kAngleItems, s.angle);
  Host().SetDialogItemValue(window, kTwirlPreviewBox, s.previewOn);
  Host().SetDialogItemValue(window, kTwirlNoAntiAliasBox, s.antiAlias != 0 ? 0 : 1);
  record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
}

bool TwirlItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  TwirlSettings& s = TwirlOf(record);
  if (item == kTwirlPreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  if (IsSliderFieldItem(kAngleItems, item)) {
    record.hostProc->StopPreview();
    s.angle = std::clamp(SliderFieldChanged(window, kAngleItems, item), -kMaxAngle, kMaxAngle);
  } else if (item == kTwirlNoAntiAliasBox) {
    record.hostProc->StopPreview();
    s.antiAlias = Host().GetDialogItemValue(window, item) != 0 ? 0 : 1;
  } else {
    return false;
  }
  if (const int16_t status = RerunFilter<Twirl>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kTwirlEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &TwirlOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitTwirlDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&TwirlItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&TwirlItemChanged);

int32_t TwirlDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kTwirlEvents.Dispatch(window, item, code, extra);
}

int16_t RunTwirlDialog(FilterRecord& record) {
  return RunFilterDialog(kTwirlDialog, kTwirlTitle, &TwirlDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
