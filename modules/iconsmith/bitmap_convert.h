// The caller's bitmap into the grid, and the grid into a new bitmap.
#pragma once

#include "bmp_data.h"
#include "platform/windows_types.h"

namespace lm::iconsmith {

// A 4- or 8-bit bitmap's pixels as the palette indices nearest to their
// colours, in the row order the system gives the bits (the top row first);
// any other bitmap, or none, gives a white 16 x 16 grid.
BmpData ReadBitmap(platform::HBITMAP bitmap);
// A new 8-bit DIB section of the grid, with the palette as its colour table,
// showing the grid's first row at the top; null when it cannot be made. The
// caller owns it.
platform::HBITMAP MakeBitmap(const BmpData& grid);

}  // namespace lm::iconsmith
