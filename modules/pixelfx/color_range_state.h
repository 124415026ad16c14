// The working state of one Color Range run, shared by the command, its
// preview and the tile-by-tile mask pass.
#pragma once

#include <cstdint>

#include "color_range_rules.h"
#include "mask_tiles.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm {
struct PESessionSuite;
struct PaintUtilsSuite;
}  // namespace lm

namespace lm::pixelfx {

inline constexpr int32_t kColorRangePreviewRows = 200;
inline constexpr int32_t kColorRangePreviewColumns = 233;
inline constexpr int32_t kColorRangeMaxChannels = 32;

struct ColorRangeGeometry {
  Rect16 previewRect{};
  int32_t previewRows = 0;
  int32_t previewCols = 0;
  int32_t previewScale = 1;
};

struct ColorRangeState {
  ImageDoc* image = nullptr;
  PaintUtilsSuite* paintUtils = nullptr;
  PESessionSuite* peSession = nullptr;
  Rect16 bounds{};
  int16_t imageMode = 0;
  const uint8_t* palette = nullptr;
  int16_t shownCount = 0;
  int16_t previewMode = 0;
  int16_t selectMode = kSelectSampled;
  int16_t activeTool = 1;
  int32_t samplingOff = 0;
  int16_t chosenTool = 1;
  int16_t showImage = 1;
  ColorRangeGeometry geometry;
  uint8_t* previewBuffer = nullptr;
  ColorRanges ranges = {127, 126, 127, 126, 127, 126};
  int16_t fuzziness = 40;
  int16_t savedShown[kColorRangeMaxChannels] = {};
  int16_t savedTarget[kColorRangeMaxChannels] = {};
  int32_t channelCount = 0;  // the image's channels, the mask channel not counted
  Channel* maskChannel = nullptr;
  int32_t maskIndex = -1;  // the mask channel's place in the image's table while listed there
  int32_t currentTile = 0;
  int32_t tileCount = 0;
  uint8_t* tileBuffer = nullptr;
  int32_t maskOffset = 0;
  int32_t labOffset = 0;
  uint8_t grayTable[256] = {};
  uint8_t falloff[256] = {};
};

// The mode's preview bytes a pixel (0: no rule for the mode) and the bytes
// of one pixel of its colour part.
int32_t PreviewPixelBytes(int16_t imageMode);
int32_t PreviewColourStep(int16_t imageMode);

// The reduced preview of the state's bounds: at most maxRows x maxCols.
ColorRangeGeometry ComputePreviewGeometry(const Rect16& bounds, int32_t maxRows, int32_t maxCols);
// The preview's colour part (and Lab copy) from the targeted channels.
int16_t BuildPreviewBuffer(ColorRangeState& state);
// The preview mask from the preview's colours by the state's rule.
void ComputePreviewMask(ColorRangeState& state);
// The mask channel emptied, the pass from tile 1.
void RestartMaskPass(ColorRangeState& state);
// Tile currentTile into the mask channel; the counter advances (0 past the
// last tile). Nothing when no pass is running.
int16_t ProcessMaskTile(ColorRangeState& state);

}  // namespace lm::pixelfx
