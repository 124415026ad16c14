// The sharing client's two signs of being busy, both drawn by the module:
// the activity indicator (item 5053 of the pane), a small picture stepped
// through its frames by a timer from a start until it comes to rest after a
// stop, and the activity bar (item 7031), a row of cells of which one is lit
// and moves on each time the bar is drawn.
#pragma once

#include <cstdint>

#include "platform/windows_types.h"
#include "sdk/sdk.h"

namespace lm::macros {

// The frames both callers use: bitmaps 120 to 125, 32 by 32 pixels.
inline constexpr int32_t kIndicatorFrameFirst = 120;
inline constexpr int32_t kIndicatorFrames = 6;
inline constexpr int32_t kIndicatorSize = 32;
inline constexpr int32_t kMostIndicatorFrames = 20;

// Makes item `item` of the dialog an indicator of `frameCount` frames (at most
// 20) of the module's bitmaps `frameIds`, drawn into width by height pixels;
// its window, or none when the item has none or the key colour cannot be read.
platform::HWND CreateActivityIndicator(DialogWindow* dialog, int32_t, int32_t, int32_t width, int32_t height,
                                       int32_t frameCount, const int32_t* frameIds, int32_t item,
                                       InstanceHandle instance);
// Shows the picture standing still.
void ShowActivityIndicator(platform::HWND window);
// The timer runs from Start; after Stop the frames run on to the resting frame.
void StartActivityIndicator(platform::HWND window);
void StopActivityIndicator(platform::HWND window);
platform::LRESULT ActivityIndicatorProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam);
// True between a start and the stop that follows it.
bool ActivityIndicatorRunning();
// The frame drawn next, and the bitmap of frame `number` (none when not loaded).
int32_t ActivityIndicatorFrame();
platform::HBITMAP ActivityIndicatorBitmap(int32_t number);

// When the module quits: the frames are deleted and no indicator counts.
void FreeActivityIndicators();

// The colour of the bitmap's bottom-left pixel, blue, green, red; false when
// memory was short.
bool GetBitmapKeyColor(platform::HBITMAP bitmap, platform::HWND window, uint8_t out[3]);
// Draws the bitmap at (x, y); its pixels of `keyColor` leave what lies beneath.
void DrawTransparentBitmap(platform::HDC dc, platform::HBITMAP bitmap, int16_t x, int16_t y,
                           platform::COLORREF keyColor);
// Draws the activity bar of the pane's item into the draw record's target.
void DrawActivityBar(DialogWindow* pane, const DialogDrawItemRecord& record, int32_t item);

// The window of the pane's indicator; none for no pane.
platform::HWND BusyIndicatorWindow(DialogWindow* pane);
// The pane's indicator, with the time it was started (busySince, in whole
// host seconds; 0 when stopped). Nothing happens for a pane without item 5053.
void StartBusyIndicator(DialogWindow* pane);
void StopBusyIndicator(DialogWindow* pane);
// How long the indicator waits for an answer before it stops by itself.
inline constexpr double kBusyTimeoutSeconds = 5.0;

}  // namespace lm::macros
