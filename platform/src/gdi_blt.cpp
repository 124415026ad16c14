// Bitmaps and block transfers: creation, the ternary raster operations, DIB
// transfers both ways and scrolling.
#include <algorithm>
#include <cstring>

#include "gdi_internal.h"
#include "platform/windows.h"

namespace platform {

using detail::Bitmap;
using detail::DC;
using detail::FindDC;
using detail::FindObject;
using detail::GdiObject;

namespace {

HBITMAP AddBitmap(std::unique_ptr<Bitmap> bitmap) {
  if (!bitmap) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = OBJ_BITMAP;
  o->bitmap = std::move(bitmap);
  return detail::AddObject(std::move(o));
}

bool UsesSource(DWORD rop) {
  const uint32_t t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}
bool UsesPattern(DWORD rop) {
  const uint32_t t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// A source pixel as the destination sees it. Monochrome sources take the
// destination's text colour for 0 and background colour for 1; monochrome
// destinations take 1 where the source has its background colour.
uint32_t Convert(const Bitmap& from, const DC* fromDC, uint32_t v, const Bitmap& to, const DC& toDC) {
  if (from.bpp == to.bpp && from.palette.size() == to.palette.size() &&
      std::equal(from.palette.begin(), from.palette.end(), to.palette.begin(), [](const RGBQUAD& a, const RGBQUAD& b) {
        return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
      }))
    return v;
  if (from.bpp == 1 && to.bpp != 1) return to.FromColor(v == 0 ? toDC.s.text : toDC.s.bk);
  if (to.bpp == 1 && from.bpp != 1) {
    const COLORREF bk = fromDC != nullptr ? fromDC->s.bk : RGB(255, 255, 255);
    return from.ToColor(v) == bk ? 1 : 0;
  }
  return to.FromColor(from.ToColor(v));
}

// A plain copy of a width x height block of `source` from (xs, ys) to (x, y)
// of the DC's pixels, row by row as bytes, within both bitmaps and the DC's
// clip, which is none or a rectangle; for bitmaps that copy as bytes.
void CopyBlock(DC& dest, Bitmap& target, int x, int y, int width, int height, const Bitmap& source, int xs, int ys) {
  RECT limit{0, 0, target.width, target.height};
  if (dest.s.clip) IntersectRect(&limit, &limit, &dest.s.clip->box);
  const int64_t firstRow = std::max({int64_t(0), int64_t(limit.top) - y, -int64_t(ys)});
  const int64_t endRow = std::min({int64_t(height), int64_t(limit.bottom) - y, int64_t(source.height) - ys});
  const int64_t first = std::max({int64_t(0), int64_t(limit.left) - x, -int64_t(xs)});
  const int64_t end = std::min({int64_t(width), int64_t(limit.right) - x, int64_t(source.width) - xs});
  if (first >= end) return;
  for (int64_t j = firstRow; j < endRow; ++j) {
    detail::CopyPixelRun(source, int(xs + first), int(ys + j), target, int(x + first), int(y + j), int(end - first));
  }
}

bool ClipIsRectangle(const DC& dc) { return !dc.s.clip || dc.s.clip->full; }

// The core of every transfer: destination rectangle in device coordinates,
// source sampled by nearest neighbour (negative sizes mirror).
bool Transfer(DC& dest, int x, int y, int width, int height, const Bitmap* source, const DC* sourceDC, int xs, int ys,
              int ws, int hs, DWORD rop) {
  Bitmap* target = detail::Target(dest);
  if (target == nullptr) return false;
  if (UsesSource(rop) && source == nullptr) return false;
  const GdiObject* brush = FindObject(dest.s.brush);
  const bool pattern = UsesPattern(rop) && brush != nullptr && brush->brushStyle != BS_NULL;
  bool mirrorX = false, mirrorY = false;
  if (width < 0) {
    x += width;
    width = -width;
    mirrorX = !mirrorX;
  }
  if (height < 0) {
    y += height;
    height = -height;
    mirrorY = !mirrorY;
  }
  if (ws < 0) {
    xs += ws;
    ws = -ws;
    mirrorX = !mirrorX;
  }
  if (hs < 0) {
    ys += hs;
    hs = -hs;
    mirrorY = !mirrorY;
  }
  if (width == 0 || height == 0 || (source != nullptr && (ws == 0 || hs == 0))) return true;
  if (rop == SRCCOPY && source != nullptr && !mirrorX && !mirrorY && ws == width && hs == height &&
      ClipIsRectangle(dest) && detail::CopiesAsBytes(*source, *target)) {
    CopyBlock(dest, *target, x, y, width, height, *source, xs, ys);
    return true;
  }
  const uint32_t mask = target->ValueMask();
  for (int j = 0; j < height; ++j) {
    const int dy = y + j;
    if (dy < 0 || dy >= target->height) continue;
    for (int i = 0; i < width; ++i) {
      const int dx = x + i;
      if (dx < 0 || dx >= target->width || !detail::InClip(dest, dx, dy)) continue;
      uint32_t s = 0;
      if (UsesSource(rop)) {
        const int si = mirrorX ? width - 1 - i : i;
        const int sj = mirrorY ? height - 1 - j : j;
        const int sx = xs + int(int64_t(si) * ws / width);
        const int sy = ys + int(int64_t(sj) * hs / height);
        if (!source->Inside(sx, sy)) continue;
        s = Convert(*source, sourceDC, source->Get(sx, sy), *target, dest);
      }
      const uint32_t p = pattern ? detail::BrushValue(dest, *brush, *target, dx, dy) : 0;
      target->Set(dx, dy, detail::ApplyRop3(rop, p, s, target->Get(dx, dy)) & mask);
    }
  }
  return true;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (planes != 1) return nullptr;
  auto b = detail::MakeBitmap(width, height, int(bitCount), false, 2);
  if (!b) return nullptr;
  if (bits != nullptr) std::memcpy(b->data, bits, b->owned.size());
  return AddBitmap(std::move(b));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DC* d = FindDC(dc);
  if (d == nullptr) return nullptr;
  const Bitmap* target = detail::Target(*d);
  const int bpp = d->info || target == nullptr ? 32 : target->bpp;
  auto b = detail::MakeBitmap(width, height, bpp, false);
  if (b && target != nullptr && bpp <= 8) b->palette = target->palette;
  return AddBitmap(std::move(b));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD) {
  if (bits != nullptr) *bits = nullptr;
  if (section != nullptr) return nullptr;  // file mappings are not offered
  std::optional<Bitmap> view = detail::ViewDib(info, usage, nullptr);
  if (!view) return nullptr;
  auto b = detail::MakeBitmap(view->width, view->height, view->bpp, view->bottomUp);
  if (!b) return nullptr;
  if (view->bpp <= 8) {
    b->palette = view->palette;
    b->palette.resize(size_t(1) << view->bpp, RGBQUAD{0, 0, 0, 0});
  }
  b->section = true;
  void* pixels = b->data;
  const HBITMAP handle = AddBitmap(std::move(b));
  if (handle != nullptr && bits != nullptr) *bits = pixels;
  return handle;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (header == nullptr || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  const HBITMAP bitmap = CreateCompatibleBitmap(dc != nullptr ? dc : GetDC(nullptr), header->biWidth, height);
  if (bitmap == nullptr) return nullptr;
  if ((init & CBM_INIT) != 0 && SetDIBits(dc, bitmap, 0, UINT(height), bits, info, usage) == 0) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
  return StretchBlt(dest, x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, int widthSource,
                int heightSource, DWORD rop) {
  DC* d = FindDC(dest);
  if (d == nullptr) return FALSE;
  detail::Record(*d, "StretchBlt", {x, y, width, height, xSource, ySource, widthSource, heightSource, long(rop)});
  DC* s = FindDC(source);
  const Bitmap* sourceBits = s != nullptr ? detail::Target(*s) : nullptr;
  if (UsesSource(rop) && sourceBits == nullptr) return FALSE;
  const POINT to = detail::ToDevice(*d, x, y);
  const POINT from = s != nullptr ? detail::ToDevice(*s, xSource, ySource) : POINT{xSource, ySource};
  // A source the same as the destination is read before it is written.
  std::optional<Bitmap> copy;
  if (sourceBits != nullptr && sourceBits == detail::Target(*d)) {
    copy = *sourceBits;
    copy->owned.assign(sourceBits->data, sourceBits->data + size_t(sourceBits->stride) * size_t(sourceBits->height));
    copy->data = copy->owned.data();
    sourceBits = &*copy;
  }
  return Transfer(*d, to.x, to.y, width, height, sourceBits, s, from.x, from.y, widthSource, heightSource, rop);
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
  DC* d = FindDC(dest);
  if (d == nullptr || UsesSource(rop)) return FALSE;
  detail::Record(*d, "PatBlt", {x, y, width, height, long(rop)});
  const POINT to = detail::ToDevice(*d, x, y);
  return Transfer(*d, to.x, to.y, width, height, nullptr, nullptr, 0, 0, 0, 0, rop);
}

int StretchDIBits(HDC dest, int x, int y, int width, int height, int xSource, int ySource, int widthSource,
                  int heightSource, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DC* d = FindDC(dest);
  if (d == nullptr || bits == nullptr) return 0;
  std::optional<Bitmap> view = detail::ViewDib(info, usage, bits);
  if (!view) return 0;
  detail::Record(*d, "StretchDIBits", {x, y, width, height, xSource, ySource, widthSource, heightSource, long(rop)});
  // Bottom-up DIBs count their source rows from the bottom.
  const int top = view->bottomUp ? view->height - ySource - heightSource : ySource;
  const POINT to = detail::ToDevice(*d, x, y);
  if (!Transfer(*d, to.x, to.y, width, height, &*view, nullptr, xSource, top, widthSource, heightSource, rop)) return 0;
  return view->height;
}

int SetDIBitsToDevice(HDC dest, int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  DC* d = FindDC(dest);
  if (d == nullptr || bits == nullptr) return 0;
  std::optional<Bitmap> view = detail::ViewDib(info, usage, bits);
  if (!view || startScan >= UINT(view->height)) return 0;
  lines = std::min<UINT>(lines, UINT(view->height) - startScan);
  detail::Record(*d, "SetDIBitsToDevice",
                 {x, y, long(width), long(height), xSource, ySource, long(startScan), long(lines)});
  // Only the bands [startScan, startScan + lines) of the DIB are in `bits`.
  Bitmap band = *view;
  band.height = int(lines);
  const int top = view->bottomUp ? view->height - ySource - int(height) : ySource;
  const int bandTop = view->bottomUp ? view->height - int(startScan + lines) : int(startScan);
  const POINT to = detail::ToDevice(*d, x, y);
  Bitmap* target = detail::Target(*d);
  if (target == nullptr) return 0;
  if (ClipIsRectangle(*d) && detail::CopiesAsBytes(band, *target) && width <= DWORD(INT32_MAX) &&
      height <= DWORD(INT32_MAX)) {
    CopyBlock(*d, *target, to.x, to.y, int(width), int(height), band, xSource, top - bandTop);
    return int(lines);
  }
  for (int j = 0; j < int(height); ++j) {
    const int sy = top + j - bandTop;
    if (sy < 0 || sy >= band.height) continue;
    for (int i = 0; i < int(width); ++i) {
      const int sx = xSource + i;
      const int dx = to.x + i, dy = to.y + j;
      if (!band.Inside(sx, sy) || !target->Inside(dx, dy) || !detail::InClip(*d, dx, dy)) continue;
      target->Set(dx, dy, Convert(band, nullptr, band.Get(sx, sy), *target, *d));
    }
  }
  return int(lines);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  GdiObject* o = FindObject(bitmap);
  if (o == nullptr || o->kind != OBJ_BITMAP || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  if (info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const Bitmap& source = *o->bitmap;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount == 0 || bits == nullptr) {
    if (h.biBitCount == 0) {
      h.biWidth = source.width;
      h.biHeight = source.height;
      h.biPlanes = 1;
      h.biBitCount = WORD(source.bpp);
      h.biCompression = BI_RGB;
      h.biSizeImage = DWORD(DibStride(source.width, source.bpp) * source.height);
      h.biClrUsed = 0;
      return source.height;
    }
  }
  const int bpp = h.biBitCount;
  if (bpp <= 8 && bpp != source.bpp) return 0;  // no colour reduction here
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  if (h.biWidth != source.width || h.biCompression != BI_RGB) return 0;
  const bool bottomUp = h.biHeight > 0;
  h.biSizeImage = DWORD(DibStride(source.width, bpp) * source.height);
  if (bpp <= 8) {
    for (size_t i = 0; i < source.palette.size(); ++i) info->bmiColors[i] = source.palette[i];
  }
  if (bits == nullptr) return source.height;
  if (startScan >= UINT(source.height)) return 0;
  lines = std::min<UINT>(lines, UINT(source.height) - startScan);
  Bitmap out;
  out.width = source.width;
  out.height = int(lines);
  out.bpp = bpp;
  out.stride = DibStride(source.width, bpp);
  out.bottomUp = bottomUp;
  out.data = static_cast<uint8_t*>(bits);
  out.palette = source.palette;
  for (int r = 0; r < int(lines); ++r) {
    // Scan r of the band is DIB row startScan + r, counted from the bottom when bottom-up.
    const int dibRow = int(startScan) + r;
    const int sy = bottomUp ? source.height - 1 - dibRow : dibRow;
    const int oy = bottomUp ? int(lines) - 1 - r : r;
    for (int x = 0; x < source.width; ++x) {
      const uint32_t v = source.Get(x, sy);
      out.Set(x, oy, bpp <= 8 ? v : out.FromColor(source.ToColor(v)));
    }
  }
  return int(lines);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  GdiObject* o = FindObject(bitmap);
  if (o == nullptr || o->kind != OBJ_BITMAP || bits == nullptr) return 0;
  std::optional<Bitmap> view = detail::ViewDib(info, usage, bits);
  if (!view || view->width != o->bitmap->width || startScan >= UINT(view->height)) return 0;
  Bitmap& target = *o->bitmap;
  lines = std::min<UINT>(lines, UINT(view->height) - startScan);
  Bitmap band = *view;
  band.height = int(lines);
  for (int r = 0; r < int(lines); ++r) {
    const int dibRow = int(startScan) + r;
    const int ty = view->bottomUp ? view->height - 1 - dibRow : dibRow;
    const int by = view->bottomUp ? int(lines) - 1 - r : r;
    if (ty < 0 || ty >= target.height) continue;
    for (int x = 0; x < target.width; ++x) {
      target.Set(x, ty, target.FromColor(band.ToColor(band.Get(x, by))));
    }
  }
  return int(lines);
}

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  Bitmap* target = detail::Target(*d);
  if (target == nullptr) return FALSE;
  detail::Record(*d, "ScrollDC", {dx, dy});
  RECT area = scroll != nullptr ? *scroll : RECT{0, 0, target->width, target->height};
  RECT limit = area;
  if (clip != nullptr) IntersectRect(&limit, &area, clip);
  const Bitmap before = [&] {
    Bitmap copy = *target;
    copy.owned.assign(target->data, target->data + size_t(target->stride) * size_t(target->height));
    copy.data = copy.owned.data();
    return copy;
  }();
  RECT moved = area;
  OffsetRect(&moved, dx, dy);
  RECT written;
  IntersectRect(&written, &moved, &limit);
  for (int y = written.top; y < written.bottom; ++y) {
    for (int x = written.left; x < written.right; ++x) {
      const POINT p = detail::ToDevice(*d, x, y), q = detail::ToDevice(*d, x - dx, y - dy);
      if (target->Inside(p.x, p.y) && before.Inside(q.x, q.y)) target->Set(p.x, p.y, before.Get(q.x, q.y));
    }
  }
  // What was uncovered needs painting.
  const detail::Mask uncovered = detail::CombineMasks(detail::RectMask(limit), detail::RectMask(written), RGN_DIFF);
  if (GdiObject* region = FindObject(update); region != nullptr && region->kind == OBJ_REGION)
    region->region = uncovered;
  if (updateRect != nullptr) *updateRect = uncovered.Bounds();
  return TRUE;
}

}  // namespace platform
