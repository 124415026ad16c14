// Spherize: the filter rectangle bent as if seen through a transparent
// solid laid over it (an ellipsoid, a horizontal or vertical cylinder, or a
// hyperboloid): each pixel is taken from where the refracted ray meets the
// image, nearest or by cubic interpolation.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "distort_pass.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "sdk/fourcc.h"
#include "sdk/image_records.h"
#include "sdk/services/action_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kSpherizePiplId = 16430;
constexpr int16_t kSpherizeDialog = 5267;
constexpr int32_t kSpherizeTitle = 18084;

enum SpherizeProjection : int32_t { kSpherical = 0, kSpherizeHorizontal = 1, kSpherizeVertical = 2, kHyperboloid = 3 };

struct SpherizeSettings {
  int16_t centrePointV;  // exchanged with scripts, not used in rendering
  int16_t centrePointH;
  int16_t amount;    // 1..10
  int16_t modeWord;  // exchanged with scripts, not used in rendering
  uint8_t vignette;
  uint8_t antiAlias;
  uint8_t floating;
  uint8_t unused;
  // Derived from the filter rectangle at each pass.
  int32_t centreH;
  int32_t centreV;
  int32_t xRadius;
  int32_t yRadius;
  int32_t xRadiusSquared;
  int32_t yRadiusSquared;
  int32_t projection;  // SpherizeProjection
  uint32_t table;      // the pass's table lives in the pass, not here
  uint8_t showDialog;
  uint8_t unused2[3];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(SpherizeSettings) == 60);
static_assert(offsetof(SpherizeSettings, progress) == 48);

constexpr DescriptorKey kSpherizeKeys[] = {{35535, FourCC("scph")},
                                           {35536, FourCC("scpv")},
                                           {35537, FourCC("smag")},
                                           {35538, FourCC("smod")},
                                           {35539, FourCC("svig"), DescriptorType::kBoolean},
                                           {35540, FourCC("sala"), DescriptorType::kBoolean},
                                           {35541, FourCC("sflt"), DescriptorType::kBoolean},
                                           {35542, FourCC("scnh")},
                                           {35543, FourCC("scnv")},
                                           {35544, FourCC("sxrd")},
                                           {35545, FourCC("syrd")},
                                           {35546, FourCC("sxrs")},
                                           {35547, FourCC("syrs")},
                                           {35548, FourCC("smtp")}};

SpherizeSettings& SpherizeOf(FilterRecord& record) { return *static_cast<SpherizeSettings*>(record.parameters); }

bool SpherizeValuesValid(int64_t amount, int64_t projection, int64_t vignette, int64_t antiAlias, int64_t floating) {
  return amount >= 1 && amount <= 10 && projection >= 0 && projection <= 3 && vignette >= 0 && vignette <= 1 &&
         antiAlias >= 0 && antiAlias <= 1 && floating >= 0 && floating <= 1;
}

// The displacement along one axis: u less the height times the tangent of
// the refracted ray's angle (tanh and sinh for the hyperboloid).
// With phi = pi/2 - theta (sin phi = u / r, cos phi = h / r, r the
// hypotenuse) and psi = asin(k sin phi), the circular solids' tan(phi - psi)
// is u (c r - h k) / (h c r + k u²) with c = cos psi: the same
// displacement without a trigonometric call. At k = 1 (amount 1) every
// source lies on a whole pixel, where the last bit decides which pixel is
// taken: there the angles are kept, as for the hyperboloid and a height of 0.
double Displaced(double u, double h, double k, bool hyperbolic) {
  if (!hyperbolic && h > 0 && k != 1) {
    const double r = std::sqrt(u * u + h * h);
    const double kv = k * u / r;
    const double c = std::sqrt(1 - kv * kv);
    return u - h * u * (c * r - h * k) / (h * c * r + k * u * u);
  }
  const double theta = std::acos(u / std::sqrt(u * u + h * h));
  const double s = hyperbolic ? std::sinh(M_PI / 2 - theta) : std::sin(M_PI / 2 - theta);
  const double angle = M_PI / 2 - theta - std::asin(k * s);
  return u - h * (hyperbolic ? std::tanh(angle) : std::tan(angle));
}

struct SpherizeGeometry {
  double a, b;    // the radii
  double a2, b2;  // their integer squares
  double cx, cy;  // the centre, image coordinates
  double k;
  int32_t projection;
  bool vignette, antiAlias, floating;
  int32_t width, height;  // the input area's
};

void SpherizeMap(const FilterRecord&, const Rect16& out, SourcePoint* points, const void* context) {
  const auto& g = *static_cast<const SpherizeGeometry*>(context);
  const double bigR = std::max(g.a, g.b), smallR = std::min(g.a, g.b);
  for (int32_t row = out.top; row < out.bottom; ++row) {
    for (int32_t column = out.left; column < out.right; ++column, ++points) {
      SourcePoint& p = *points;
      const double x = column - g.cx, y = row - g.cy;
      p = {0, 0, 0, 0, SourceKind::kKeep};
      // A radius of 0 (a rectangle one pixel wide or high) bends nothing.
      if (g.a2 == 0 || g.b2 == 0) continue;
      if (g.projection == kSpherical) {
        const double e = g.b2 - g.b2 * x * x / g.a2 + 0.5;
        const bool inside = g.vignette ? y * y <= e : y * y < e;
        if (!inside) {
          if (g.vignette) {
            p.kind = SourceKind::kBackground;
          } else if (g.floating) {
            p = {x + g.a, y + g.b, int32_t(column - (g.cx - g.a)), int32_t(row - (g.cy - g.b)), SourceKind::kNearest};
          }
          continue;
        }
      }
      double sx = x, sy = y;
      switch (g.projection) {
        case kSpherical: {
          const double t = 1 - x * x / g.a2 - y * y / g.b2;
          if (t > 0) {
            const double h = std::sqrt(bigR * bigR * t);
            sx = Displaced(x, h, g.k, false);
            sy = Displaced(y, h, g.k, false);
          }
          break;
        }
        case kSpherizeHorizontal:
          sx = Displaced(x, smallR * smallR * 0.0005 * std::sqrt(1 - x * x / g.a2), g.k, false);
          break;
        case kSpherizeVertical:
          sy = Displaced(y, smallR * smallR * 0.0005 * std::sqrt(1 - y * y / g.b2), g.k, false);
          break;
        default: {
          const double h = 0.5 * std::sqrt(bigR * bigR * (1 + x * x / g.a2 + y * y / g.b2));
          sx = Displaced(x, h, g.k, true);
          sy = Displaced(y, h, g.k, true);
        }
      }
      const double px = g.a + sx, py = g.b + sy;
      if (!std::isfinite(px) || !std::isfinite(py)) continue;
      const int32_t column0 = g.antiAlias ? int32_t(std::trunc(px)) : RoundHalfAway(px);
      const int32_t row0 = g.antiAlias ? int32_t(std::trunc(py)) : RoundHalfAway(py);
      // A source outside the input area leaves the pixel as it is.
      if ((g.antiAlias && (px < 0 || py < 0)) || column0 < 0 || row0 < 0 || column0 >= g.width || row0 >= g.height)
        continue;
      p = {px, py, column0, row0, g.antiAlias ? SourceKind::kCubic : SourceKind::kNearest};
    }
  }
}

int16_t SpherizePassContinue(FilterRecord& record) {
  SpherizeSettings& s = SpherizeOf(record);
  const Rect16 f = record.filterRect;
  const int32_t hi = f.bottom - f.top, wi = f.right - f.left;
  s.xRadius = wi >> 1;
  s.yRadius = hi >> 1;
  s.xRadiusSquared = s.xRadius * s.xRadius;
  s.yRadiusSquared = s.yRadius * s.yRadius;
  s.centreH = (f.left + f.right) >> 1;
  s.centreV = (f.top + f.bottom) >> 1;
  const SpherizeGeometry g{double(s.xRadius),
                           double(s.yRadius),
                           double(s.xRadiusSquared),
                           double(s.yRadiusSquared),
                           double(s.centreH),
                           double(s.centreV),
                           1.1 - s.amount / 10.0,
                           s.projection,
                           s.vignette != 0,
                           s.antiAlias != 0,
                           s.floating != 0,
                           wi,
                           hi};
  return DistortPassContinue(record, {&SpherizeMap, &g, true}, s.progress);
}

int32_t TranslateSpherizeItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                              uint32_t type) {
  const DescriptorKey* known = std::find_if(std::begin(kSpherizeKeys), std::end(kSpherizeKeys),
                                            [key](const DescriptorKey& k) { return k.key == key; });
  if (known == std::end(kSpherizeKeys)) return kFilterDescriptorFailed;
  if (known->type == DescriptorType::kBoolean) {
    if (type != kTypeBoolean) return kFilterDescriptorFailed;
    uint8_t value = 0;
    if (const int32_t status = actions.ReadBoolean(reader, &value); status != 0) return status;
    return actions.PutBoolean(writer, key, value);
  }
  if (type != kTypeInteger) return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  if (key != 35548) return actions.PutInteger(writer, key, value);
  return actions.PutEnumerated(writer, key, value == 1 ? 35714 : value == 2 ? 35715 : value == 3 ? 35716 : 35713);
}

int16_t RunSpherizeDialog(FilterRecord& record);

struct Spherize {
  static constexpr int32_t kPiplId = kSpherizePiplId;
  static constexpr int32_t kAboutString = 18119;
  using Settings = SpherizeSettings;
  static constexpr int32_t kVersion = 0x100;
  // Floating is set again by each dialog; a damaged block's is not kept.
  static void Defaults(Settings& s) {
    s.floating = 0;
    s.amount = 7;
    s.vignette = 0;
    s.projection = kSpherical;
    s.antiAlias = 1;
    s.previewOn = 1;
  }
  // A damaged block (values out of range) gives way to the defaults.
  static bool Stored(Settings& s) {
    return SpherizeValuesValid(s.amount, s.projection, s.vignette, s.antiAlias, s.floating) && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static void Finish() { FreeDistortTable(); }
  static int16_t PassContinue(FilterRecord& record) { return SpherizePassContinue(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = SpherizeOf(record);
    return WriteDescriptorFields(record, kSpherizeKeys, s.centrePointH, s.centrePointV, s.amount, s.modeWord,
                                 s.vignette, s.antiAlias, s.floating, s.centreH, s.centreV, s.xRadius, s.yRadius,
                                 s.xRadiusSquared, s.yRadiusSquared, s.projection);
  }
  // Amount, vignette, anti-alias and projection; a block with a value out
  // of range is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 12);
    if (block == nullptr) return 0;
    int16_t amount = 0;
    int32_t projection = 0;
    std::memcpy(&amount, block + 4, 2);
    std::memcpy(&projection, block + 8, 4);
    Settings& s = SpherizeOf(record);
    if (!SpherizeValuesValid(amount, projection, block[6], block[7], s.floating)) return 0;
    s.amount = amount;
    s.vignette = block[6];
    s.antiAlias = block[7];
    s.projection = projection;
    return WriteDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateSpherizeItem);
  }
};
const bool kSpherizeListed = ListFilter<Spherize>();

int16_t Spherize::Start(FilterRecord& record) {
  Settings& s = SpherizeOf(record);
  Settings read = s;
  if (const int16_t status =
          ReadDescriptorFields(record, kSpherizeKeys, read.centrePointH, read.centrePointV, read.amount, read.modeWord,
                               read.vignette, read.antiAlias, read.floating, read.centreH, read.centreV, read.xRadius,
                               read.yRadius, read.xRadiusSquared, read.yRadiusSquared, read.projection);
      status != 0)
    return status;
  if (!SpherizeValuesValid(read.amount, read.projection, read.vignette, read.antiAlias, read.floating))
    return kFilterDescriptorFailed;
  s = read;
  if (const int16_t status = StartWithPreviewDialog<Spherize>(record, &RunSpherizeDialog); status != 0) return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kAmountItems{101, 102, 1, 10};
constexpr int32_t kVignetteBox = 103;
constexpr int32_t kProjectionRadios[] = {104, 105, 106, 107};
constexpr int32_t kCylindricalGroup = 108;
constexpr int32_t kNoAntiAliasBox = 109;

void ShowProjection(DialogWindow* window, const SpherizeSettings& s) {
  for (int32_t i = 0; i < 4; ++i) Host().SetDialogItemValue(window, kProjectionRadios[i], s.projection == i ? 1 : 0);
  // Vignette belongs to the spherical projection.
  if (s.projection == kSpherical) {
    Host().EnableDialogItem(window, kVignetteBox);
    Host().SetDialogItemValue(window, kVignetteBox, s.vignette);
  } else {
    Host().DisableDialogItem(window, kVignetteBox);
    Host().SetDialogItemValue(window, kVignetteBox, 0);
  }
}

void InitSpherizeDialog(FilterRecord& record, DialogWindow* window) {
  SpherizeSettings& s = SpherizeOf(record);
  InitSliderField(window, kAmountItems);
  for (const int32_t radio : kProjectionRadios) Host().InitRadioButtonItem(window, radio);
  for (const int32_t box : {kNoAntiAliasBox, kVignetteBox}) Host().InitCheckBoxItem(window, box);
  Host().InitGroupBoxItem(window, kCylindricalGroup);
  const ImageDoc* edited = Host().IsPaintEditMode();
  const ImageRecord* image = edited != nullptr ? Host().GetImageRecord(edited) : nullptr;
  s.floating = image != nullptr && image->floating != 0 ? 1 : 0;
  ShowSliderField(window, kAmountItems, s.amount);
  if (s.projection < kSpherical || s.projection > kHyperboloid) s.projection = kSpherical;
  ShowProjection(window, s);
  InitPreviewBox(window, record, s.previewOn);
  Host().SetDialogItemValue(window, kNoAntiAliasBox, s.antiAlias != 0 ? 0 : 1);
}

bool SpherizeItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  SpherizeSettings& s = SpherizeOf(record);
  const int32_t* radio = std::find(std::begin(kProjectionRadios), std::end(kProjectionRadios), item);
  if (IsSliderFieldItem(kAmountItems, item)) {
    record.hostProc->StopPreview();
    s.amount = int16_t(std::clamp(std::trunc(SliderFieldChanged(window, kAmountItems, item)), 1.0, 10.0));
  } else if (item == kVignetteBox) {
    record.hostProc->StopPreview();
    s.vignette = Host().GetDialogItemValue(window, kVignetteBox) != 0 ? 1 : 0;
  } else if (radio != std::end(kProjectionRadios)) {
    record.hostProc->StopPreview();
    s.projection = int32_t(radio - kProjectionRadios);
    ShowProjection(window, s);
  } else if (item == kNoAntiAliasBox) {
    record.hostProc->StopPreview();
    s.antiAlias = Host().GetDialogItemValue(window, kNoAntiAliasBox) != 0 ? 0 : 1;
  } else {
    return false;
  }
  if (const int16_t status = RerunFilter<Spherize>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kSpherizeEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &SpherizeOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitSpherizeDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&SpherizeItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&SpherizeItemChanged);

int32_t SpherizeDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kSpherizeEvents.Dispatch(window, item, code, extra);
}

int16_t RunSpherizeDialog(FilterRecord& record) {
  return RunFilterDialog(kSpherizeDialog, kSpherizeTitle, &SpherizeDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
