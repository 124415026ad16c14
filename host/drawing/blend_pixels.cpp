#include "host/blend_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sdk/services/paint_suites.h"

namespace lm::host {
namespace {

struct BlendColour {
  double r, g, b;
};

double ClampUnit(double v) { return std::clamp(v, 0.0, 1.0); }

double BurnChannel(double b, double s) {
  if (b >= 1) return 1;
  if (s <= 0) return 0;
  return 1 - std::min(1.0, (1 - b) / s);
}

double DodgeChannel(double b, double s) {
  if (b <= 0) return 0;
  if (s >= 1) return 1;
  return std::min(1.0, b / (1 - s));
}

// Vivid Light at its ends: a source of 0 burns to 0 and one of 1 dodges to
// 1 whatever lies below, as pictures from other programs are composed.
double VividLight(double b, double s) {
  if (s <= 0) return 0;
  if (s >= 1) return 1;
  return s < 0.5 ? BurnChannel(b, 2 * s) : DodgeChannel(b, 2 * s - 1);
}

// One channel of a separable mode: b below, s the source, both 0 to 1;
// `cover` is the source's opacity there, which Hard Mix weighs the source by
// before its threshold (a half-opaque source over black stays black).
double SeparableBlend(int32_t mode, double b, double s, double cover) {
  switch (mode) {
    case kPaintBlendLinearBurn: return ClampUnit(b + s - 1);
    case kPaintBlendLinearDodge: return ClampUnit(b + s);
    case kPaintBlendVividLight: return VividLight(b, s);
    case kPaintBlendLinearLight: return ClampUnit(b + 2 * s - 1);
    case kPaintBlendPinLight: return s < 0.5 ? std::min(b, 2 * s) : std::max(b, 2 * s - 1);
    case kPaintBlendHardMix: return b + s * cover >= 1 - 1e-9 ? 1 : 0;
    case kPaintBlendSubtract: return ClampUnit(b - s);
    case kPaintBlendDivide: return s <= 0 ? (b <= 0 ? 0 : 1) : ClampUnit(b / s);
    default: return s;
  }
}

double BlendLuminosity(const BlendColour& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

BlendColour BlendColours(int32_t mode, const BlendColour& b, const BlendColour& s, double cover) {
  if (mode == kPaintBlendDarkerColor) return BlendLuminosity(s) < BlendLuminosity(b) ? s : b;
  if (mode == kPaintBlendLighterColor) return BlendLuminosity(s) > BlendLuminosity(b) ? s : b;
  return {SeparableBlend(mode, b.r, s.r, cover), SeparableBlend(mode, b.g, s.g, cover),
          SeparableBlend(mode, b.b, s.b, cover)};
}

bool IsImage32(cairo_surface_t* surface) {
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24;
}

// One premultiplied pixel 0xAARRGGBB as unpremultiplied colour and its cover.
BlendColour UnpremultipliedColour(uint32_t pixel, double& alpha, bool opaque) {
  alpha = opaque ? 1.0 : double(pixel >> 24) / 255.0;
  const double scale = alpha > 0 ? 1.0 / (255.0 * alpha) : 0.0;
  return {double((pixel >> 16) & 0xFF) * scale, double((pixel >> 8) & 0xFF) * scale, double(pixel & 0xFF) * scale};
}

uint32_t ToByte(double v) { return uint32_t(std::lround(ClampUnit(v) * 255.0)); }

uint32_t ComposedPixel(int32_t mode, uint32_t below, uint32_t above, bool opaqueBelow) {
  double ab = 0, as = 0;
  const BlendColour b = UnpremultipliedColour(below, ab, opaqueBelow);
  const BlendColour s = UnpremultipliedColour(above, as, false);
  if (as <= 0) return below;
  const BlendColour mixed = BlendColours(mode, b, s, as);
  // Premultiplied: the source alone where nothing is below, what is below
  // alone where the source is clear, the blend where both are.
  const auto one = [&](double cb, double cs, double m) {
    return cs * as * (1 - ab) + cb * ab * (1 - as) + as * ab * m;
  };
  const double ao = as + ab - as * ab;
  const uint32_t alpha = opaqueBelow ? 255u : ToByte(ao);
  return alpha << 24 | ToByte(one(b.r, s.r, mixed.r)) << 16 | ToByte(one(b.g, s.g, mixed.g)) << 8 |
         ToByte(one(b.b, s.b, mixed.b));
}

}  // namespace

bool IsPixelBlendMode(int32_t mode) { return mode >= kPaintBlendLinearBurn && mode <= kPaintBlendLighterColor; }

bool ComposeBlended(cairo_surface_t* source, cairo_surface_t* target, int32_t mode) {
  if (!IsPixelBlendMode(mode) || !IsImage32(source) || !IsImage32(target)) return false;
  cairo_surface_flush(source);
  cairo_surface_flush(target);
  double sx = 0, sy = 0, tx = 0, ty = 0;
  cairo_surface_get_device_offset(source, &sx, &sy);
  cairo_surface_get_device_offset(target, &tx, &ty);
  // Source pixel (x, y) lies at target pixel (x + dx, y + dy).
  const int32_t dx = int32_t(std::lround(tx - sx)), dy = int32_t(std::lround(ty - sy));
  const int32_t sw = cairo_image_surface_get_width(source), sh = cairo_image_surface_get_height(source);
  const int32_t tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const uint8_t* sdata = cairo_image_surface_get_data(source);
  uint8_t* tdata = cairo_image_surface_get_data(target);
  const int32_t sstride = cairo_image_surface_get_stride(source), tstride = cairo_image_surface_get_stride(target);
  const bool opaqueBelow = cairo_image_surface_get_format(target) == CAIRO_FORMAT_RGB24;
  const int32_t top = std::max(0, -dy), bottom = std::min(sh, th - dy);
  const int32_t left = std::max(0, -dx), right = std::min(sw, tw - dx);
  for (int32_t y = top; y < bottom; ++y) {
    const uint8_t* srow = sdata + ptrdiff_t(y) * sstride;
    uint8_t* trow = tdata + ptrdiff_t(y + dy) * tstride;
    for (int32_t x = left; x < right; ++x) {
      uint32_t above = 0, below = 0;
      std::memcpy(&above, srow + ptrdiff_t(x) * 4, 4);
      if ((above >> 24) == 0) continue;
      std::memcpy(&below, trow + ptrdiff_t(x + dx) * 4, 4);
      const uint32_t out = ComposedPixel(mode, below, above, opaqueBelow);
      std::memcpy(trow + ptrdiff_t(x + dx) * 4, &out, 4);
    }
  }
  cairo_surface_mark_dirty(target);
  return true;
}

}  // namespace lm::host
