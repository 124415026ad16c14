// Cursors: loading by module id or system id, and the current cursor that
// tests read back.
#pragma once

#include "platform/windows_types.h"

namespace platform {

inline constexpr UINT IDC_ARROW = 32512;
inline constexpr UINT IDC_IBEAM = 32513;
inline constexpr UINT IDC_WAIT = 32514;
inline constexpr UINT IDC_CROSS = 32515;
inline constexpr UINT IDC_UPARROW = 32516;
inline constexpr UINT IDC_SIZEALL = 32646;
inline constexpr UINT IDC_NO = 32648;
inline constexpr UINT IDC_HAND = 32649;
inline constexpr UINT IDC_APPSTARTING = 32650;

// A null instance names a system cursor (only the known ids); a module
// instance names one of its cursors by id or name. The same cursor gives the
// same handle every time.
// A module's cursor by id takes its image from the module's resource of
// type kCursorResourceType and that id, when there is one: hot spot x and
// y, width and height (16-bit little-endian), then the AND and the XOR
// plane as CreateCursor takes them. DescribeCursor gives the image.
inline constexpr const char* kCursorResourceType = "CURSOR";
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);  // returns the previous cursor
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);
// A cursor made from two planes of width x height bits, rows of width / 8
// bytes (width a multiple of 16): where the AND bit is clear the XOR bit's
// colour shows (1 white, 0 black); where it is set the screen shows, inverted
// where the XOR bit is set. Null for a size or hot spot outside the system's
// cursor size (GetSystemMetrics SM_CXCURSOR, SM_CYCURSOR) or missing planes.
// Destroying it frees it; its handle is never given again.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane);
int ShowCursor(BOOL show);  // the display count

// What a handle stands for: the instance (null for system cursors) and the id
// (0 for cursors named by text, whose name is then set).
struct CursorInfo {
  HINSTANCE instance = nullptr;
  UINT id = 0;
  const char* name = nullptr;
  // Cursors made by CreateCursor or loaded with an image: the hot spot, the
  // size and the planes.
  bool made = false;
  int xHotSpot = 0, yHotSpot = 0, width = 0, height = 0;
  const unsigned char* andPlane = nullptr;
  const unsigned char* xorPlane = nullptr;
};
bool DescribeCursor(HCURSOR cursor, CursorInfo* out);
// The id of the current cursor, 0 when none is set.
UINT CurrentCursorId();

}  // namespace platform
