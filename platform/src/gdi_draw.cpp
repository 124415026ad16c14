// Shapes through the ROP2 mode and the clip, pixels, regions and clipping.
#include <algorithm>
#include <cstdlib>

#include "gdi_internal.h"
#include "platform/windows.h"

namespace platform::detail {

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest) {
  // The mode less one is a truth table: bit (pen << 1 | dest) gives the result.
  const uint32_t table = uint32_t(rop2 - 1) & 0xF;
  uint32_t out = 0;
  if (table & 1) out |= ~pen & ~dest;
  if (table & 2) out |= ~pen & dest;
  if (table & 4) out |= pen & ~dest;
  if (table & 8) out |= pen & dest;
  return out;
}

uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  // Bits 16-23 are a truth table: bit (pattern << 2 | source << 1 | dest).
  const uint32_t table = (rop >> 16) & 0xFF;
  uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if ((table & (1u << i)) == 0) continue;
    out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return out;
}

bool InClip(const DC& dc, int x, int y) { return !dc.s.clip || dc.s.clip->Has(x, y); }

uint32_t BrushValue(const DC& dc, const GdiObject& brush, const Bitmap& target, int x, int y) {
  if (brush.brushStyle == BS_PATTERN && brush.pattern) {
    const Bitmap& p = *brush.pattern;
    const int px = ((x - dc.s.brushOrg.x) % p.width + p.width) % p.width;
    const int py = ((y - dc.s.brushOrg.y) % p.height + p.height) % p.height;
    const uint32_t v = p.Get(px, py);
    if (p.bpp == 1) return target.FromColor(v == 0 ? dc.s.text : dc.s.bk);
    return target.FromColor(p.ToColor(v));
  }
  return target.FromColor(brush.color);
}

void PaintMaskWith(DC& dc, const Mask& mask, HGDIOBJ inkObject, int rop2) {
  Bitmap* target = Target(dc);
  GdiObject* ink = FindObject(inkObject);
  if (target == nullptr || ink == nullptr) return;
  if (ink->kind == OBJ_PEN && ink->penStyle == PS_NULL) return;
  if (ink->kind == OBJ_BRUSH && ink->brushStyle == BS_NULL) return;
  const uint32_t solid = target->FromColor(ink->color);
  const bool pattern = ink->kind == OBJ_BRUSH && ink->brushStyle == BS_PATTERN;
  const int top = std::max<int>(mask.box.top, 0), bottom = std::min<int>(mask.box.bottom, target->height);
  const int left = std::max<int>(mask.box.left, 0), right = std::min<int>(mask.box.right, target->width);
  if (mask.full && !pattern && rop2 == R2_COPYPEN && (!dc.s.clip || dc.s.clip->full) && target->bpp >= 8) {
    // A solid rectangle copied in: whole rows within the clip's rectangle.
    RECT limit{left, top, right, bottom};
    if (dc.s.clip) IntersectRect(&limit, &limit, &dc.s.clip->box);
    for (int y = limit.top; y < limit.bottom && limit.left < limit.right; ++y) {
      FillPixelRun(*target, limit.left, y, limit.right - limit.left, solid);
    }
    return;
  }
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!mask.Has(x, y) || !InClip(dc, x, y)) continue;
      const uint32_t value = pattern ? BrushValue(dc, *ink, *target, x, y) : solid;
      target->Set(x, y, ApplyRop2(rop2, value, target->Get(x, y)));
    }
  }
}

void PaintMask(DC& dc, const Mask& mask, Ink ink) {
  PaintMaskWith(dc, mask, ink == Ink::kPen ? dc.s.pen : dc.s.brush, dc.s.rop2);
}

}  // namespace platform::detail

namespace platform {

using detail::DC;
using detail::FindDC;
using detail::FindObject;
using detail::GdiObject;
using detail::Mask;

namespace {

RECT DeviceRect(const DC& dc, int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return {left + dc.s.org.x, top + dc.s.org.y, right + dc.s.org.x, bottom + dc.s.org.y};
}

int PenWidth(const DC& dc) {
  const GdiObject* pen = FindObject(dc.s.pen);
  if (pen == nullptr || pen->penStyle == PS_NULL) return 0;
  return pen->penWidth;
}

// Draws a closed shape: the pen's outline over the brush's inside, each pixel
// once, so XOR drawing stays reversible.
void DrawShape(DC& dc, const Mask& inside, const Mask& outline) {
  detail::PaintMask(dc, detail::CombineMasks(inside, outline, RGN_DIFF), detail::Ink::kBrush);
  detail::PaintMask(dc, outline, detail::Ink::kPen);
}

HRGN NewRegion(Mask mask) {
  auto o = std::make_unique<GdiObject>();
  o->kind = OBJ_REGION;
  o->region = std::move(mask);
  return detail::AddObject(std::move(o));
}

Mask* RegionOf(HRGN region) {
  GdiObject* o = FindObject(region);
  return o != nullptr && o->kind == OBJ_REGION ? &o->region : nullptr;
}

Mask ClipOrAll(const DC& dc, const detail::Bitmap* target) {
  if (dc.s.clip) return *dc.s.clip;
  return detail::RectMask({0, 0, target != nullptr ? target->width : 0, target != nullptr ? target->height : 0});
}

int SetClip(DC& dc, Mask clip) {
  dc.s.clip = std::move(clip);
  return detail::RegionKind(*dc.s.clip);
}

}  // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DC* d = FindDC(dc);
  if (d == nullptr) return CLR_INVALID;
  detail::Bitmap* target = detail::Target(*d);
  const POINT p = detail::ToDevice(*d, x, y);
  if (target == nullptr || !target->Inside(p.x, p.y)) return CLR_INVALID;
  detail::Record(*d, "SetPixel", {x, y, long(color)});
  if (!detail::InClip(*d, p.x, p.y)) return CLR_INVALID;
  target->Set(p.x, p.y, target->FromColor(color));
  return target->ToColor(target->Get(p.x, p.y));
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DC* d = FindDC(dc);
  if (d == nullptr) return CLR_INVALID;
  detail::Bitmap* target = detail::Target(*d);
  const POINT p = detail::ToDevice(*d, x, y);
  if (target == nullptr || !target->Inside(p.x, p.y)) return CLR_INVALID;
  if (d->screen) return detail::ScreenPixel(p.x, p.y);
  return target->ToColor(target->Get(p.x, p.y));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  if (old != nullptr) *old = d->s.pos;
  d->s.pos = {x, y};
  detail::Record(*d, "MoveToEx", {x, y});
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  detail::Record(*d, "LineTo", {x, y});
  const POINT from = detail::ToDevice(*d, d->s.pos.x, d->s.pos.y);
  const POINT to = detail::ToDevice(*d, x, y);
  detail::PaintMask(*d, detail::LineMask({from, to}, false, PenWidth(*d)), detail::Ink::kPen);
  d->s.pos = {x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DC* d = FindDC(dc);
  if (d == nullptr || points == nullptr || count < 2) return FALSE;
  detail::Record(*d, "Polyline", {count});
  std::vector<POINT> device;
  for (int i = 0; i < count; ++i) device.push_back(detail::ToDevice(*d, points[i].x, points[i].y));
  detail::PaintMask(*d, detail::LineMask(device, false, PenWidth(*d)), detail::Ink::kPen);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  detail::Record(*d, "Rectangle", {left, top, right, bottom});
  const RECT r = DeviceRect(*d, left, top, right, bottom);
  const int w = PenWidth(*d);
  const Mask outer = detail::RectMask(r);
  RECT inner = r;
  InflateRect(&inner, -w, -w);
  const Mask outline = IsRectEmpty(&inner) ? outer : detail::CombineMasks(outer, detail::RectMask(inner), RGN_DIFF);
  DrawShape(*d, outer, w == 0 ? detail::RectMask({0, 0, 0, 0}) : outline);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  detail::Record(*d, "Ellipse", {left, top, right, bottom});
  const RECT r = DeviceRect(*d, left, top, right, bottom);
  const int w = PenWidth(*d);
  const Mask outer = detail::EllipseMask(r);
  RECT inner = r;
  InflateRect(&inner, -w, -w);
  const Mask outline =
      w == 0 ? detail::RectMask({0, 0, 0, 0}) : detail::CombineMasks(outer, detail::EllipseMask(inner), RGN_DIFF);
  DrawShape(*d, outer, outline);
  return TRUE;
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  detail::Record(*d, "Pie", {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
  const RECT r = DeviceRect(*d, left, top, right, bottom);
  const POINT s = detail::ToDevice(*d, xStart, yStart), e = detail::ToDevice(*d, xEnd, yEnd);
  const int w = PenWidth(*d);
  const Mask outer = detail::PieMask(r, s, e);
  RECT inner = r;
  InflateRect(&inner, -w, -w);
  const Mask outline =
      w == 0 ? detail::RectMask({0, 0, 0, 0}) : detail::CombineMasks(outer, detail::PieMask(inner, s, e), RGN_DIFF);
  DrawShape(*d, outer, outline);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  DC* d = FindDC(dc);
  if (d == nullptr || points == nullptr || count < 2) return FALSE;
  detail::Record(*d, "Polygon", {count});
  std::vector<POINT> device;
  for (int i = 0; i < count; ++i) device.push_back(detail::ToDevice(*d, points[i].x, points[i].y));
  const int w = PenWidth(*d);
  const Mask outline = w == 0 ? detail::RectMask({0, 0, 0, 0}) : detail::LineMask(device, true, w);
  DrawShape(*d, detail::PolygonMask(device.data(), count, d->s.polyFill), outline);
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DC* d = FindDC(dc);
  if (d == nullptr || rect == nullptr || FindObject(brush) == nullptr) return 0;
  detail::Record(*d, "FillRect", {rect->left, rect->top, rect->right, rect->bottom});
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  detail::PaintMaskWith(*d, detail::RectMask(DeviceRect(*d, rect->left, rect->top, rect->right, rect->bottom)), brush,
                        R2_COPYPEN);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DC* d = FindDC(dc);
  if (d == nullptr || rect == nullptr || FindObject(brush) == nullptr) return 0;
  detail::Record(*d, "FrameRect", {rect->left, rect->top, rect->right, rect->bottom});
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  const RECT r = DeviceRect(*d, rect->left, rect->top, rect->right, rect->bottom);
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  detail::PaintMaskWith(*d, detail::CombineMasks(detail::RectMask(r), detail::RectMask(inner), RGN_DIFF), brush,
                        R2_COPYPEN);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  DC* d = FindDC(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  detail::Record(*d, "InvertRect", {rect->left, rect->top, rect->right, rect->bottom});
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  detail::PaintMaskWith(*d, detail::RectMask(DeviceRect(*d, rect->left, rect->top, rect->right, rect->bottom)),
                        GetStockObject(BLACK_BRUSH), R2_NOT);
  return TRUE;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  DC* d = FindDC(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  detail::Record(*d, "DrawEdge", {rect->left, rect->top, rect->right, rect->bottom, long(edge), long(flags)});
  RECT r = *rect;
  // Outer ring, then inner ring: light on the top and left when raised.
  const struct {
    UINT raised, sunken;
    int light, dark;
  } rings[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};
  for (const auto& ring : rings) {
    if ((edge & (ring.raised | ring.sunken)) == 0 || r.right - r.left < 2 || r.bottom - r.top < 2) continue;
    const bool raised = (edge & ring.raised) != 0;
    const HBRUSH topLeft = GetSysColorBrush(raised ? ring.light : ring.dark);
    const HBRUSH bottomRight = GetSysColorBrush(raised ? ring.dark : ring.light);
    const RECT sides[4] = {{r.left, r.top, r.left + 1, r.bottom},
                           {r.left, r.top, r.right, r.top + 1},
                           {r.right - 1, r.top, r.right, r.bottom},
                           {r.left, r.bottom - 1, r.right, r.bottom}};
    const UINT sideFlags[4] = {BF_LEFT, BF_TOP, BF_RIGHT, BF_BOTTOM};
    for (int i = 0; i < 4; ++i) {
      if ((flags & sideFlags[i]) == 0) continue;
      const RECT side = DeviceRect(*d, sides[i].left, sides[i].top, sides[i].right, sides[i].bottom);
      detail::PaintMaskWith(*d, detail::RectMask(side), i < 2 ? topLeft : bottomRight, R2_COPYPEN);
    }
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if ((flags & BF_ADJUST) != 0) *rect = r;
  return TRUE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(detail::RectMask({left, top, right, bottom}));
}
HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect == nullptr ? nullptr : CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return NewRegion(detail::EllipseMask({left, top, right, bottom}));
}
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 3) return nullptr;
  return NewRegion(detail::PolygonMask(points, count, fillMode));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  Mask* out = RegionOf(dest);
  Mask* first = RegionOf(a);
  Mask* second = mode == RGN_COPY ? first : RegionOf(b);
  if (out == nullptr || first == nullptr || second == nullptr || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  *out = detail::CombineMasks(*first, *second, mode);
  return detail::RegionKind(*out);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  Mask* m = RegionOf(region);
  return m != nullptr && m->Has(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  Mask* m = RegionOf(region);
  if (m == nullptr || rect == nullptr) return FALSE;
  return !detail::CombineMasks(*m, detail::RectMask(*rect), RGN_AND).Empty();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Mask* first = RegionOf(a);
  Mask* second = RegionOf(b);
  if (first == nullptr || second == nullptr) return FALSE;
  return detail::CombineMasks(*first, *second, RGN_XOR).Empty();
}

int GetRgnBox(HRGN region, RECT* out) {
  Mask* m = RegionOf(region);
  if (m == nullptr || out == nullptr) return ERROR;
  *out = m->Bounds();
  return detail::RegionKind(*m);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  Mask* m = RegionOf(region);
  if (m == nullptr) return ERROR;
  *m = detail::Offset(std::move(*m), dx, dy);
  return detail::RegionKind(*m);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  Mask* m = RegionOf(region);
  if (m == nullptr) return FALSE;
  *m = detail::RectMask({left, top, right, bottom});
  return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  DC* d = FindDC(dc);
  Mask* m = RegionOf(region);
  if (d == nullptr || m == nullptr || FindObject(brush) == nullptr) return FALSE;
  detail::Record(*d, "FillRgn", {});
  detail::PaintMaskWith(*d, detail::Offset(*m, d->s.org.x, d->s.org.y), brush, R2_COPYPEN);
  return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN region) {
  DC* d = FindDC(dc);
  Mask* m = RegionOf(region);
  if (d == nullptr || m == nullptr) return FALSE;
  detail::Record(*d, "PaintRgn", {});
  detail::PaintMask(*d, detail::Offset(*m, d->s.org.x, d->s.org.y), detail::Ink::kBrush);
  return TRUE;
}

BOOL InvertRgn(HDC dc, HRGN region) {
  DC* d = FindDC(dc);
  Mask* m = RegionOf(region);
  if (d == nullptr || m == nullptr) return FALSE;
  detail::Record(*d, "InvertRgn", {});
  detail::PaintMaskWith(*d, detail::Offset(*m, d->s.org.x, d->s.org.y), GetStockObject(BLACK_BRUSH), R2_NOT);
  return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  DC* d = FindDC(dc);
  Mask* m = RegionOf(region);
  if (d == nullptr || m == nullptr || FindObject(brush) == nullptr || width < 1 || height < 1) return FALSE;
  detail::Record(*d, "FrameRgn", {width, height});
  // The frame is the region less the region shrunk by the frame's size.
  Mask shrunk = *m;
  for (int dy = -height; dy <= height; ++dy) {
    for (int dx = -width; dx <= width; ++dx) {
      if (std::abs(dx) < width && std::abs(dy) < height) continue;
      shrunk = detail::CombineMasks(shrunk, detail::Offset(*m, dx, dy), RGN_AND);
    }
  }
  detail::PaintMaskWith(*d, detail::Offset(detail::CombineMasks(*m, shrunk, RGN_DIFF), d->s.org.x, d->s.org.y), brush,
                        R2_COPYPEN);
  return TRUE;
}

int SelectClipRgn(HDC dc, HRGN region) {
  DC* d = FindDC(dc);
  if (d == nullptr) return ERROR;
  if (region == nullptr) {
    d->s.clip.reset();
    return SIMPLEREGION;
  }
  Mask* m = RegionOf(region);
  if (m == nullptr) return ERROR;
  return SetClip(*d, *m);  // regions are in device coordinates
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DC* d = FindDC(dc);
  if (d == nullptr) return ERROR;
  const Mask current = ClipOrAll(*d, detail::Target(*d));
  return SetClip(*d,
                 detail::CombineMasks(current, detail::RectMask(DeviceRect(*d, left, top, right, bottom)), RGN_AND));
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  DC* d = FindDC(dc);
  if (d == nullptr) return ERROR;
  const Mask current = ClipOrAll(*d, detail::Target(*d));
  return SetClip(*d,
                 detail::CombineMasks(current, detail::RectMask(DeviceRect(*d, left, top, right, bottom)), RGN_DIFF));
}

int GetClipBox(HDC dc, RECT* out) {
  DC* d = FindDC(dc);
  if (d == nullptr || out == nullptr) return ERROR;
  const Mask current = ClipOrAll(*d, detail::Target(*d));
  *out = current.Bounds();
  OffsetRect(out, -d->s.org.x, -d->s.org.y);
  return detail::RegionKind(current);
}

}  // namespace platform
