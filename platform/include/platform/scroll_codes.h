// What a scroll bar asks of its window (the low word of WM_VSCROLL's and
// WM_HSCROLL's wParam; the high word is the thumb's position for the two
// thumb codes).
#pragma once

#include "platform/windows_types.h"

namespace platform {

inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_ENDSCROLL = 8;

}  // namespace platform
