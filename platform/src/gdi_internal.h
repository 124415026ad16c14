// The state behind GDI handles: bitmaps in any DIB depth, masks (which are
// also regions), objects and device contexts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace platform::detail {

// DrawTextA breaks its lines between words to the rectangle's width (the
// platform's flag; only the platform's own controls ask for it here).
inline constexpr UINT DT_WORDBREAK = 0x0010;

// Pixels in one of the DIB depths (1, 4, 8, 16, 24, 32). A pixel's native value
// is its palette index, its 5-5-5 value, or 0x00RRGGBB.
struct Bitmap {
  int width = 0;
  int height = 0;
  int bpp = 32;
  int stride = 0;
  bool bottomUp = false;
  uint8_t* data = nullptr;
  std::vector<uint8_t> owned;
  std::vector<RGBQUAD> palette;
  bool section = false;

  const uint8_t* Row(int y) const { return data + size_t(bottomUp ? height - 1 - y : y) * size_t(stride); }
  uint8_t* Row(int y) { return data + size_t(bottomUp ? height - 1 - y : y) * size_t(stride); }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t Get(int x, int y) const;
  void Set(int x, int y, uint32_t value);
  uint32_t ValueMask() const { return bpp >= 24 ? 0xFFFFFFu : bpp == 16 ? 0x7FFFu : (1u << bpp) - 1; }
  uint32_t FromColor(COLORREF color) const;
  COLORREF ToColor(uint32_t value) const;
};

// Whether pixels of `from` keep their value in `to` and copy as bytes: 24-
// and 32-bit pixels into each other, or 8-bit pixels of the same palette.
bool CopiesAsBytes(const Bitmap& from, const Bitmap& to);
// Copies `count` pixels of row `sy` from column `sx` of `from` to row `dy`
// from column `dx` of `to`, as pixel-by-pixel transfers would, for bitmaps
// that copy as bytes. The spans lie inside both bitmaps.
void CopyPixelRun(const Bitmap& from, int sx, int sy, Bitmap& to, int dx, int dy, int count);

// Sets `count` pixels of row `y` from column `x` to `value` (already in the
// bitmap's range), for depths of 8 bits and more; false, setting nothing,
// for the others.
bool FillPixelRun(Bitmap& to, int x, int y, int count, uint32_t value);

// A new bitmap, cleared to 0 (or white for colour bitmaps when `white`); null
// for sizes or depths that cannot be made.
std::unique_ptr<Bitmap> MakeBitmap(int width, int height, int bpp, bool bottomUp, int rowAlign = 4);
// A view of caller-owned DIB pixels, or nothing when the header is unusable.
std::optional<Bitmap> ViewDib(const BITMAPINFO* info, UINT usage, const void* bits);
std::vector<RGBQUAD> DefaultPalette(int bpp);

// A set of pixels over a bounding box. Regions are masks. A rectangle is
// held without its pixels (`full`): clipping every paint to a rectangle the
// size of the window would otherwise make and fill a screenful of bytes.
struct Mask {
  RECT box{};
  std::vector<uint8_t> bits;
  bool full = false;  // every pixel of the box is set; `bits` is unused
  int Width() const { return box.right - box.left; }
  bool Has(int x, int y) const {
    return x >= box.left && y >= box.top && x < box.right && y < box.bottom &&
           (full || bits[size_t(y - box.top) * size_t(Width()) + size_t(x - box.left)] != 0);
  }
  void Put(int x, int y, bool on) {
    if (x < box.left || y < box.top || x >= box.right || y >= box.bottom) return;
    if (full) {
      bits.assign(size_t(Width()) * size_t(box.bottom - box.top), 1);
      full = false;
    }
    bits[size_t(y - box.top) * size_t(Width()) + size_t(x - box.left)] = on ? 1 : 0;
  }
  bool Empty() const;
  RECT Bounds() const;  // the tight box of the set pixels
};
Mask RectMask(RECT r);
Mask EllipseMask(RECT r);
Mask PolygonMask(const POINT* points, int count, int fillMode);
Mask PieMask(RECT r, POINT start, POINT end);
// Pixels of a line from a to b without b (one pixel wide), or a stroke of the
// given width through all points.
Mask LineMask(const std::vector<POINT>& points, bool closed, int width);
Mask CombineMasks(const Mask& a, const Mask& b, int mode);
Mask Offset(Mask m, int dx, int dy);
int RegionKind(const Mask& m);

struct GdiObject {
  UINT kind = 0;
  bool stock = false;
  int selected = 0;
  int penStyle = PS_SOLID;
  int penWidth = 1;
  COLORREF color = 0;
  UINT brushStyle = BS_SOLID;
  std::shared_ptr<Bitmap> pattern;
  std::unique_ptr<Bitmap> bitmap;
  Mask region;
  LOGFONTA font{};
};

struct DCState {
  HGDIOBJ pen, brush, font, bitmap;
  int rop2;
  COLORREF text, bk;
  int bkMode;
  POINT pos, org, brushOrg;
  int polyFill;
  UINT align;
  std::optional<Mask> clip;
};

struct DC {
  uintptr_t handle = 0;
  HWND window = nullptr;
  bool screen = false;
  bool info = false;
  DCState s{};
  bool recording = false;
  std::vector<DCState> saved;
};

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
GdiObject* FindObject(HGDIOBJ object);
DC* FindDC(HDC dc);
// The pixels the DC draws on; null for information-only DCs.
Bitmap* Target(DC& dc);
// What the screen shows at (x, y): the composed picture of the shown
// top-level windows, black where there is none.
COLORREF ScreenPixel(int x, int y);
void Record(DC& dc, const char* name, std::initializer_list<long> args, const std::string& text = {});
// Adds what a recorded text call inked to the DC's last record: the box of
// its ink joined, `cut` kept once any line is cut.
void RecordInk(DC& dc, const RECT& ink, bool cut);
// Logical to device coordinates.
inline POINT ToDevice(const DC& dc, int x, int y) { return {x + dc.s.org.x, y + dc.s.org.y}; }
// Writes each pixel of `mask` (device coordinates) through the ROP2 mode and
// the clip, taking the pen's or the brush's value.
enum class Ink { kPen, kBrush };
void PaintMask(DC& dc, const Mask& mask, Ink ink);
void PaintMaskWith(DC& dc, const Mask& mask, HBRUSH brush, int rop2);
bool InClip(const DC& dc, int x, int y);
uint32_t BrushValue(const DC& dc, const GdiObject& brush, const Bitmap& target, int x, int y);
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest);
uint32_t ApplyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
bool SavePng(const Bitmap& bitmap, const char* path);

}  // namespace platform::detail
