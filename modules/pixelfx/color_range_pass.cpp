// The reduced preview of Color Range and the tile-by-tile mask pass.
#include <algorithm>

#include "color_range_state.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/services/paint_session.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

Rect32 ColorRangeRect32(const Rect16& r) { return {r.top, r.left, r.bottom, r.right}; }

int32_t ColorRangeCeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

// The minimum of the mask and the selection: nothing outside the selection
// is selected, and a partly selected pixel is selected at most as much.
void ColorRangeLimitBySelection(int32_t rows, int32_t columns, const TileData& selection, const TileData& mask) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* in = selection.data + ptrdiff_t(r) * selection.rowBytes;
    uint8_t* out = mask.data + ptrdiff_t(r) * mask.rowBytes;
    for (int32_t c = 0; c < columns; ++c) out[c] = std::min(out[c], in[c]);
  }
}

// The tile's pixels of every shown channel, interleaved.
int32_t ColorRangeReadTile(ColorRangeState& state, const Rect32& rect) {
  ChannelService& channels = *Services().channel;
  const int32_t columns = rect.right - rect.left;
  int32_t j = 0;
  for (int32_t k = 0; k < state.channelCount && j < state.shownCount; ++k) {
    if (state.savedShown[k] == 0) continue;
    if (const int32_t status = channels.ReadChannelRect(state.image->channels[k].channel, &rect, state.tileBuffer + j,
                                                        columns * state.shownCount, state.shownCount);
        status != 0)
      return status;
    ++j;
  }
  return 0;
}

// The rule over one tile read into the tile buffer, into the mask tile.
void ColorRangeTileMask(ColorRangeState& state, int32_t rows, int32_t columns, const TileData& mask) {
  const int32_t step = state.shownCount;
  uint8_t* tile = state.tileBuffer;
  RangeArea area{rows, columns, tile, columns * step, mask.data, mask.rowBytes};
  ImageModeService& modes = *Services().imageMode;
  switch (state.imageMode) {
    case kRangeModeGray:
    case kRangeModeDuotone:
      pixelkit::MapBytesThroughTable(rows, columns, tile, columns, mask.data, mask.rowBytes, state.grayTable);
      break;
    case kRangeModeIndexed: SelectIndexed(state.selectMode, area, state.ranges, state.falloff, state.palette); break;
    case kRangeModeRGB:
      if (state.selectMode == kSelectSampled)
        modes.RGBToLab(rows, columns, tile, columns * 3, 3, 1, tile, columns * 3, 3, 1);
      SelectRGB(state.selectMode, area, state.ranges, state.falloff);
      break;
    case kRangeModeCMYK:
      if (state.selectMode == kSelectSampled) {
        modes.ConvertPixelsEx(rows, columns, tile, columns * 4, 4, 1, tile, columns * 3, 3, 1);
        area.sourceRowBytes = columns * 3;
      }
      SelectCMYK(state.selectMode, area, state.ranges, state.falloff);
      break;
    case kRangeModeLab: SelectLab(state.selectMode, area, state.ranges, state.falloff); break;
    default: break;
  }
}

}  // namespace

int32_t PreviewPixelBytes(int16_t imageMode) {
  switch (imageMode) {
    case kRangeModeGray:
    case kRangeModeIndexed:
    case kRangeModeDuotone: return 2;
    case kRangeModeRGB: return 7;
    case kRangeModeCMYK: return 8;
    case kRangeModeLab: return 4;
    default: return 0;
  }
}

int32_t PreviewColourStep(int16_t imageMode) {
  switch (imageMode) {
    case kRangeModeRGB:
    case kRangeModeLab: return 3;
    case kRangeModeCMYK: return 4;
    default: return 1;
  }
}

ColorRangeGeometry ComputePreviewGeometry(const Rect16& bounds, int32_t maxRows, int32_t maxCols) {
  ColorRangeGeometry g;
  const int32_t height = bounds.bottom - bounds.top;
  const int32_t width = bounds.right - bounds.left;
  if (height <= 0 || width <= 0) return g;
  const int32_t rowLimit = std::min(maxRows, height);
  const int32_t colLimit = std::min(maxCols, width);
  const int32_t scale = std::max(ColorRangeCeilDiv(width, colLimit), ColorRangeCeilDiv(height, rowLimit));
  g.previewRect = {int16_t(bounds.top / scale), int16_t(bounds.left / scale), int16_t(bounds.bottom / scale),
                   int16_t(bounds.right / scale)};
  g.previewRows = g.previewRect.bottom - g.previewRect.top;
  g.previewCols = g.previewRect.right - g.previewRect.left;
  g.previewScale = scale;
  return g;
}

int16_t BuildPreviewBuffer(ColorRangeState& state) {
  const ColorRangeGeometry& g = state.geometry;
  const int32_t area = g.previewRows * g.previewCols;
  const int32_t step = PreviewColourStep(state.imageMode);
  // The reduced read takes the image's own rectangle; it is cut to what the
  // preview holds, so that a last partial step adds no row or column.
  const Rect16& b = state.bounds;
  const Rect32 rect{b.top, b.left, std::min<int32_t>(b.bottom, b.top + g.previewRows * g.previewScale),
                    std::min<int32_t>(b.right, b.left + g.previewCols * g.previewScale)};
  const ImageRecord& record = *Host().GetImageRecord(state.image);
  int32_t k = 0;
  for (int32_t i = 0; i < state.channelCount && k < step; ++i) {
    if (record.channels[i].target == 0) continue;
    if (const int32_t status =
            Services().channel->ReadReducedRect(state.image->channels[i].channel, &rect, state.previewBuffer + k,
                                                g.previewCols * step, step, -1, Fixed(g.previewScale << 16));
        status != 0)
      return int16_t(status);
    ++k;
  }
  ImageModeService& modes = *Services().imageMode;
  switch (state.imageMode) {
    case kRangeModeRGB:
      state.labOffset = 3 * area;
      state.maskOffset = 6 * area;
      modes.RGBToLab(g.previewRows, g.previewCols, state.previewBuffer, g.previewCols * 3, 3, 1,
                     state.previewBuffer + state.labOffset, g.previewCols * 3, 3, 1);
      break;
    case kRangeModeCMYK:
      state.labOffset = 4 * area;
      state.maskOffset = 7 * area;
      modes.ConvertPixelsEx(g.previewRows, g.previewCols, state.previewBuffer, g.previewCols * 4, 4, 1,
                            state.previewBuffer + state.labOffset, g.previewCols * 3, 3, 1);
      break;
    case kRangeModeLab:
      state.labOffset = 0;
      state.maskOffset = 3 * area;
      break;
    default: state.maskOffset = area; break;
  }
  return 0;
}

void ComputePreviewMask(ColorRangeState& state) {
  const int32_t h = state.geometry.previewRows;
  const int32_t w = state.geometry.previewCols;
  uint8_t* buffer = state.previewBuffer;
  if (buffer == nullptr) return;
  uint8_t* mask = buffer + state.maskOffset;
  const int16_t select = state.selectMode;
  if (state.imageMode == kRangeModeGray || state.imageMode == kRangeModeDuotone) {
    uint8_t low = 0;
    uint8_t high = 0;
    if (ToneRange(select, &low, &high)) {
      for (int k = 0; k < 3; ++k) state.ranges[2 * k] = low, state.ranges[2 * k + 1] = high;
      BuildFalloffTable(state.falloff, kToneFuzziness);
    } else if (select == kSelectSampled) {
      BuildFalloffTable(state.falloff, state.fuzziness);
    } else {
      return;
    }
    BuildGrayLevelTable(state.grayTable, state.ranges, state.falloff);
    pixelkit::MapBytesThroughTable(h, w, buffer, w, mask, w, state.grayTable);
    return;
  }
  BuildFalloffTable(state.falloff, state.fuzziness);
  const uint8_t* lab = buffer + state.labOffset;
  switch (state.imageMode) {
    case kRangeModeIndexed:
      SelectIndexed(select, {h, w, buffer, w, mask, w}, state.ranges, state.falloff, state.palette);
      break;
    case kRangeModeRGB:
      SelectRGB(select, {h, w, select == kSelectSampled ? lab : buffer, w * 3, mask, w}, state.ranges, state.falloff);
      break;
    case kRangeModeCMYK:
      SelectCMYK(select,
                 {h, w, select == kSelectSampled ? lab : buffer, w * (select == kSelectSampled ? 3 : 4), mask, w},
                 state.ranges, state.falloff);
      break;
    case kRangeModeLab: SelectLab(select, {h, w, lab, w * 3, mask, w}, state.ranges, state.falloff); break;
    default: break;
  }
}

void RestartMaskPass(ColorRangeState& state) {
  if (state.maskChannel != nullptr) Services().channel->FillChannel(state.maskChannel, 0);
  state.currentTile = 1;
}

int16_t ProcessMaskTile(ColorRangeState& state) {
  if (state.currentTile == 0) return 0;
  const int32_t height = state.image->height;
  const int32_t width = state.image->width;
  const Rect16 tile = GetTileRect(height, width, state.currentTile);
  const Rect16& b = state.bounds;
  const bool overlaps = std::max(tile.top, b.top) < std::min(tile.bottom, b.bottom) &&
                        std::max(tile.left, b.left) < std::min(tile.right, b.right);
  if (overlaps) {
    ChannelService& channels = *Services().channel;
    const Rect32 rect = ColorRangeRect32(tile);
    const int32_t rows = rect.bottom - rect.top;
    const int32_t columns = rect.right - rect.left;
    if (const int32_t status = ColorRangeReadTile(state, rect); status != 0) return int16_t(status);
    TileData mask{};
    if (const int32_t status = channels.LockTile(state.maskChannel, state.currentTile, kTileWrite, &mask); status != 0)
      return int16_t(status);
    ColorRangeTileMask(state, rows, columns, mask);
    const ImageRecord& record = *Host().GetImageRecord(state.image);
    int32_t status = 0;
    if (record.selectionMask != nullptr) {
      TileData selection{};
      status = channels.LockTile(record.selectionMask, state.currentTile, kTileRead, &selection);
      if (status == 0) {
        ColorRangeLimitBySelection(rows, columns, selection, mask);
        channels.UnlockTile(record.selectionMask, state.currentTile);
      }
    }
    channels.UnlockTile(state.maskChannel, state.currentTile);
    if (status != 0) return int16_t(status);
    if (state.previewMode != 0) state.peSession->InvalidateImageRect(state.image, &tile);
  }
  state.currentTile = state.currentTile + 1 > state.tileCount ? 0 : state.currentTile + 1;
  return 0;
}

}  // namespace lm::pixelfx
