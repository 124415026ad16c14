// Device contexts and GDI objects: handles, selection, modes, saving and
// restoring, window surfaces, recording and PNG output.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi_internal.h"
#include "platform/codepage.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/staged_file.h"
#include "platform/windows.h"
#include "window_internal.h"

namespace platform::detail {
namespace {

// A window's pixels, made white when something first draws into the window
// or reads it: a dialog that is opened and closed without being drawn, as a
// command line's export dialog is, never holds its items' pictures.
struct Surface {
  int width = 1;
  int height = 1;
  std::unique_ptr<Bitmap> pixels;
};

struct GdiState {
  std::map<uintptr_t, std::unique_ptr<GdiObject>> objects;
  uintptr_t nextObject = 0x10000;
  std::map<uintptr_t, std::unique_ptr<DC>> dcs;
  uintptr_t nextDC = 0x30000;
  std::map<HWND, Surface> surfaces;
  std::unique_ptr<Bitmap> screen;
  std::map<int, HGDIOBJ> stock;
  std::map<int, HBRUSH> sysBrushes;
  std::vector<GdiCall> log;
  bool recordingDefault = false;
};

GdiState& Gdi() {
  static GdiState state;
  return state;
}

std::unique_ptr<Bitmap> WhiteBitmap(int width, int height) {
  std::unique_ptr<Bitmap> bitmap = MakeBitmap(width, height, 32, false);
  std::fill(bitmap->owned.begin(), bitmap->owned.end(), 0xFF);
  return bitmap;
}

Bitmap& Pixels(Surface& surface) {
  if (!surface.pixels) surface.pixels = WhiteBitmap(surface.width, surface.height);
  return *surface.pixels;
}

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
  auto& state = Gdi();
  const uintptr_t handle = state.nextObject++;
  state.objects.emplace(handle, std::move(object));
  return reinterpret_cast<HGDIOBJ>(handle);
}

GdiObject* FindObject(HGDIOBJ object) {
  auto found = Gdi().objects.find(reinterpret_cast<uintptr_t>(object));
  return found == Gdi().objects.end() ? nullptr : found->second.get();
}

DC* FindDC(HDC dc) {
  auto found = Gdi().dcs.find(reinterpret_cast<uintptr_t>(dc));
  return found == Gdi().dcs.end() ? nullptr : found->second.get();
}

Bitmap* Target(DC& dc) {
  if (dc.info) return nullptr;
  if (dc.window != nullptr) {
    auto found = Gdi().surfaces.find(dc.window);
    return found == Gdi().surfaces.end() ? nullptr : &Pixels(found->second);
  }
  if (dc.screen) {
    if (!Gdi().screen) Gdi().screen = WhiteBitmap(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return Gdi().screen.get();
  }
  GdiObject* bitmap = FindObject(dc.s.bitmap);
  return bitmap != nullptr ? bitmap->bitmap.get() : nullptr;
}

void Record(DC& dc, const char* name, std::initializer_list<long> args, const std::string& text) {
  if (!dc.recording) return;
  Gdi().log.push_back({reinterpret_cast<HDC>(dc.handle), dc.window, name, std::vector<long>(args), text});
}

void RecordInk(DC& dc, const RECT& ink, bool cut) {
  if (!dc.recording || Gdi().log.empty() || ink.right <= ink.left) return;
  GdiCall& call = Gdi().log.back();
  if (call.ink.right <= call.ink.left) {
    call.ink = ink;
  } else {
    call.ink = {std::min(call.ink.left, ink.left), std::min(call.ink.top, ink.top), std::max(call.ink.right, ink.right),
                std::max(call.ink.bottom, ink.bottom)};
  }
  call.cut = call.cut || cut;
}

void ResizeWindowSurface(HWND window, int width, int height) {
  Surface& surface = Gdi().surfaces[window];
  surface.width = std::max(width, 1);
  surface.height = std::max(height, 1);
  if (!surface.pixels) return;  // still white: nothing to keep
  std::unique_ptr<Bitmap> next = WhiteBitmap(surface.width, surface.height);
  const Bitmap& old = *surface.pixels;
  for (int y = 0; y < std::min(old.height, next->height); ++y) {
    std::memcpy(next->Row(y), old.Row(y), size_t(std::min(old.width, next->width)) * 4);
  }
  surface.pixels = std::move(next);
}

void ForgetWindowSurface(HWND window) {
  Gdi().surfaces.erase(window);
  for (auto& [handle, dc] : Gdi().dcs) {
    if (dc->window == window) dc->info = true;  // a DC left behind draws nothing
  }
}

void ResetGdi() { Gdi() = GdiState{}; }

bool SavePng(const Bitmap& bitmap, const char* path) {
  if (path == nullptr) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < bitmap.width; ++x) {
      const COLORREF c = bitmap.ToColor(bitmap.Get(x, y));
      row[x] = 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }
  }
  cairo_surface_mark_dirty(surface);
  StagedFile file;
  const auto write = [](void* closure, const unsigned char* bytes, unsigned int length) {
    return static_cast<StagedFile*>(closure)->Write(bytes, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  };
  const bool ok = file.Create(path) &&
                  cairo_surface_write_to_png_stream(surface, write, &file) == CAIRO_STATUS_SUCCESS && file.Commit();
  cairo_surface_destroy(surface);
  return ok;
}

namespace {

// The window and its shown children, drawn where they sit.
void Compose(HWND window, Bitmap& out, int ox, int oy) {
  auto found = Gdi().surfaces.find(window);
  if (found == Gdi().surfaces.end()) return;
  const Bitmap& own = Pixels(found->second);
  RECT client;
  GetClientRect(window, &client);
  for (int y = 0; y < std::min<int>(own.height, client.bottom); ++y) {
    for (int x = 0; x < std::min<int>(own.width, client.right); ++x) {
      if (out.Inside(ox + x, oy + y)) out.Set(ox + x, oy + y, own.Get(x, y));
    }
  }
  Window* w = Find(window);
  // A group frame lies behind the items it frames, whatever their order; a
  // static item behind the fields and buttons its rectangle runs into, so
  // that the field shows whole and a label is cut where the field starts.
  const auto layer = [](const Window& c) {
    if (c.windowClass.record.lpfnWndProc == ButtonProc && (c.style & BS_TYPEMASK) == DWORD(BS_GROUPBOX)) return 0;
    if (c.windowClass.record.lpfnWndProc == StaticProc) return 1;
    return 2;
  };
  // A frame inside another frame lies in front of it: the larger first.
  const auto area = [](const Window& c) { return (c.rect.right - c.rect.left) * (c.rect.bottom - c.rect.top); };
  for (const int shown : {0, 1, 2}) {
    std::vector<HWND> drawn;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      const Window* c = Find(*it);
      if ((c->style & WS_VISIBLE) != 0 && layer(*c) == shown) drawn.push_back(*it);
    }
    if (shown == 0)
      std::stable_sort(drawn.begin(), drawn.end(), [&](HWND a, HWND b) { return area(*Find(a)) > area(*Find(b)); });
    for (HWND c : drawn) Compose(c, out, ox + Find(c)->rect.left, oy + Find(c)->rect.top);
  }
}

}  // namespace

COLORREF ScreenPixel(int x, int y) {
  // The topmost shown top-level window under the point; black where none is.
  const std::vector<HWND>& windows = User().topLevel;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window* w = Find(*it);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) continue;
    RECT client;
    GetClientRect(*it, &client);
    const int cx = x - w->rect.left, cy = y - w->rect.top;
    if (cx < 0 || cy < 0 || cx >= client.right || cy >= client.bottom) continue;
    std::unique_ptr<Bitmap> picture = MakeBitmap(client.right, client.bottom, 32, false);
    Compose(*it, *picture, 0, 0);
    return picture->ToColor(picture->Get(cx, cy));
  }
  return RGB(0, 0, 0);
}

}  // namespace platform::detail

namespace platform {

using detail::DC;
using detail::FindDC;
using detail::FindObject;
using detail::Gdi;
using detail::GdiObject;

namespace {

std::unique_ptr<GdiObject> NewObject(UINT kind) {
  auto o = std::make_unique<GdiObject>();
  o->kind = kind;
  return o;
}

HGDIOBJ Stock(int index) {
  auto& stock = Gdi().stock;
  if (auto found = stock.find(index); found != stock.end()) return found->second;
  std::unique_ptr<GdiObject> o;
  auto brush = [&](COLORREF c, UINT style) {
    o = NewObject(OBJ_BRUSH);
    o->color = c;
    o->brushStyle = style;
  };
  auto pen = [&](COLORREF c, int style) {
    o = NewObject(OBJ_PEN);
    o->color = c;
    o->penStyle = style;
  };
  switch (index) {
    case WHITE_BRUSH: brush(RGB(255, 255, 255), BS_SOLID); break;
    case LTGRAY_BRUSH: brush(RGB(192, 192, 192), BS_SOLID); break;
    case GRAY_BRUSH: brush(RGB(128, 128, 128), BS_SOLID); break;
    case DKGRAY_BRUSH: brush(RGB(64, 64, 64), BS_SOLID); break;
    case BLACK_BRUSH: brush(RGB(0, 0, 0), BS_SOLID); break;
    case NULL_BRUSH: brush(0, BS_NULL); break;
    case WHITE_PEN: pen(RGB(255, 255, 255), PS_SOLID); break;
    case BLACK_PEN: pen(RGB(0, 0, 0), PS_SOLID); break;
    case NULL_PEN: pen(0, PS_NULL); break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      o = NewObject(OBJ_FONT);
      // A positive height asks for the cell, which the constant is: as an
      // em (a negative height) the text came out a sixth too wide for the
      // dialog items laid out for it.
      o->font.lfHeight = kFixedCharHeight;
      std::strcpy(o->font.lfFaceName, "System");
      break;
    case 100: {  // the DC's first bitmap
      o = NewObject(OBJ_BITMAP);
      o->bitmap = detail::MakeBitmap(1, 1, 1, false, 2);
      break;
    }
    default: return nullptr;
  }
  o->stock = true;
  const HGDIOBJ handle = detail::AddObject(std::move(o));
  stock[index] = handle;
  return handle;
}

constexpr int kDefaultBitmap = 100;

HDC NewDC(HWND window, bool screen, bool info, bool memory) {
  auto dc = std::make_unique<DC>();
  auto& state = Gdi();
  dc->handle = state.nextDC++;
  dc->window = window;
  dc->screen = screen;
  dc->info = info;
  dc->s = detail::DCState{Stock(BLACK_PEN),
                          Stock(WHITE_BRUSH),
                          Stock(SYSTEM_FONT),
                          memory ? Stock(kDefaultBitmap) : nullptr,
                          R2_COPYPEN,
                          RGB(0, 0, 0),
                          RGB(255, 255, 255),
                          OPAQUE,
                          {0, 0},
                          {0, 0},
                          {0, 0},
                          ALTERNATE,
                          0,
                          std::nullopt};
  dc->recording = state.recordingDefault;
  for (HGDIOBJ o : {dc->s.pen, dc->s.brush, dc->s.font, dc->s.bitmap}) {
    if (GdiObject* object = FindObject(o)) ++object->selected;
  }
  const HDC handle = reinterpret_cast<HDC>(dc->handle);
  state.dcs.emplace(dc->handle, std::move(dc));
  return handle;
}

void Unselect(const detail::DCState& s) {
  for (HGDIOBJ o : {s.pen, s.brush, s.font, s.bitmap}) {
    if (GdiObject* object = FindObject(o)) --object->selected;
  }
}

void Reselect(const detail::DCState& s) {
  for (HGDIOBJ o : {s.pen, s.brush, s.font, s.bitmap}) {
    if (GdiObject* object = FindObject(o)) ++object->selected;
  }
}

}  // namespace

HGDIOBJ GetStockObject(int index) { return Stock(index); }

HBRUSH GetSysColorBrush(int index) {
  auto& brushes = Gdi().sysBrushes;
  if (auto found = brushes.find(index); found != brushes.end()) return found->second;
  auto o = NewObject(OBJ_BRUSH);
  o->color = GetSysColor(index);
  o->stock = true;
  const HBRUSH handle = detail::AddObject(std::move(o));
  brushes[index] = handle;
  return handle;
}

HDC GetDC(HWND window) {
  if (window == nullptr) return NewDC(nullptr, true, false, false);
  if (!IsWindow(window)) return nullptr;
  return NewDC(window, false, false, false);
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && FindDC(dc) == nullptr) return nullptr;
  return NewDC(nullptr, false, false, true);
}

BOOL DeleteDC(HDC dc) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  Unselect(d->s);
  for (const auto& saved : d->saved) Unselect(saved);
  Gdi().dcs.erase(d->handle);
  return TRUE;
}

namespace {
int gDisplayBits = 32;
}  // namespace

void SetDisplayBitsPerPixel(int bits) { gDisplayBits = bits > 0 ? bits : 32; }

HDC CreateICA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (driver == nullptr || std::strcmp(driver, "DISPLAY") != 0) return nullptr;
  return NewDC(nullptr, true, true, false);
}

HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (driver == nullptr || std::strcmp(driver, "DISPLAY") != 0) return nullptr;
  return NewDC(nullptr, true, false, false);
}

int GetDeviceCaps(HDC dc, int index) {
  DC* d = FindDC(dc);
  if (d == nullptr) return 0;
  const detail::Bitmap* target = d->info ? nullptr : detail::Target(*d);
  switch (index) {
    case HORZRES: return target != nullptr && !d->screen ? target->width : GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return target != nullptr && !d->screen ? target->height : GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return target != nullptr ? target->bpp : gDisplayBits;
    case PLANES: return 1;
    case NUMCOLORS: return target != nullptr && target->bpp <= 8 ? 1 << target->bpp : -1;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;  // blits, bitmaps > 64K, stretch DIBs
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZSIZE: return GetSystemMetrics(SM_CXSCREEN) * 254 / 960;
    case VERTSIZE: return GetSystemMetrics(SM_CYSCREEN) * 254 / 960;
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}

int SaveDC(HDC dc) {
  DC* d = FindDC(dc);
  if (d == nullptr) return 0;
  d->saved.push_back(d->s);
  Reselect(d->s);
  return int(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  const int count = int(d->saved.size());
  const int level = saved < 0 ? count + saved + 1 : saved;
  if (level < 1 || level > count) return FALSE;
  Unselect(d->s);
  d->s = d->saved[size_t(level - 1)];
  for (size_t i = size_t(level); i < d->saved.size(); ++i) Unselect(d->saved[i]);
  d->saved.resize(size_t(level - 1));
  return TRUE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  if (old != nullptr) *old = d->s.org;
  d->s.org = {x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, POINT* out) {
  DC* d = FindDC(dc);
  if (d == nullptr || out == nullptr) return FALSE;
  *out = d->s.org;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  return SetViewportOrgEx(dc, d->s.org.x + dx, d->s.org.y + dy, old);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DC* d = FindDC(dc);
  GdiObject* o = FindObject(object);
  if (d == nullptr || o == nullptr) return nullptr;
  if (o->kind == OBJ_REGION) {
    const int kind = SelectClipRgn(dc, object);
    return reinterpret_cast<HGDIOBJ>(uintptr_t(kind));
  }
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case OBJ_PEN: slot = &d->s.pen; break;
    case OBJ_BRUSH: slot = &d->s.brush; break;
    case OBJ_FONT: slot = &d->s.font; break;
    case OBJ_BITMAP:
      // A bitmap lives in one memory DC at a time.
      if (d->s.bitmap == nullptr || (o->selected > 0 && d->s.bitmap != object)) return nullptr;
      slot = &d->s.bitmap;
      break;
    default: return nullptr;
  }
  const HGDIOBJ old = *slot;
  if (GdiObject* previous = FindObject(old)) --previous->selected;
  *slot = object;
  ++o->selected;
  detail::Record(*d, "SelectObject", {long(o->kind)});
  return old;
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = FindObject(object);
  if (o == nullptr) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0) return FALSE;
  Gdi().objects.erase(reinterpret_cast<uintptr_t>(object));
  return TRUE;
}

UINT GetObjectType(HGDIOBJ object) {
  GdiObject* o = FindObject(object);
  return o == nullptr ? 0 : o->kind;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  DC* d = FindDC(dc);
  if (d == nullptr) return nullptr;
  switch (kind) {
    case OBJ_PEN: return d->s.pen;
    case OBJ_BRUSH: return d->s.brush;
    case OBJ_FONT: return d->s.font;
    case OBJ_BITMAP: return d->s.bitmap;
    default: return nullptr;
  }
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  GdiObject* o = FindObject(object);
  if (o == nullptr) return 0;
  if (o->kind == OBJ_BITMAP) {
    if (out == nullptr) return sizeof(BITMAP);
    if (size < int(sizeof(BITMAP))) return 0;
    const detail::Bitmap& b = *o->bitmap;
    BITMAP record{0, b.width, b.height, b.stride, 1, WORD(b.bpp), b.section ? b.data : nullptr};
    std::memcpy(out, &record, sizeof record);
    return sizeof record;
  }
  if (o->kind == OBJ_FONT) {
    if (out == nullptr) return sizeof(LOGFONTA);
    if (size < int(sizeof(LOGFONTA))) return 0;
    std::memcpy(out, &o->font, sizeof(LOGFONTA));
    return sizeof(LOGFONTA);
  }
  if (o->kind == OBJ_BRUSH) {
    if (out == nullptr) return sizeof(LOGBRUSH);
    if (size < int(sizeof(LOGBRUSH))) return 0;
    LOGBRUSH record{o->brushStyle, o->color, 0};
    std::memcpy(out, &record, sizeof record);
    return sizeof record;
  }
  return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto o = NewObject(OBJ_PEN);
  o->penStyle = style;
  o->penWidth = std::max(width, 1);
  o->color = color & 0xFFFFFF;
  return detail::AddObject(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto o = NewObject(OBJ_BRUSH);
  o->color = color & 0xFFFFFF;
  return detail::AddObject(std::move(o));
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
  GdiObject* source = FindObject(pattern);
  if (source == nullptr || source->kind != OBJ_BITMAP) return nullptr;
  auto o = NewObject(OBJ_BRUSH);
  o->brushStyle = BS_PATTERN;
  // The brush keeps its own copy: the bitmap may be deleted afterwards.
  auto copy = std::make_shared<detail::Bitmap>(*source->bitmap);
  copy->owned.assign(copy->data, copy->data + size_t(copy->stride) * size_t(copy->height));
  copy->data = copy->owned.data();
  copy->section = false;
  o->pattern = std::move(copy);
  return detail::AddObject(std::move(o));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) return nullptr;
  if (brush->lbStyle == BS_SOLID) return CreateSolidBrush(brush->lbColor);
  if (brush->lbStyle == BS_NULL) return GetStockObject(NULL_BRUSH);
  if (brush->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
  return nullptr;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) {
  DC* d = FindDC(dc);
  if (d == nullptr) return FALSE;
  if (old != nullptr) *old = d->s.brushOrg;
  d->s.brushOrg = {x, y};
  return TRUE;
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (font == nullptr) return nullptr;
  auto o = NewObject(OBJ_FONT);
  o->font = *font;
  o->font.lfFaceName[31] = '\0';
  // A script's font ("Nimbus Sans CYR") asked for without a character set
  // is of its script's.
  if (o->font.lfCharSet == ANSI_CHARSET || o->font.lfCharSet == DEFAULT_CHARSET) {
    if (const FontScript* script = ScriptOfFontName(o->font.lfFaceName)) o->font.lfCharSet = script->charset;
  }
  return detail::AddObject(std::move(o));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA f{height,
             width,
             escapement,
             orientation,
             weight,
             BYTE(italic),
             BYTE(underline),
             BYTE(strikeOut),
             BYTE(charSet),
             BYTE(outPrecision),
             BYTE(clipPrecision),
             BYTE(quality),
             BYTE(pitchAndFamily),
             {}};
  if (face != nullptr) std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
  return CreateFontIndirectA(&f);
}

int SetROP2(HDC dc, int mode) {
  DC* d = FindDC(dc);
  if (d == nullptr || mode < R2_BLACK || mode > R2_WHITE) return 0;
  const int old = d->s.rop2;
  d->s.rop2 = mode;
  detail::Record(*d, "SetROP2", {mode});
  return old;
}

int GetROP2(HDC dc) {
  DC* d = FindDC(dc);
  return d == nullptr ? 0 : d->s.rop2;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DC* d = FindDC(dc);
  if (d == nullptr) return CLR_INVALID;
  const COLORREF old = d->s.text;
  d->s.text = color & 0xFFFFFF;
  return old;
}

COLORREF GetTextColor(HDC dc) {
  DC* d = FindDC(dc);
  return d == nullptr ? CLR_INVALID : d->s.text;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DC* d = FindDC(dc);
  if (d == nullptr) return CLR_INVALID;
  const COLORREF old = d->s.bk;
  d->s.bk = color & 0xFFFFFF;
  return old;
}

COLORREF GetBkColor(HDC dc) {
  DC* d = FindDC(dc);
  return d == nullptr ? CLR_INVALID : d->s.bk;
}

int GetMapMode(HDC dc) { return FindDC(dc) != nullptr ? MM_TEXT : 0; }

int SetMapMode(HDC dc, int mode) { return FindDC(dc) != nullptr && mode == MM_TEXT ? MM_TEXT : 0; }

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  DC* d = FindDC(dc);
  if (d == nullptr || points == nullptr || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = {points[i].x - d->s.org.x, points[i].y - d->s.org.y};
  return TRUE;
}

int SetBkMode(HDC dc, int mode) {
  DC* d = FindDC(dc);
  if (d == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = d->s.bkMode;
  d->s.bkMode = mode;
  return old;
}

int GetBkMode(HDC dc) {
  DC* d = FindDC(dc);
  return d == nullptr ? 0 : d->s.bkMode;
}

int SetPolyFillMode(HDC dc, int mode) {
  DC* d = FindDC(dc);
  if (d == nullptr || (mode != ALTERNATE && mode != WINDING)) return 0;
  const int old = d->s.polyFill;
  d->s.polyFill = mode;
  return old;
}

UINT SetTextAlign(HDC dc, UINT align) {
  DC* d = FindDC(dc);
  if (d == nullptr) return 0xFFFFFFFF;
  const UINT old = d->s.align;
  d->s.align = align;
  return old;
}

void SetDCRecording(HDC dc, bool on) {
  if (DC* d = FindDC(dc)) d->recording = on;
}

void SetRecordingDefault(bool on) { Gdi().recordingDefault = on; }
const std::vector<GdiCall>& RecordedGdiCalls() { return Gdi().log; }
void ClearRecordedGdiCalls() { Gdi().log.clear(); }

bool SaveDCPng(HDC dc, const char* path) {
  DC* d = FindDC(dc);
  if (d == nullptr) return false;
  const detail::Bitmap* target = detail::Target(*d);
  return target != nullptr && detail::SavePng(*target, path);
}

bool SaveBitmapPng(HBITMAP bitmap, const char* path) {
  GdiObject* o = FindObject(bitmap);
  return o != nullptr && o->kind == OBJ_BITMAP && detail::SavePng(*o->bitmap, path);
}

bool SaveWindowPng(HWND window, const char* path) {
  if (!IsWindow(window)) return false;
  UpdateWindow(window);
  RECT client;
  GetClientRect(window, &client);
  std::unique_ptr<detail::Bitmap> out =
      detail::MakeBitmap(std::max<int>(client.right, 1), std::max<int>(client.bottom, 1), 32, false);
  detail::Compose(window, *out, 0, 0);
  return detail::SavePng(*out, path);
}

}  // namespace platform
