// ChannelService ("QZX Channel Suite" version 1): tiled channels of 8-bit
// or 1-bit pixels.
//
// Tiles are kTileSize (128) pixels square, start at multiples of 128 and are
// numbered from 1 across the rows of tiles, so channels of one size have the
// same tiles. A tile nobody has written is empty and reads as 0. 1-bit
// pixels are packed most significant bit first, a set bit being black; their
// tiles hold 16 bytes a row. Rectangles are channel pixels and must lie in
// the channel. Statuses: 0, kImageBadArgument (-50), kImageBadDepth (-51,
// an 8-bit operation on a 1-bit channel or the reverse), kImageTileLocked
// or -108.
//
// "+N" beside a member is its byte offset in the host's original 32-bit
// table where that is known; the members are reached by name, and only the
// first ones keep their original places.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"

namespace lm {

struct ChannelService {
  // `depth` 8 or 1; the channel's tiles start empty.
  int32_t (*NewChannel)(int32_t rows, int32_t columns, int32_t depth, Channel** out);
  int32_t (*DisposeChannel)(Channel* channel);
  int32_t (*GetChannelDepth)(const Channel* channel);
  int32_t (*GetChannelHeight)(const Channel* channel);
  union {
    int32_t (*GetChannelDataSize)(const Channel* channel);  // +16: the height in rows
    int32_t (*GetChannelRows)(const Channel* channel);
  };
  union {
    int32_t (*GetChannelRowBytes)(const Channel* channel);  // +20: the width in pixels
    int32_t (*GetChannelColumns)(const Channel* channel);
  };
  int32_t (*GetChannelWidth)(const Channel* channel);
  // Every pixel (for 1-bit channels every packed byte) takes `value`;
  // -1 empties every tile.
  int32_t (*FillChannel)(Channel* channel, int32_t value);
  int32_t (*FillChannelRect)(Channel* channel, const Rect32* rect, int32_t value);
  // 8-bit pixels between the channel and a buffer whose pixels lie `step`
  // bytes apart and whose rows lie `rowBytes` apart.
  // +128
  int32_t (*ReadChannelRect)(const Channel* channel, const Rect32* rect, void* buffer, int32_t rowBytes, int32_t step);
  int32_t (*WriteChannelRect)(Channel* channel, const Rect32* rect, const void* buffer, int32_t rowBytes, int32_t step);
  // The rectangle reduced by `scale` (16.16, at least 1.0): output pixel
  // (i, j) is the mean of the source pixels from top + i x scale and
  // left + j x scale up to the next output pixel's. `reserved` is -1.
  int32_t (*ReadReducedRect)(const Channel* channel, const Rect32* rect, void* buffer, int32_t rowBytes, int32_t step,
                             int32_t reserved, Fixed scale);
  // 1-bit pixels between the channel and packed rows: the rectangle's left
  // column lies at bit `firstBit` of each buffer row.
  int32_t (*GetChannelArea)(const Channel* channel, const Rect32* rect, void* buffer, int32_t rowBytes,
                            int32_t firstBit);
  int32_t (*WriteBitmapRect)(Channel* channel, const Rect32* rect, const void* buffer, int32_t rowBytes,
                             int32_t firstBit);
  // Packed rows whose bytes (eight pixels each) lie `step` bytes apart.
  int32_t (*WriteBits)(Channel* channel, const Rect32* rect, const void* buffer, int32_t rowBytes, int32_t step);
  // Copies between channels of one depth; the rectangles have one size.
  int32_t (*CopyRect)(const Channel* source, const Rect32* sourceRect, Channel* destination,
                      const Rect32* destinationRect);
  int32_t (*CopyArea)(const Rect32* area, const Channel* source, Channel* destination);

  // --- tiles
  int32_t (*GetTileCount)(const Channel* channel);
  // The tile's width and height (kTileSize each).
  int32_t (*GetTileSize)(const Channel* channel, int32_t* width, int32_t* height);
  // The tile holding the rectangle's top-left pixel; 0 when outside.
  int32_t (*FindTile)(const Channel* channel, const Rect32* rect);
  // The pixels the tile covers (cut at the channel's edges).
  int32_t (*GetTileRect)(const Channel* channel, int32_t tile, Rect32* rect);
  // kTileRead, kTileWrite or kTileReadWrite; locks nest. A write lock keeps
  // the tile's pixels; a tile only read stays empty.
  int32_t (*LockTile)(Channel* channel, int32_t tile, int32_t mode, TileData* out);
  int32_t (*UnlockTile)(Channel* channel, int32_t tile);
  // kTileEmpty, the value 0..255 every pixel (packed byte) of the tile has,
  // or kTileVarying; `flags` is not used. Unknown tile: -50.
  int32_t (*PrepareTile)(const Channel* channel, int32_t tile, int32_t flags);
  // Every pixel of the tile takes `value`; -1 empties it.
  int32_t (*FillTile)(Channel* channel, int32_t tile, int32_t value);
  // Tile `tile` of the destination becomes a copy of the source's (channels
  // of one size and depth); `flags` is not used.
  int32_t (*CopyTile)(const Channel* source, Channel* destination, int32_t tile, int32_t flags);
  // Every tile the edit channel holds (not empty) is copied into the base.
  int32_t (*CommitChannel)(Channel* base, const Channel* edit);
  // The destination takes the source's tiles; the source is left empty.
  int32_t (*TransferChannel)(Channel* source, Channel* destination);
};

}  // namespace lm
