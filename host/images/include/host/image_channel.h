// The host's channel: a tiled store of 8-bit or 1-bit pixels.
//
// Tiles are kTileSize square from the channel's top-left, numbered from 1
// across each row of tiles. A tile is empty (never written, reads as 0),
// uniform (every pixel one value, no storage) or held in a buffer; every
// buffer has the one row stride of a full tile. A buffer holds the tile's rows
// that lie in the channel (so a picture of a few pixels costs a few rows, not
// a tile); a locked tile's buffer holds all kTileSize rows, and the tile keeps
// it until its last unlock.
//
// A tile copied from another channel shares the other's buffer until either
// of them is written: the write gives the writer a buffer of its own, copied
// first unless every pixel is about to be overwritten. A copy of a channel
// (an undo snapshot) costs nothing for the tiles nobody writes afterwards,
// and nothing to copy for the tiles that are overwritten whole.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/image_records.h"

namespace lm {

struct Channel {
  Channel(int32_t rows, int32_t columns, int32_t depth, uint32_t owner);

  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  int32_t depth() const { return depth_; }
  uint32_t owner() const { return owner_; }
  int32_t tileRowBytes() const { return depth_ == 8 ? kTileSize : kTileSize / 8; }

  int32_t TileCount() const { return int32_t(tiles_.size()); }
  bool ValidTile(int32_t tile) const { return tile >= 1 && tile <= TileCount(); }
  // The tile's pixels, cut at the channel's edges.
  Rect32 TileRect(int32_t tile) const;
  // The tile holding pixel (row, column); 0 outside the channel.
  int32_t TileAt(int32_t row, int32_t column) const;
  bool Contains(const Rect32& rect) const;
  bool AnyLocked() const;

  // One 8-bit pixel, or one 1-bit pixel as 0 or 1.
  uint8_t Get(int32_t row, int32_t column) const;
  void Set(int32_t row, int32_t column, uint8_t value);
  // Whole rows of 8-bit pixels between a tile segment and memory.
  void ReadSegment(int32_t row, int32_t left, int32_t right, uint8_t* out, int32_t step) const;
  void WriteSegment(int32_t row, int32_t left, int32_t right, const uint8_t* in, int32_t step);
  // A rect of 8-bit pixels into memory, tile by tile, each tile's rows down.
  void ReadRect(const Rect32& rect, uint8_t* out, intptr_t rowBytes, int32_t step) const;
  // A rect of 8-bit pixels from memory, tile by tile; tiles the rect covers
  // whole are not filled before they are written.
  void WriteRect(const Rect32& rect, const uint8_t* in, intptr_t rowBytes, int32_t step);

  // The 8-bit pixels of `row` from `column` up to `end` (the tile's right edge
  // or the channel's, whichever comes first), for callers that move many
  // planes at once. A tile without storage has no pixels to point at: `data`
  // is null and every pixel reads as `value`.
  struct ConstRun {
    const uint8_t* data;
    uint8_t value;
    int32_t end;
  };
  ConstRun RunAt(int32_t row, int32_t column) const;
  // The same run for writing; the tile gets storage if it had none.
  uint8_t* WritableRunAt(int32_t row, int32_t column, int32_t* end);

  // kTileEmpty, the uniform value or kTileVarying.
  int32_t TileState(int32_t tile) const;
  // Every pixel (packed byte for 1-bit channels) takes `value`; -1 empties.
  void FillTile(int32_t tile, int32_t value);
  void CopyTileFrom(const Channel& source, int32_t tile);
  // The tile's buffer for a lock; false when memory runs out.
  TileData Lock(int32_t tile, int32_t mode);
  // False when the tile was not locked.
  bool Unlock(int32_t tile);
  bool Locked(int32_t tile) const { return tiles_[size_t(tile - 1)].locks > 0; }
  // Takes every tile of `source`, which is left empty.
  void TakeTiles(Channel& source);
  // This channel and `other` trade every tile; false (nothing traded) when
  // their sizes or depths differ or a tile of either is locked.
  bool TradeTiles(Channel& other);
  // Takes one tile of `source`, whose tile is left empty.
  void TakeTile(Channel& source, int32_t tile);
  // Storage for a tile whose every pixel the caller is about to write: its
  // bytes are left as the allocator gives them (or as they were, when the
  // buffer is the tile's own already).
  void ClaimTileForOverwrite(int32_t tile);
  // Whether the tile's buffer is shared with a copy of it.
  bool SharesTile(int32_t tile) const;

 private:
  struct Tile {
    std::shared_ptr<uint8_t[]> data;  // null: empty or uniform; shared by copies until written
    int32_t rows = 0;                 // rows the buffer holds
    int16_t value = kTileEmpty;       // without data: -1 empty, else the uniform value
    int32_t locks = 0;
    bool written = false;  // a write lock or a write since the buffer was made
  };
  Tile& TileFor(int32_t row, int32_t column, int32_t* tileTop, int32_t* tileLeft);
  const Tile& TileFor(int32_t row, int32_t column, int32_t* tileTop, int32_t* tileLeft) const;
  // Gives the tile a buffer of its own of at least `rows` rows holding its
  // pixels.
  void Materialise(Tile& tile, int32_t rows);
  // A buffer for `rows` rows, its bytes as the allocator gives them.
  std::shared_ptr<uint8_t[]> NewBuffer(int32_t rows) const;
  // The rows of the channel in the tile whose top row is `top`.
  int32_t RowsFrom(int32_t top) const { return rows_ - top < kTileSize ? rows_ - top : kTileSize; }
  size_t Bytes(int32_t rows) const { return size_t(tileRowBytes()) * size_t(rows); }

  int32_t rows_;
  int32_t columns_;
  int32_t depth_;
  uint32_t owner_;
  int32_t across_;
  int32_t down_;
  std::vector<Tile> tiles_;
};

}  // namespace lm
