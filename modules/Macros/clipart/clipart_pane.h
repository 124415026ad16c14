// The ClipArt palette: a grid of the loaded volume's items (or of a library
// folder's files), a search field, a menu and a strip of category names
// whose click searches for that category.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr int32_t kClipArtGrid = 101;
inline constexpr int32_t kCategoryStrip = 5050;
inline constexpr int32_t kClipArtSearchText = 5051;
inline constexpr int32_t kClipArtMenu = 5052;
inline constexpr int16_t kClipArtOptionsDialog = 3847;
inline constexpr int32_t kClipArtWindowStateId = 6;
inline constexpr int32_t kCategoryCount = 48;
inline constexpr int32_t kLastFirstCategory = 45;
inline constexpr int16_t kSmallClipArtCell = 51;
inline constexpr int16_t kLargeClipArtCell = 153;

int32_t ShowClipArtPalette(uint8_t show);
int32_t ClipArtPaneProc(DialogWindow* pane, int32_t item, uint32_t code, void* data);
int32_t RunClipArtSearch(DialogWindow* pane, char* text);

// The category strip's layout: the left edge of each name drawn, then the
// strip's width; filled by every drawing of the strip.
struct CategoryStrip {
  int16_t positions[100] = {};
  int32_t count = 0;  // names drawn
};
CategoryStrip& CategoryPositions();
// Lays the names out from `firstCategory` in a strip `width` pixels wide,
// `measure` giving each name's width as drawn into `context`.
void LayOutCategories(int32_t firstCategory, int32_t width, int32_t (*measure)(const char* name, void* context),
                      void* context, CategoryStrip& strip);
// The name left of a click at `h` in the strip, empty before the first.
void CategoryAtPoint(int32_t h, char* text, int32_t size);
const char* CategoryName(int32_t category);
// The extra width and height that make whole cells fit a grid of w by h.
void CellFitExtras(int32_t w, int32_t h, int32_t cell, int32_t* extraWidth, int32_t* extraHeight);

}  // namespace lm::macros
