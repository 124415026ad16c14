// A bitmap's colour table and its pixels as bytes, for code that reads a
// caller's bitmap row by row, and bitmaps from module resources.
#pragma once

#include "platform/gdi.h"

namespace platform {

// Copies up to `count` entries from `start` of the colour table of the
// bitmap selected into `dc` (a 1-, 4- or 8-bit bitmap); the number copied,
// 0 for a DC without such a bitmap.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
// Copies up to `count` bytes of the bitmap's pixels: rows of bmWidthBytes
// (GetObjectA), the top row first whatever the bitmap's own row order; the
// number of bytes copied, 0 for a bad bitmap.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, LPVOID bits);

// The resource type of a bitmap: a packed DIB (a BITMAPINFOHEADER, its
// colour table, its rows).
inline constexpr const char* kBitmapResourceType = "BMP ";
// A DIB section made from bitmap resource `name` (an id) of `instance`; null
// when there is none or it is not a whole DIB.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);

}  // namespace platform
