// Rectangles (top, left, bottom, right) in 16.16 and 16-bit forms, and the
// window system's (left, top, right, bottom) form. Conversions saturate.
#include <algorithm>
#include <cstdint>

#include "maths_internal.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

void HostGetFixedRectCenter(const FixedRect* rect, FixedPoint* center) {
  center->v = Fixed((int64_t(rect->top) + rect->bottom) >> 1);
  center->h = Fixed((int64_t(rect->left) + rect->right) >> 1);
}

void HostOffsetFixedRect(FixedRect* rect, Fixed dh, Fixed dv) {
  rect->top = SaturateToInt32(int64_t(rect->top) + dv);
  rect->bottom = SaturateToInt32(int64_t(rect->bottom) + dv);
  rect->left = SaturateToInt32(int64_t(rect->left) + dh);
  rect->right = SaturateToInt32(int64_t(rect->right) + dh);
}

// Positive amounts shrink the rectangle, negative ones grow it.
void HostInsetFixedRect(FixedRect* rect, Fixed dh, Fixed dv) {
  rect->top = SaturateToInt32(int64_t(rect->top) + dv);
  rect->bottom = SaturateToInt32(int64_t(rect->bottom) - dv);
  rect->left = SaturateToInt32(int64_t(rect->left) + dh);
  rect->right = SaturateToInt32(int64_t(rect->right) - dh);
}

template <typename R>
R Union(const R& a, const R& b) {
  return R{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

// The common part of a and b; an empty rectangle of zeros when they do not
// overlap (touching edges do not count).
template <typename R>
bool Intersect(const R& a, const R& b, R& out) {
  const R common{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                 std::min(a.right, b.right)};
  const bool meets = common.top < common.bottom && common.left < common.right;
  out = meets ? common : R{};
  return meets;
}

void HostUnionFixedRect(const FixedRect* a, const FixedRect* b, FixedRect* out) { *out = Union(*a, *b); }
int32_t HostIntersectRects(const FixedRect* a, const FixedRect* b, FixedRect* out) { return Intersect(*a, *b, *out); }

// Edges count as inside.
int32_t HostPointInFixedRect(const FixedPoint* point, const FixedRect* rect) {
  return point->v >= rect->top && point->v <= rect->bottom && point->h >= rect->left && point->h <= rect->right;
}

void HostOffsetShortRect(Rect16* rect, int16_t dh, int16_t dv) {
  rect->top = SaturateToInt16(rect->top + dv);
  rect->bottom = SaturateToInt16(rect->bottom + dv);
  rect->left = SaturateToInt16(rect->left + dh);
  rect->right = SaturateToInt16(rect->right + dh);
}

void HostUnionShortRect(const Rect16* a, const Rect16* b, Rect16* out) { *out = Union(*a, *b); }
int32_t HostSectShortRect(const Rect16* a, const Rect16* b, Rect16* out) { return Intersect(*a, *b, *out); }

void HostShortRectToFixedRect(const Rect16* in, FixedRect* out) {
  *out = FixedRect{IntToFixed(in->top), IntToFixed(in->left), IntToFixed(in->bottom), IntToFixed(in->right)};
}

int16_t RoundToShort(Fixed v) { return SaturateToInt16((int64_t(v) + 0x8000) >> 16); }
int16_t FloorToShort(Fixed v) { return SaturateToInt16(int64_t(v) >> 16); }
int16_t CeilToShort(Fixed v) { return SaturateToInt16((int64_t(v) + 0xFFFF) >> 16); }

// Each side rounded to the nearest whole value.
void HostFixedRectToShortRect(const FixedRect* in, Rect16* out) {
  *out = Rect16{RoundToShort(in->top), RoundToShort(in->left), RoundToShort(in->bottom), RoundToShort(in->right)};
}

// The smallest whole rectangle that holds the 16.16 one.
void HostShortRectOfFixedRect(const FixedRect* in, Rect16* out) {
  *out = Rect16{FloorToShort(in->top), FloorToShort(in->left), CeilToShort(in->bottom), CeilToShort(in->right)};
}

void HostShortRectToWinRect(const Rect16* in, WinRect* out) {
  *out = WinRect{in->left, in->top, in->right, in->bottom};
}

void HostWinRectToShortRect(const WinRect* in, Rect16* out) {
  *out = Rect16{SaturateToInt16(in->top), SaturateToInt16(in->left), SaturateToInt16(in->bottom),
                SaturateToInt16(in->right)};
}

}  // namespace

void InstallRectProcs(HostProcs& procs) {
  procs.GetFixedRectCenter = HostGetFixedRectCenter;
  procs.OffsetFixedRect = HostOffsetFixedRect;
  procs.InsetFixedRect = HostInsetFixedRect;
  procs.UnionFixedRect = HostUnionFixedRect;
  procs.IntersectRects = HostIntersectRects;
  procs.PointInFixedRect = HostPointInFixedRect;
  procs.OffsetShortRect = HostOffsetShortRect;
  procs.UnionShortRect = HostUnionShortRect;
  procs.SectShortRect = HostSectShortRect;
  procs.ShortRectToFixedRect = HostShortRectToFixedRect;
  procs.FixedRectToShortRect = HostFixedRectToShortRect;
  procs.ShortRectOfFixedRect = HostShortRectOfFixedRect;
  procs.ShortRectToWinRect = HostShortRectToWinRect;
  procs.WinRectToShortRect = HostWinRectToShortRect;
}

}  // namespace lm::host
