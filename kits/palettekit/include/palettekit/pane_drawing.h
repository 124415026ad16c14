// Pictures, texts and interface fonts drawn into a device context by the
// palettes: the module's bitmap resources at a cell's corner or stretched
// over it, a pane's text at an offset in its rectangle, and bold, italic and
// underlined copies of the host's interface font.
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "sdk/geometry.h"

namespace lm::palettekit {

inline constexpr uint32_t kRopCopy = 0xCC0020;

// The calling module's bitmap `id` at the rectangle's top-left corner with
// the raster operation, or stretched over the rectangle; 0, or -1 when the
// module has no such bitmap or the context is null.
int32_t DrawBitmapResource(platform::HDC dc, const Rect16& rect, int32_t id, uint32_t rop, bool stretch);
inline int32_t DrawBitmapResourceCopy(platform::HDC dc, const Rect16& rect, int32_t id) {
  return DrawBitmapResource(dc, rect, id, kRopCopy, true);
}

// A button picture: the bitmap copied over the rectangle and, with a frame
// width above 0, a 3D frame of that thickness just inside it (its right
// edge one pixel in), raised for style 3 and sunken for the others. Nothing
// for style 0 or bitmap 0.
void DrawFramedBitmap(platform::HDC dc, const Rect16& rect, int32_t bitmapId, int32_t style, int32_t frameWidth);
// Draws `text` at (left + dx, top + dy + 2) clipped to `rect`, on a
// transparent background, in `font` (null: the host's interface font); the
// context's font and background mode are put back. Answers the text's width.
int32_t DrawPaneTextInFont(platform::HDC dc, const char* text, const Rect16& rect, int16_t dx, int16_t dy,
                           platform::HFONT font);
// The same in the font the flags choose: the host's interface font; with
// `underline` an underlined copy of it; with `alternate` the host's second
// interface font, or with both an underlined italic copy. A copy made for
// the text is deleted once it is drawn.
int32_t DrawPaneText(platform::HDC dc, const char* text, const Rect16& rect, int16_t dx, int16_t dy,
                     bool underline = false, bool alternate = false);

// Copies of the host's interface font in bold, in bold italic, underlined,
// and underlined in italic, that the caller deletes; null when the host has
// no interface font.
platform::HFONT MakeBoldFont();
platform::HFONT MakeBoldItalicFont();
platform::HFONT MakeUnderlinedFont();
platform::HFONT MakeUnderlinedItalicFont();

}  // namespace lm::palettekit
