// Fill: one colour laid on every plane of the work rectangle (or on the
// three colour planes together for the modes that cannot run plane by
// plane) through the host's blends, weighted by the opacity or by the
// selection mask scaled by it; then the filled area is made opaque in the
// transparency plane.
#include "fill.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "filter_base.h"
#include "pixelkit/hsl_blends.h"
#include "pixelkit/mask_bits.h"
#include "pixelkit/mask_selectors.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"
#include "work_buffer.h"

namespace lm::pixelfx {

bool IsFillMode(int32_t mode) { return mode >= 1 && mode <= 17 && mode != 3 && mode != 9 && mode != 13; }
bool IsFillUse(int32_t use) { return use >= 1 && use <= 6 && use != 3; }

bool FillModeServes(int32_t mode, int16_t imageMode) {
  if (!IsFillMode(mode)) return false;
  const bool hslModes = mode >= kFillHue;
  switch (imageMode) {
    case kModeBitmap: return mode == kFillNormal || mode == kFillDissolve;
    case kModeIndexed: return !hslModes;
    case kModeHSL:
    case kModeHSB: return mode != kFillNormal && !hslModes;
    case kModeRGB:
    case kModeCMYK:
    case kModeLab: return true;
    default: return !hslModes;
  }
}

namespace {

constexpr uint32_t kFillOpacityKey = 0x89AE, kFillModeKey = 0x89AF, kFillSeedKey = 0x89B0, kFillUseKey = 0x8B18;
constexpr DescriptorKey kFillKeys[] = {{kFillOpacityKey, FourCC("opct")},
                                       {kFillModeKey, FourCC("mode")},
                                       {kFillSeedKey, FourCC("fsed")},
                                       {kFillUseKey, kFillUseKey}};

WorkBuffer gFillMaskScratch;

void BuildOpacityRamp(FillSettings& s) { pixelkit::FillLinearRamp(256, 0, uint8_t(s.opacity), s.opacityRamp); }

bool PlanesTogether(int16_t mode) { return mode >= kFillHue; }

// The value plane p is filled with (per-plane modes), or component p of the colour.
uint8_t FillComponent(const FilterRecord& record, int16_t use, int32_t p, bool perPlane) {
  const bool lab = record.imageMode == kModeLab;
  const int32_t component = p < 4 ? p : 3;
  switch (use) {
    case kUseForeground: return record.foreColor[component];
    case kUseBackground: return record.backColor[component];
    case kUseGray: return 128;
    case kUseBlack:
    case kUseWhite: {
      const uint8_t level = use == kUseWhite ? 255 : 0;
      if (lab && (perPlane ? p > 0 : component > 0)) return 128;
      return level;
    }
    default: return 0;
  }
}

using RgbOpacity = void (*)(int32_t, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t, const uint8_t*, uint8_t);
using RgbMasked = void (*)(int32_t, int32_t, const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t,
                           const uint8_t*);

struct Weight {
  const uint8_t* mask;  // null: the opacity
  int32_t maskRowBytes;
  uint8_t opacity;
};

// The per-plane blends of the host, by mode.
void BlendPlane(const FilterRecord& record, int16_t mode, const Weight& w, int32_t rows, int32_t columns, uint8_t value,
                uint32_t seed, uint32_t imageWord) {
  const PixelOpsService& ops = *Services().pixelOps;
  const auto* in = static_cast<const uint8_t*>(record.inData);
  auto* out = static_cast<uint8_t*>(record.outData);
  const int32_t inRB = record.inRowBytes, outRB = record.outRowBytes;
  if (mode == kFillDissolve) {
    if (w.mask == nullptr) {
      ops.DissolveOpacity(rows, columns, in, inRB, out, outRB, w.opacity, value, seed, record.outRect.left,
                          record.outRect.top, imageWord);
    } else {
      ops.DissolveMasked(rows, columns, in, inRB, w.mask, w.maskRowBytes, out, outRB, value, seed, record.outRect.left,
                         record.outRect.top, imageWord);
    }
    return;
  }
  PixelBlendOpacity opacity = ops.NormalOpacity;
  PixelBlendMasked masked = ops.NormalMasked;
  switch (mode) {
    case kFillMultiply: opacity = ops.MultiplyOpacity, masked = ops.MultiplyMasked; break;
    case kFillScreen: opacity = ops.ScreenOpacity, masked = ops.ScreenMasked; break;
    case kFillOverlay: opacity = ops.OverlayOpacity, masked = ops.OverlayMasked; break;
    case kFillSoftLight: opacity = ops.SoftLightOpacity, masked = ops.SoftLightMasked; break;
    case kFillHardLight: opacity = ops.HardLightOpacity, masked = ops.HardLightMasked; break;
    case kFillDarken: opacity = ops.DarkenOpacity, masked = ops.DarkenMasked; break;
    case kFillLighten: opacity = ops.LightenOpacity, masked = ops.LightenMasked; break;
    case kFillDifference: opacity = ops.DifferenceOpacity, masked = ops.DifferenceMasked; break;
    default: break;
  }
  if (w.mask == nullptr) {
    opacity(rows, columns, in, inRB, out, outRB, w.opacity, value);
  } else {
    masked(rows, columns, in, inRB, w.mask, w.maskRowBytes, out, outRB, value);
  }
}

// A bitmap's Dissolve: the bits the noise of the image's word picks under
// the weight take the colour, the others keep the source's.
void DissolveBits(const FilterRecord& record, const FillSettings& s, const Weight& w, int32_t rows, int32_t columns,
                  int32_t imageWord) {
  const auto* in = static_cast<const uint8_t*>(record.inData);
  auto* out = static_cast<uint8_t*>(record.outData);
  const auto value = int8_t(FillComponent(record, s.use, record.outLoPlane, true));
  const uint8_t* noise = pixelkit::DissolveNoiseTile(imageWord);
  const int32_t left = record.outRect.left, top = record.outRect.top;
  if (w.mask == nullptr) {
    pixelkit::DissolveCopyMaskBitsOpacity(rows, columns, in, record.inRowBytes, record.inRect.left, out,
                                          record.outRowBytes, left, value, w.opacity, s.dissolveSeed, left, top, noise);
  } else {
    pixelkit::DissolveCopyMaskBits(rows, columns, in, record.inRowBytes, record.inRect.left, w.mask, w.maskRowBytes,
                                   out, record.outRowBytes, left, value, s.dissolveSeed, left, top, noise);
  }
}

void CompositeFillRect(FilterRecord& record, const FillSettings& s, const Weight& w) {
  const int32_t rows = record.outRect.bottom - record.outRect.top;
  const int32_t columns = record.outRect.right - record.outRect.left;
  if (rows <= 0 || columns <= 0 || record.inData == nullptr || record.outData == nullptr) return;
  const int16_t imageMode = record.imageMode;
  const PixelOpsService& ops = *Services().pixelOps;
  const ImageRecord* image =
      record.hostProc->image != nullptr ? Host().GetImageRecord(record.hostProc->image) : nullptr;
  const uint32_t imageWord = image != nullptr ? uint32_t(image->dissolveSeed) : 0;
  if (imageMode == kModeBitmap && s.mode == kFillDissolve) {
    DissolveBits(record, s, w, rows, columns, int32_t(imageWord));
    return;
  }
  if (imageMode == kModeBitmap || imageMode == kModeIndexed) {
    // Threshold: a fill of half opacity or more lays the value whole.
    if (s.opacity < 128) return;
    const uint8_t value = FillComponent(record, s.use, record.outLoPlane, true);
    auto* out = static_cast<uint8_t*>(record.outData);
    if (imageMode == kModeBitmap) {
      pixelkit::FillMaskBits(rows, columns, out, record.outRowBytes, record.outRect.left, int8_t(value));
    } else if (record.haveMask && record.maskData != nullptr) {
      ops.FillMasked(rows, columns, static_cast<const uint8_t*>(record.inData), record.inRowBytes,
                     static_cast<const uint8_t*>(record.maskData), record.maskRowBytes, out, record.outRowBytes, value);
    } else {
      ops.FillPixels(rows, columns, out, record.outRowBytes, record.outColumnBytes != 0 ? record.outColumnBytes : 1,
                     value);
    }
    return;
  }
  const bool lab = imageMode == kModeLab;
  if (!PlanesTogether(s.mode) || (lab && s.mode >= kFillColor)) {
    // Lab Color and Luminosity are Normal on a and b, or on L.
    const int16_t mode = PlanesTogether(s.mode) ? int16_t(kFillNormal) : s.mode;
    const uint8_t value = FillComponent(record, s.use, record.outLoPlane, !PlanesTogether(s.mode));
    BlendPlane(record, mode, w, rows, columns, value, uint32_t(s.dissolveSeed), imageWord);
    return;
  }
  uint8_t colour[4];
  for (int32_t i = 0; i < 4; ++i) colour[i] = FillComponent(record, s.use, i, false);
  const auto* in = static_cast<const uint8_t*>(record.inData);
  auto* out = static_cast<uint8_t*>(record.outData);
  if (lab) {
    const bool hue = s.mode == kFillHue;
    if (w.mask == nullptr) {
      (hue ? pixelkit::BlendHueLabOpacity : pixelkit::BlendSaturationLabOpacity)(
          rows, columns, in, record.inRowBytes, out, record.outRowBytes, colour + 1, w.opacity);
    } else {
      (hue ? pixelkit::BlendHueLabMasked : pixelkit::BlendSaturationLabMasked)(
          rows, columns, in, record.inRowBytes, w.mask, w.maskRowBytes, out, record.outRowBytes, colour + 1);
    }
    return;
  }
  static constexpr RgbOpacity kOpacity[] = {pixelkit::BlendHueRgbOpacity, pixelkit::BlendSaturationRgbOpacity,
                                            pixelkit::BlendColorRgbOpacity, pixelkit::BlendLuminosityRgbOpacity};
  static constexpr RgbMasked kMasked[] = {pixelkit::BlendHueRgbMasked, pixelkit::BlendSaturationRgbMasked,
                                          pixelkit::BlendColorRgbMasked, pixelkit::BlendLuminosityRgbMasked};
  const int32_t which = s.mode - kFillHue;
  if (w.mask == nullptr) {
    kOpacity[which](rows, columns, in, record.inRowBytes, out, record.outRowBytes, colour, w.opacity);
  } else {
    kMasked[which](rows, columns, in, record.inRowBytes, w.mask, w.maskRowBytes, out, record.outRowBytes, colour);
  }
}

// The weight of this rectangle: the opacity, the record's mask, or the mask
// scaled by the opacity into the scratch sized to the rectangle.
int16_t FillWeight(FilterRecord& record, const FillSettings& s, const Rect16& rect, Weight* w) {
  *w = {nullptr, 0, uint8_t(s.opacity)};
  if (!record.haveMask || record.maskData == nullptr) return 0;
  const auto* mask = static_cast<const uint8_t*>(record.maskData);
  if (s.opacity == 255) {
    *w = {mask, record.maskRowBytes, 255};
    return 0;
  }
  const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
  if (const int16_t status = ReserveWorkBuffer(gFillMaskScratch, uint32_t(Area(rect))); status != 0) return status;
  auto* scratch = static_cast<uint8_t*>(gFillMaskScratch.block);
  pixelkit::MapBytesThroughTable(rows, columns, mask, record.maskRowBytes, scratch, columns, s.opacityRamp);
  *w = {scratch, columns, 0};
  return 0;
}

int16_t FillPassStart(FilterRecord& record) {
  const FillSettings& s = FillOf(record);
  int16_t lo = 0, hi = 0;
  if (PlanesTogether(s.mode)) {
    const bool lab = record.imageMode == kModeLab;
    if (!lab) {
      hi = 2;
    } else if (s.mode <= kFillSaturation) {
      lo = 1, hi = 2;
    } else if (s.mode == kFillColor) {
      lo = hi = 1;
    }
  }
  record.outLoPlane = lo;
  record.outHiPlane = hi;
  return 0;
}

// After the colour planes, the filled area made opaque in the transparency plane.
int16_t CoverTransparency(FilterRecord& record, const FillSettings& s) {
  const Rect16 work = record.hostProc->workRect;
  record.outRect = record.inRect = work;
  record.inLoPlane = record.inHiPlane = record.outLoPlane = record.outHiPlane = record.outLayerPlanes;
  const bool masked = record.haveMask != 0;
  record.maskRect = masked ? work : Rect16{};
  int16_t status = record.advanceState();
  const int32_t rows = work.bottom - work.top, columns = work.right - work.left;
  if (status == 0 && rows > 0 && columns > 0 && record.inData != nullptr && record.outData != nullptr) {
    const PixelOpsService& ops = *Services().pixelOps;
    const auto* in = static_cast<const uint8_t*>(record.inData);
    auto* out = static_cast<uint8_t*>(record.outData);
    Weight w{};
    status = FillWeight(record, s, work, &w);
    if (status == 0 && w.mask == nullptr) {
      ops.CoverTransparencyOpacity(rows, columns, in, record.inRowBytes, out, record.outRowBytes, uint8_t(s.opacity));
    } else if (status == 0) {
      ops.CoverTransparencyMasked(rows, columns, in, record.inRowBytes, w.mask, w.maskRowBytes, out,
                                  record.outRowBytes);
    }
  }
  record.inLoPlane = record.inHiPlane = record.outLoPlane = record.outHiPlane = 0;
  record.inRect = record.outRect = record.maskRect = {};
  return status;
}

int16_t FillPassContinue(FilterRecord& record) {
  FillSettings& s = FillOf(record);
  if (!FillModeServes(s.mode, record.imageMode)) return kFilterBadMode;
  const Rect16 work = record.hostProc->workRect;
  record.outRect = record.inRect = work;
  if (record.haveMask) {
    record.autoMask = 0;
    record.maskRect = work;
  }
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  Weight w{};
  if (const int16_t status = FillWeight(record, s, work, &w); status != 0) return status;
  CompositeFillRect(record, s, w);
  s.progress.done += Area(work);
  int16_t result = 0;
  if (s.progress.total != 0) {
    record.progressProc(s.progress.done, s.progress.total);
    if (record.abortProc()) result = kResultCancelled;
  }
  // The next plane, or the end of the pass.
  const bool labColor = record.imageMode == kModeLab && s.mode == kFillColor;
  const bool more = labColor
                        ? record.outLoPlane == 1
                        : !PlanesTogether(s.mode) && record.outHiPlane + 1 < PlaneLimit(record, PlaneRule::kColourOnly);
  if (more) {
    ++record.outLoPlane;
    ++record.outHiPlane;
  } else {
    record.outRect = {};
    record.outLoPlane = record.outHiPlane = 0;
  }
  record.inRect = record.outRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  if (record.haveMask) record.maskRect = record.outRect;
  if (IsEmpty(record.outRect) && record.outTransparencyMask != 0) {
    const int16_t status = CoverTransparency(record, s);
    if (result == 0) result = status;
  }
  return result;
}

// The four items by position, each under its key (or alias) and of type
// integer; the values replace the settings only when all four were read.
// A mode or colour that names none is refused, the settings unchanged.
int16_t ReadFillDescriptor(FilterRecord& record) {
  FillSettings& s = FillOf(record);
  int32_t opacity = s.opacity, mode = s.mode, seed = s.dissolveSeed, use = s.use;
  if (const int16_t status = ReadLeadingDescriptorFields(record, kFillKeys, opacity, mode, seed, use); status != 0)
    return status;
  const auto opacity16 = int16_t(opacity), mode16 = int16_t(mode), use16 = int16_t(use);
  if (!IsFillMode(mode16) || !IsFillUse(use16) || opacity16 < 0 || opacity16 > 255) return kFilterDescriptorFailed;
  const bool opacityChanged = opacity16 != s.opacity;
  s.opacity = opacity16;
  s.mode = mode16;
  s.dissolveSeed = seed;
  s.use = use16;
  if (opacityChanged) BuildOpacityRamp(s);
  return 0;
}

int16_t WriteFillDescriptor(FilterRecord& record) {
  const FillSettings& s = FillOf(record);
  return WriteDescriptorFields(record, kFillKeys, s.opacity, s.mode, s.dissolveSeed, s.use);
}

int32_t ModeEnumeration(int32_t mode) {
  constexpr int32_t kModes[] = {2, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17};
  for (int32_t i = 0; i < int32_t(std::size(kModes)); ++i)
    if (kModes[i] == mode) return 35584 + i;
  return 35597;
}

int32_t UseEnumeration(int32_t use) {
  switch (use) {
    case kUseBackground: return 35580;
    case kUseBlack: return 35581;
    case kUseGray: return 35582;
    case kUseWhite: return 35583;
    default: return 35579;
  }
}

int32_t TranslateFillItem(ActionService& actions, ActionReader* reader, ActionWriter* writer, uint32_t key,
                          uint32_t type) {
  if (type != kTypeInteger) return kFilterDescriptorFailed;
  if (key != kFillSeedKey && key != kFillOpacityKey && key != kFillModeKey && key != kFillUseKey)
    return kFilterDescriptorFailed;
  int32_t value = 0;
  if (const int32_t status = actions.ReadInteger(reader, &value); status != 0) return status;
  switch (key) {
    case kFillSeedKey: return actions.PutInteger(writer, key, value);
    case kFillOpacityKey: return actions.PutInteger(writer, key, value * 100 / 255);
    case kFillModeKey: return actions.PutEnumerated(writer, key, ModeEnumeration(value));
    default: return actions.PutEnumerated(writer, key, UseEnumeration(value));
  }
}

struct FillFilter {
  static constexpr int32_t kPiplId = kFillPiplId;
  static constexpr int32_t kAboutString = 18050;
  using Settings = FillSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s = {};
    s.use = kUseForeground;
    s.opacity = 255;
    s.mode = kFillNormal;
    s.previewOn = 1;
    BuildOpacityRamp(s);
  }
  // A damaged block gives way to the defaults.
  static bool Stored(Settings& s) {
    if (!IsFillMode(s.mode) || !IsFillUse(s.use) || s.opacity < 0 || s.opacity > 255 || s.previewOn < 0 ||
        s.previewOn > 1)
      return false;
    BuildOpacityRamp(s);
    return true;
  }
  static int16_t Start(FilterRecord& record);
  static void Finish() { FreeWorkBuffer(gFillMaskScratch); }
  static int16_t PassStart(FilterRecord& record) { return FillPassStart(record); }
  static int16_t PassContinue(FilterRecord& record) { return FillPassContinue(record); }
  // Six bytes: use, opacity in per cent and mode; a block that names no mode
  // or colour is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 6);
    if (block == nullptr) return 0;
    int16_t words[3] = {};
    std::memcpy(words, block, sizeof words);
    const double opacity = std::trunc(words[1] / 100.0 * 255.0 + 0.5);
    if (!IsFillUse(words[0]) || !IsFillMode(words[2]) || opacity < 0 || opacity > 255) return 0;
    Settings& s = FillOf(record);
    s.use = words[0];
    s.opacity = int16_t(opacity);
    s.mode = words[2];
    BuildOpacityRamp(s);
    return WriteFillDescriptor(record);
  }
  static int16_t BuildActionDescriptor(const FilterConvertRequest& request) {
    return TranslateDescriptor(request, &TranslateFillItem);
  }
};
const bool kFillListed = ListFilter<FillFilter>();

int16_t StartFill(FilterRecord& record) {
  FillSettings& s = FillOf(record);
  if (const int16_t status = RerunFill(record); status != 0) return status;
  if (const int16_t status = ReadFillDescriptor(record); status != 0) return status;
  const int32_t total = Area(record.filterRect) * record.planes;
  if (!s.showDialog) {
    s.progress.total = total;
  } else {
    s.showDialog = 0;
    const FillSettings before = s;
    if (const int16_t code = RunFillDialog(record); code != 0) {
      FillOf(record) = before;
      return code;
    }
    SaveFilterSettings(kFillPiplId, FillFilter::kVersion, &s, sizeof s);
    s.progress = {0, total - s.progress.done};
  }
  // A mode the image cannot carry out ends the run before any pixel changes.
  if (!FillModeServes(s.mode, record.imageMode)) return kFilterBadMode;
  return WriteFillDescriptor(record);
}

int16_t FillFilter::Start(FilterRecord& record) {
  const int16_t status = StartFill(record);
  if (status != 0) FreeWorkBuffer(gFillMaskScratch);
  return status;
}

}  // namespace

int16_t RerunFill(FilterRecord& record) {
  const int16_t status = record.hostProc->RunFilter(&FilterEntryOf<FillFilter>);
  if (status != 0) return status;
  FillSettings& s = FillOf(record);
  BuildOpacityRamp(s);
  s.progress = {};
  s.dissolveSeed = int32_t(uint32_t(int64_t(std::trunc(Host().GetTimeSeconds() * 214157.0))));
  return 0;
}

}  // namespace lm::pixelfx
