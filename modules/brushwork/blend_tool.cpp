// Design: one render call composites one plane of the host's paint
// rectangle (or, for Hue to Luminosity, the planes those modes blend
// together), so the gradient's index is rendered once per rectangle into
// the gradient buffer (`firstPass`) and reused for every plane; the plane
// range moves on after each call and is armed again by the plane
// selection when the rectangle is done (outRect left empty).
#include "blend_tool.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mattekit/matte.h"
#include "paint_helpers.h"
#include "pixelkit/hsl_blends.h"
#include "sdk/host_procs.h"
#include "sdk/paint_records.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"
#include "stroke_renderer.h"

namespace lm::brushwork {
namespace {

constexpr Rect16 kNoRect{};

const PixelOpsService& BlendOps() { return *Services().pixelOps; }

bool Component(int16_t mode) { return mode >= kBlendHue && mode <= kBlendLuminosity; }

Point16 PointerPixel(const PaintParams& params) {
  return {int16_t(params.pointerV >> 16), int16_t(params.pointerH >> 16)};
}

PixelBlendOpacity OpacityFor(const PixelOpsService& ops, int16_t mode) {
  switch (mode) {
    case kBlendMultiply: return ops.MultiplyOpacity;
    case kBlendScreen: return ops.ScreenOpacity;
    case kBlendOverlay: return ops.OverlayOpacity;
    case kBlendSoftLight: return ops.SoftLightOpacity;
    case kBlendHardLight: return ops.HardLightOpacity;
    case kBlendDarken: return ops.DarkenOpacity;
    case kBlendLighten: return ops.LightenOpacity;
    case kBlendDifference: return ops.DifferenceOpacity;
    default: return ops.NormalOpacity;
  }
}

void SelectBlendPlanes(FilterRecord& r, BlendStrokeRecord& s) {
  const int16_t mode = s.blendMode, image = r.imageMode;
  const bool rgb = image == kModeRGB || image == kModeCMYK;
  int16_t lo = r.outLoPlane, hi = r.outHiPlane;
  if (!Component(mode)) {
    lo = hi = 0;
  } else if (rgb) {
    lo = 0, hi = 2;
  } else if (image == kModeLab) {
    lo = mode == kBlendLuminosity ? 0 : 1;
    hi = mode == kBlendLuminosity || mode == kBlendColor ? lo : 2;
  }
  r.outLoPlane = lo;
  r.outHiPlane = hi;
  s.firstPass = 1;
}

// The gradient's index (or coverage) of the paint rectangle, and the
// transparency it lays down. `firstRowsOnly`: the caller reads the index
// only at the first row of each run of rows alike.
int16_t FirstPass(FilterRecord& r, BlendStrokeRecord& s, const Rect16& rect, bool firstRowsOnly) {
  s.firstPass = 0;
  const int32_t rows = rect.bottom - rect.top, columns = rect.right - rect.left;
  // A level linear drag gives every row the first row's index; other
  // gradients are compared row by row.
  const bool level = s.radial == 0 && s.start.v == s.end.v;
  if (s.radial != 0) {
    RenderRadialGradient(s.start, s.end, rect, s.buffer, kGradientRowBytes, s.radialOffset, s.skewTable,
                         (Host().GetModifierKeys() & 0x1000) != 0);
  } else {
    const Rect16 rendered{rect.top, rect.left, level && firstRowsOnly ? int16_t(rect.top + 1) : rect.bottom,
                          rect.right};
    RenderLinearGradient(s.start, s.end, rendered, s.buffer, kGradientRowBytes, s.skewTable);
  }
  for (int32_t y = 0; y < rows && y < 256; ++y)
    s.repeatsRowAbove[y] =
        y > 0 && (level || std::memcmp(s.buffer + y * kGradientRowBytes, s.buffer + (y - 1) * kGradientRowBytes,
                                       size_t(columns)) == 0);
  const bool alpha = r.outTransparencyMask != 0 && r.inData != nullptr && r.outData != nullptr;
  const auto* in = static_cast<const uint8_t*>(r.inData);
  auto* out = static_cast<uint8_t*>(r.outData);
  if (s.toTransparent == 0) {
    if (alpha) {
      uint8_t level[kGradientRowBytes];
      std::fill_n(level, kGradientRowBytes, uint8_t(s.opacity));
      BlendOps().MergeCoverage(rows, columns, in, r.inRowBytes, level, 0, out, r.outRowBytes);
    }
    return 0;
  }
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < columns; ++x) {
      uint8_t& v = s.buffer[y * kGradientRowBytes + x];
      v = s.coverageRamp[v];
    }
  if (r.haveMask != 0 && r.maskData != nullptr) {
    r.autoMask = 0;
    BlendOps().CombineMasks(rows, columns, s.buffer, kGradientRowBytes, static_cast<const uint8_t*>(r.maskData),
                            r.maskRowBytes, s.buffer, kGradientRowBytes);
  }
  if (alpha) BlendOps().MergeCoverage(rows, columns, in, r.inRowBytes, s.buffer, kGradientRowBytes, out, r.outRowBytes);
  return 0;
}

struct Pixels {
  int32_t rows, columns;
  const uint8_t* src;
  int32_t srcRowBytes;
  uint8_t* dst;
  int32_t dstRowBytes;
};

// The loop is built for AVX2 as well as the baseline, chosen at load.
// g++ 12 takes the address of a cloned function for the address of a local
// (its resolver's) and warns; the address is the dispatched function's.
#pragma GCC diagnostic ignored "-Wdangling-pointer"

// out[x] = a + opacity (v - a) / 255 with a = under[x], v = colour[x]
// (`out` may be `under`).
__attribute__((target_clones("avx2", "default"))) void MixRow(const uint8_t* under, const uint8_t* colour, uint8_t* out,
                                                              int32_t columns, uint8_t opacity) {
  for (int32_t x = 0; x < columns; ++x) {
    const int32_t a = under[x], v = colour[x];
    out[x] = uint8_t(a + opacity * (v - a) / 255);
  }
}

// Every one of `rows` rows at `dst` (`rowBytes` apart) takes the `columns`
// bytes of `line`. Rows of whole 16-byte blocks on 16-byte boundaries (a
// whole tile's) are written past the caches: a blend over a large image
// writes far more than they hold, and storing around them spares reading
// every line in before it is overwritten.
void RepeatRow(const uint8_t* line, uint8_t* dst, intptr_t rowBytes, int32_t rows, int32_t columns) {
#if defined(__SSE2__)
  if (columns % 16 == 0 && (reinterpret_cast<uintptr_t>(dst) | uintptr_t(rowBytes)) % 16 == 0) {
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* row = dst + intptr_t(y) * rowBytes;
      for (int32_t x = 0; x < columns; x += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(row + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x)));
    }
    _mm_sfence();
    return;
  }
#endif
  for (int32_t y = 0; y < rows; ++y) std::memcpy(dst + intptr_t(y) * rowBytes, line, size_t(columns));
}

// Normal at full opacity lays the table's colours alone. A row of the
// gradient like the one above it (every row of a level drag) takes the
// colours of that row, so each run of rows alike is looked up once.
void LayColours(const BlendStrokeRecord& s, const Pixels& p, const uint8_t* table) {
  uint8_t line[kGradientRowBytes];
  for (int32_t y = 0; y < p.rows;) {
    const uint8_t* index = s.buffer + y * kGradientRowBytes;
    for (int32_t x = 0; x < p.columns; ++x) line[x] = table[index[x]];
    int32_t alike = 1;
    while (y + alike < std::min<int32_t>(p.rows, 256) && s.repeatsRowAbove[y + alike] != 0) ++alike;
    RepeatRow(line, p.dst + intptr_t(y) * p.dstRowBytes, p.dstRowBytes, alike, p.columns);
    y += alike;
  }
}

// One plane through the colour table at the opacity, or through the
// coverage in the plane's colour.
void CompositePlane(const FilterRecord& r, const BlendStrokeRecord& s, const Pixels& p, int16_t plane) {
  const PixelOpsService& ops = BlendOps();
  const uint8_t* table = s.colors[plane < 4 ? plane : 0];
  const uint8_t colour = plane < 4 ? r.foreColor[plane] : 0;
  const ImageRecord* image = Host().GetImageRecord(r.paintParams->paintImage);
  const uint32_t word = image != nullptr ? uint32_t(image->dissolveSeed) : 0;
  const Rect16& at = r.outRect;
  if (s.toTransparent != 0) {
    if (s.blendMode == kBlendDissolve) {
      ops.DissolveMasked(p.rows, p.columns, p.src, p.srcRowBytes, s.buffer, kGradientRowBytes, p.dst, p.dstRowBytes,
                         colour, s.startTicks, at.left, at.top, word);
    } else if (const PixelBlendMasked blend = MaskedFor(ops, s.blendMode); blend != nullptr) {
      blend(p.rows, p.columns, p.src, p.srcRowBytes, s.buffer, kGradientRowBytes, p.dst, p.dstRowBytes, colour);
    }
    return;
  }
  const uint8_t opacity = uint8_t(s.opacity);
  // mix(a, v, opacity), as the host's Normal kernel; at full opacity that is
  // v itself.
  if (s.blendMode == kBlendNormal && opacity == 255) return LayColours(s, p, table);
  const PixelBlendOpacity blend = OpacityFor(ops, s.blendMode);
  for (int32_t y = 0; y < p.rows; ++y) {
    const uint8_t* index = s.buffer + y * kGradientRowBytes;
    const uint8_t* src = p.src + intptr_t(y) * p.srcRowBytes;
    uint8_t* dst = p.dst + intptr_t(y) * p.dstRowBytes;
    if (s.blendMode == kBlendNormal) {
      uint8_t colour[256];
      for (int32_t x = 0; x < p.columns; x += 256) {
        const int32_t n = std::min<int32_t>(256, p.columns - x);
        for (int32_t i = 0; i < n; ++i) colour[i] = table[index[x + i]];
        MixRow(src + x, colour, dst + x, n, opacity);
      }
      continue;
    }
    for (int32_t x = 0; x < p.columns; ++x) {
      // Each pixel its own colour from the table, blended by the host's kernel.
      if (s.blendMode == kBlendDissolve) {
        ops.DissolveOpacity(1, 1, src + x, 1, dst + x, 1, opacity, table[index[x]], s.startTicks, at.left + x,
                            at.top + y, word);
      } else {
        blend(1, 1, src + x, 1, dst + x, 1, opacity, table[index[x]]);
      }
    }
  }
}

// Hue to Luminosity over the planes they blend together.
void CompositeGroup(const FilterRecord& r, const BlendStrokeRecord& s, const Pixels& p) {
  const bool gradient = s.toTransparent == 0;
  const uint8_t opacity = uint8_t(s.opacity);
  const uint8_t* idx = s.buffer;
  if (r.imageMode == kModeLab) {
    const uint8_t* ab = &r.foreColor[1];
    if (s.blendMode == kBlendHue) {
      gradient ? pixelkit::BlendHueLabGradient(p.rows, p.columns, p.src, p.srcRowBytes, idx, kGradientRowBytes, p.dst,
                                               p.dstRowBytes, s.colors[1], s.colors[2], opacity)
               : pixelkit::BlendHueLabMasked(p.rows, p.columns, p.src, p.srcRowBytes, idx, kGradientRowBytes, p.dst,
                                             p.dstRowBytes, ab);
    } else {
      gradient ? pixelkit::BlendSaturationLabGradient(p.rows, p.columns, p.src, p.srcRowBytes, idx, kGradientRowBytes,
                                                      p.dst, p.dstRowBytes, s.colors[1], s.colors[2], opacity)
               : pixelkit::BlendSaturationLabMasked(p.rows, p.columns, p.src, p.srcRowBytes, idx, kGradientRowBytes,
                                                    p.dst, p.dstRowBytes, ab);
    }
    return;
  }
  using Gradient = void (*)(int32_t, int32_t, const uint8_t*, int32_t, const uint8_t*, int32_t, uint8_t*, int32_t,
                            const uint8_t*, uint8_t);
  Gradient ramp = &pixelkit::BlendHueRgbGradient;
  if (s.blendMode == kBlendSaturation) ramp = &pixelkit::BlendSaturationRgbGradient;
  if (s.blendMode == kBlendColor) ramp = &pixelkit::BlendColorRgbGradient;
  if (s.blendMode == kBlendLuminosity) ramp = &pixelkit::BlendLuminosityRgbGradient;
  if (gradient) {
    // The colour table's three planes lie one after another: red, green, blue.
    ramp(p.rows, p.columns, p.src, p.srcRowBytes, idx, kGradientRowBytes, p.dst, p.dstRowBytes, s.colors[0], opacity);
  } else if (const ImageMapBlend blend = ImageMapBlendFor(s.blendMode, false); blend != nullptr) {
    blend(p.rows, p.columns, p.src, p.srcRowBytes, idx, kGradientRowBytes, p.dst, p.dstRowBytes, r.foreColor);
  }
}

int16_t BlendRender(FilterRecord& r, BlendStrokeRecord& s) {
  PaintParams& params = *r.paintParams;
  const Rect16 rect = params.paintRect;
  const int16_t lo = r.outLoPlane, hi = r.outHiPlane;
  const int16_t colourPlanes = r.outTransparencyMask != 0 ? r.outLayerPlanes : r.planes;
  const bool askMask = r.haveMask != 0 && s.toTransparent != 0 && s.firstPass != 0;
  r.maskRect = askMask ? rect : kNoRect;
  int16_t error = 0;
  if (r.outTransparencyMask != 0) {
    error = RequestPlanes(r, rect, r.outLayerPlanes, r.outLayerPlanes);
  } else if (askMask) {
    r.inRect = r.outRect = kNoRect;
    error = r.advanceState();
  }
  // Normal at full opacity, with no transparency kept apart to take out of
  // the colours, lays the table's colours alone: the pixels under them are
  // not read.
  const bool overwrite = s.toTransparent == 0 && s.blendMode == kBlendNormal && uint8_t(s.opacity) == 255 &&
                         !(r.outTransparencyMask == 0 && r.inTransparencyMask != 0);
  if (error == 0 && s.firstPass != 0) error = FirstPass(r, s, rect, overwrite);
  if (error == 0 && overwrite) {
    r.inRect = kNoRect;
    r.outRect = rect;
    r.outLoPlane = lo;
    r.outHiPlane = hi;
    params.overwritesOutput = 1;
    error = r.advanceState();
    params.overwritesOutput = 0;
  } else if (error == 0) {
    error = RequestPlanes(r, rect, lo, hi);
  }
  if (error == 0 && (r.inData != nullptr || overwrite) && r.outData != nullptr) {
    const void* under = overwrite ? r.outData : r.inData;
    Pixels p{rect.bottom - rect.top,
             rect.right - rect.left,
             static_cast<const uint8_t*>(under),
             overwrite ? r.outRowBytes : r.inRowBytes,
             static_cast<uint8_t*>(r.outData),
             r.outRowBytes};
    const bool grouped = Component(s.blendMode) && (r.imageMode != kModeLab || s.blendMode <= kBlendSaturation);
    // Colours kept over white by a transparency apart from the planes are
    // blended as they are and matted again; when they cannot be recovered
    // the blend still runs on the pixels as delivered, and is not matted.
    Channel* matte = r.outTransparencyMask == 0 && r.inTransparencyMask != 0
                         ? GetTransparencyChannelRef(params.paintImage)
                         : nullptr;
    // Without matting the hue modes first merge the image's own
    // transparency into the pixels with the foreground colour (not for a
    // Lab image's saturation). The buffer is read with its own row length.
    Channel* merge = matte == nullptr && Component(s.blendMode) &&
                             !(r.imageMode == kModeLab && s.blendMode == kBlendSaturation) &&
                             ImageHasTransparency(params.paintImage)
                         ? GetTransparencyChannelRef(params.paintImage)
                         : nullptr;
    const int32_t planes = r.outHiPlane - r.outLoPlane + 1;
    int16_t matting = 0;
    if (matte != nullptr) {
      matting = int16_t(mattekit::UnmatteFromWhite(matte, rect, planes, p.src, p.srcRowBytes, p.dst, p.dstRowBytes));
    } else if (merge != nullptr) {
      matting = int16_t(mattekit::MergeTransparency(merge, rect, planes, p.src, p.srcRowBytes, s.buffer,
                                                    kGradientRowBytes, p.dst, p.dstRowBytes, &r.foreColor[lo]));
    }
    if (matte != nullptr || merge != nullptr) {
      p.src = p.dst;
      p.srcRowBytes = p.dstRowBytes;
    }
    if (grouped) {
      CompositeGroup(r, s, p);
    } else {
      CompositePlane(r, s, p, lo);
    }
    if (matte != nullptr && matting == 0)
      matting = int16_t(mattekit::MatteOverWhite(matte, rect, planes, p.dst, p.dstRowBytes, p.dst, p.dstRowBytes));
    error = matting;
    const bool labColor = r.imageMode == kModeLab && s.blendMode == kBlendColor && lo == 1;
    const bool more = !grouped && (labColor || (!Component(s.blendMode) && lo + 1 < colourPlanes));
    if (more) {
      r.outLoPlane = r.outHiPlane = int16_t(lo + 1);
    } else {
      r.outRect = kNoRect;
      SelectBlendPlanes(r, s);
    }
  } else if (error == 0) {
    r.outRect = kNoRect;
    SelectBlendPlanes(r, s);
  }
  r.inRect = r.outRect;
  r.inLoPlane = r.outLoPlane;
  r.inHiPlane = r.outHiPlane;
  r.maskRect = kNoRect;
  return error;
}

int16_t BlendStrokeBegin(FilterRecord& r, BlendStrokeRecord& s) {
  PaintParams& params = *r.paintParams;
  int16_t error = Host().NewMemBlock(&s.gradientBlock, kGradientBlockSize);
  if (error == 0) {
    s.buffer = static_cast<uint8_t*>(s.gradientBlock);
    s.start = s.end = PointerPixel(params);
    s.startTaken = 0;
    s.lineShown = 0;
    s.lastMoveTime = 0;
    s.startTicks = Host().GetTickCount();
    BuildGradientColorTable(s.colorModel, r.imageMode, r.foreColor, r.backColor, s.colors);
    if (s.toTransparent != 0) BuildCoverageRamp(uint8_t(s.opacity), s.foregroundFirst != 0, s.coverageRamp);
  } else {
    s.gradientBlock = nullptr;
    error = int16_t(kResultOutOfMemory);
  }
  BuildSkewTable(s.skew, s.skewTable);
  return error;
}

int16_t BlendStrokeStep(FilterRecord& r, BlendStrokeRecord& s) {
  PaintParams& params = *r.paintParams;
  const Point16 at = PointerPixel(params);
  const double now = Host().GetTimeSeconds();
  if (s.startTaken == 0) {
    s.start = s.end = at;
    s.startTaken = 1;
    return 0;
  }
  if (at == s.end) {
    if (s.lastMoveTime != 0 && s.lineShown != 0 && now - s.lastMoveTime > 0.1) {
      s.lastMoveTime = 0;
      return params.renderGradient(&BlendEntry);
    }
    return 0;
  }
  if (s.lastMoveTime == 0) params.revertGradient();
  s.lastMoveTime = now;
  s.end = at;
  const bool shown = !(at == s.start);
  if (shown != (s.lineShown != 0)) {
    s.lineShown = shown ? 1 : 0;
    if (params.setStrokeActive != nullptr) params.setStrokeActive(s.lineShown);
  }
  return 0;
}

int16_t BlendStrokeEnd(FilterRecord& r, BlendStrokeRecord& s) {
  if (s.lastMoveTime == 0 || s.lineShown == 0) return 0;
  s.lastMoveTime = 0;
  return r.paintParams->renderGradient(&BlendEntry);
}

}  // namespace

void BlendEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  if (result == nullptr) return;
  auto* stroke = data != nullptr ? reinterpret_cast<BlendStrokeRecord*>(*data) : nullptr;
  const bool needs = selector >= 24 && selector <= 28;
  if (needs && (record == nullptr || record->paintParams == nullptr || stroke == nullptr)) {
    *result = kFilterBadParameters;
    return;
  }
  switch (selector) {
    case kFilterSelectorParameters:
    case kFilterSelectorStart:
    case kFilterSelectorContinue: *result = 0; return;
    case kFilterSelectorPrepare:
      if (record != nullptr && record->paintParams != nullptr) record->paintParams->hostRequest4 = 1;
      *result = 0;
      return;
    case kFilterSelectorFinish:
      if (stroke != nullptr && stroke->gradientBlock != nullptr) {
        Host().FreeMemBlock(stroke->gradientBlock);
        stroke->gradientBlock = nullptr;
        stroke->buffer = nullptr;
      }
      *result = 0;
      return;
    case 24: *result = BlendStrokeBegin(*record, *stroke); return;
    case 25: *result = BlendStrokeStep(*record, *stroke); return;
    case 26:
      SelectBlendPlanes(*record, *stroke);
      *result = 0;
      return;
    case 27:
      *result = stroke->buffer != nullptr ? BlendRender(*record, *stroke) : int16_t(kFilterBadParameters);
      return;
    case 28: *result = BlendStrokeEnd(*record, *stroke); return;
    default: return;
  }
}

int16_t BlendModeFromCommand(int16_t command, int16_t imageMode) {
  int16_t mode = kBlendNormal;
  switch (command) {
    case 2: mode = kBlendDissolve; break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: mode = int16_t(command); break;
    case 10:
    case 11:
    case 12: mode = int16_t(command - 1); break;
    case 14:
    case 15:
    case 16:
    case 17: mode = int16_t(command - 2); break;
    default: break;
  }
  if (Component(mode) && imageMode != kModeRGB && imageMode != kModeCMYK && imageMode != kModeLab) return kBlendNormal;
  return mode;
}

}  // namespace lm::brushwork
