// The "ColorSpectrum" control: a strip of every hue, pale at the top, pure
// in the middle and dark at the bottom, that picks a colour with one click.
#pragma once

#include <cstdint>

#include "platform/gdi.h"
#include "platform/windows.h"

namespace lm::colors {

inline constexpr const char* kSpectrumClassName = "ColorSpectrum";
// Sent to the parent on a pick: wParam the colour as 0x00BBGGRR.
inline constexpr platform::UINT kSpectrumPickedMessage = 0x463;
// The cursor shown over the strip's inside.
inline constexpr uint32_t kSpectrumCursor = 1610;
// The strip's colour where it has no picture.
inline constexpr uint32_t kSpectrumEmptyColor = 0xDCDCDC;

// The colour of point (x, y) of a strip of width w and height h, as 16-bit
// red, green and blue.
struct SpectrumRgb {
  uint16_t red, green, blue;
};
SpectrumRgb SpectrumColor(int32_t x, int32_t y, int32_t w, int32_t h);
// The same as a bitmap pixel 0x00RRGGBB and as a Windows colour 0x00BBGGRR.
uint32_t SpectrumPixel(int32_t x, int32_t y, int32_t w, int32_t h);
uint32_t SpectrumColorRef(int32_t x, int32_t y, int32_t w, int32_t h);

// The strip drawn into a rectangle of a context: a sunken edge, the colours
// one pixel inside it (the points of SpectrumColor over the inside).
void DrawSpectrumStrip(platform::HDC dc, const platform::RECT& rect);

// Registers the window class (once per start; a second is refused quietly).
void RegisterColorSpectrumClass();
void UnregisterColorSpectrumClass();

platform::LRESULT ColorSpectrumProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);

}  // namespace lm::colors
