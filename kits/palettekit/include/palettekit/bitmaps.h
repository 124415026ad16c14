// Bitmap resources of a module: device bitmaps made from the DIBs a module
// keeps among its blob resources (type "BITMAP": a BITMAPINFOHEADER, the
// palette of a depth up to 8 bits, then the pixel rows), and their greyed
// form for disabled buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "sdk/module_resources.h"

namespace lm::palettekit {

inline constexpr const char* kBitmapResourceType = "BITMAP";

// A bitmap owned by the caller; null when the module has no such resource or
// it is not a whole DIB. With `disabled` the greyed form: the pixels that are
// not the button-face colour stay, and every such pixel also shows in the
// highlight colour one pixel down and right where the face colour was.
platform::HBITMAP LoadBitmapResource(InstanceHandle module, uint32_t bitmapId, bool disabled);

// An image list of the bitmap resource's pictures of `width` x `height`
// side by side (a toolbar's strip), owned by the caller; null when the
// module has no such bitmap.
platform::HIMAGELIST LoadImageStrip(InstanceHandle module, uint32_t bitmapId, int width, int height);

// Draws the module's bitmap resource scaled into a rectangle of a device
// context with a raster operation (SRCCOPY); false when there is no such
// bitmap or no context.
bool DrawBitmapResourceInRect(platform::HDC dc, const platform::RECT* rect, InstanceHandle module, uint32_t bitmapId,
                              platform::DWORD rop);

// The module's bitmap resource drawn with its top left at (x, y) of a
// device context, or greyed when `disabled`: in the system grey-text colour,
// or through a 50 % pattern when that colour is black. Nothing is drawn
// without a module (the host keeps no pictures of its own).
void DrawBitmapState(void* dc, int32_t x, int32_t y, InstanceHandle module, int32_t picture, bool disabled);

// A packed device-independent bitmap (its header, then 24-bit rows from the
// bottom up, each padded to 4 bytes) of a grey picture whose `width` x
// `height` bytes run row by row from the top: the form of a module's bitmap
// resources made at run time.
std::vector<uint8_t> GrayPackedBitmap(const std::vector<uint8_t>& gray, int32_t width, int32_t height);

}  // namespace lm::palettekit
