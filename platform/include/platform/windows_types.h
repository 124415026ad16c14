// Windows-shaped types of the platform layer.
#pragma once

#include <cstdint>

#include "sdk/module_resources.h"

namespace platform {

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using LONG = int32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using COLORREF = uint32_t;  // 0x00BBGGRR

// Pointer-sized integers, as the message parameters and window data carry them.
using LONG_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

// A module instance is the address of the module's resources.
using HINSTANCE = lm::InstanceHandle;
using HMODULE = HINSTANCE;

// Handles are opaque numbers handed out by the layer; a stale handle is
// refused rather than followed.
struct HWND__;
struct HGDIOBJ__;
struct HDC__;
struct HCURSOR__;
struct HMENU__;
using HWND = HWND__*;
using HGDIOBJ = HGDIOBJ__*;
using HBITMAP = HGDIOBJ;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HRGN = HGDIOBJ;
using HFONT = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HDC = HDC__*;
using HCURSOR = HCURSOR__*;
using HICON = HCURSOR;
using HMENU = HMENU__*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = LONG_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
  LONG x;
  LONG y;
};
static_assert(sizeof(POINT) == 8);

struct SIZE {
  LONG cx;
  LONG cy;
};
static_assert(sizeof(SIZE) == 8);

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
static_assert(sizeof(RECT) == 16);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

inline constexpr WORD LOWORD(UINT_PTR v) { return WORD(v & 0xFFFF); }
inline constexpr WORD HIWORD(UINT_PTR v) { return WORD((v >> 16) & 0xFFFF); }
inline constexpr int GET_X_LPARAM(LPARAM v) { return int16_t(v & 0xFFFF); }
inline constexpr int GET_Y_LPARAM(LPARAM v) { return int16_t((v >> 16) & 0xFFFF); }
inline constexpr LPARAM MAKELPARAM(int low, int high) {
  return LPARAM(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
inline constexpr WPARAM MAKEWPARAM(int low, int high) { return WPARAM(MAKELPARAM(low, high)) & 0xFFFFFFFFu; }
inline constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(uint8_t(r) | (uint8_t(g) << 8) | (uint8_t(b) << 16));
}
inline constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

// A resource named by number travels in a name pointer.
inline LPCSTR MAKEINTRESOURCEA(UINT_PTR id) { return reinterpret_cast<LPCSTR>(id); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0; }

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

}  // namespace platform
