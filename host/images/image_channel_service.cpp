// ChannelService: the channel operations over the host's tiled store.
#include <algorithm>
#include <new>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"

namespace lm::host {
namespace {

Channel* Find(const Channel* channel) { return channel ? CurrentImages().FindChannel(channel) : nullptr; }

// Runs `body` and turns running out of memory into -108.
template <typename Body>
int32_t Guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
}

// The channel of `depth` that holds `rect`, with the status when there is none.
int32_t Check(const Channel* given, const Rect32* rect, int32_t depth, Channel** out) {
  Channel* channel = Find(given);
  if (!channel || (rect && !channel->Contains(*rect))) return kImageBadArgument;
  if (depth && channel->depth() != depth) return kImageBadDepth;
  *out = channel;
  return 0;
}

int32_t NewChannel(int32_t rows, int32_t columns, int32_t depth, Channel** out) {
  if (!out) return kImageBadArgument;
  *out = nullptr;
  if (rows <= 0 || columns <= 0 || (depth != 8 && depth != 1)) return kImageBadArgument;
  *out = CurrentImages().NewChannel(rows, columns, depth);
  return *out ? 0 : kResultOutOfMemory;
}

int32_t DisposeChannel(Channel* given) {
  Channel* channel = Find(given);
  if (!channel) return kImageBadArgument;
  if (channel->AnyLocked()) return kImageTileLocked;
  CurrentImages().DisposeChannel(channel);
  return 0;
}

int32_t GetDepth(const Channel* c) {
  const Channel* channel = Find(c);
  return channel ? channel->depth() : 0;
}
int32_t GetRows(const Channel* c) {
  const Channel* channel = Find(c);
  return channel ? channel->rows() : 0;
}
int32_t GetColumns(const Channel* c) {
  const Channel* channel = Find(c);
  return channel ? channel->columns() : 0;
}

int32_t FillChannelRect(Channel* given, const Rect32* rect, int32_t value) {
  Channel* channel;
  if (int32_t status = Check(given, rect, 0, &channel)) return status;
  if (value < 0 || value > 255) return kImageBadArgument;
  return Guarded([&] {
    const bool bits = channel->depth() == 1;
    for (int32_t r = rect->top; r < rect->bottom; ++r)
      for (int32_t c = rect->left; c < rect->right; ++c)
        channel->Set(r, c, bits ? uint8_t((value >> (7 - c % 8)) & 1) : uint8_t(value));
    return 0;
  });
}

int32_t FillChannel(Channel* given, int32_t value) {
  Channel* channel;
  if (int32_t status = Check(given, nullptr, 0, &channel)) return status;
  if (value < -1 || value > 255) return kImageBadArgument;
  for (int32_t t = 1; t <= channel->TileCount(); ++t) channel->FillTile(t, value);
  return 0;
}

int32_t ReadChannelRect(const Channel* given, const Rect32* rect, void* buffer, int32_t rowBytes, int32_t step) {
  Channel* channel;
  if (int32_t status = Check(given, rect, 8, &channel)) return status;
  if (!buffer) return kImageBadArgument;
  channel->ReadRect(*rect, static_cast<uint8_t*>(buffer), rowBytes, step);
  return 0;
}

int32_t WriteChannelRect(Channel* given, const Rect32* rect, const void* buffer, int32_t rowBytes, int32_t step) {
  Channel* channel;
  if (int32_t status = Check(given, rect, 8, &channel)) return status;
  if (!buffer) return kImageBadArgument;
  return Guarded([&] {
    channel->WriteRect(*rect, static_cast<const uint8_t*>(buffer), rowBytes, step);
    return 0;
  });
}

int32_t ReadReducedRect(const Channel* given, const Rect32* rect, void* buffer, int32_t rowBytes, int32_t step,
                        int32_t /*reserved*/, Fixed scale) {
  Channel* channel;
  if (int32_t status = Check(given, rect, 8, &channel)) return status;
  if (!buffer || scale < kFixedOne) return kImageBadArgument;
  const int64_t height = rect->bottom - rect->top, width = rect->right - rect->left;
  const int64_t outRows = (height * kFixedOne + scale - 1) / scale,
                outColumns = (width * kFixedOne + scale - 1) / scale;
  // Source span of output index i: [i x scale, (i + 1) x scale), cut at the edge.
  auto span = [&](int64_t i, int64_t limit, int64_t* from, int64_t* to) {
    *from = i * scale / kFixedOne;
    *to = std::min(limit, std::max(*from + 1, (i + 1) * scale / kFixedOne));
  };
  for (int64_t i = 0; i < outRows; ++i) {
    int64_t r0, r1;
    span(i, height, &r0, &r1);
    uint8_t* out = static_cast<uint8_t*>(buffer) + i * rowBytes;
    for (int64_t j = 0; j < outColumns; ++j, out += step) {
      int64_t c0, c1;
      span(j, width, &c0, &c1);
      uint64_t sum = 0;
      for (int64_t r = r0; r < r1; ++r)
        for (int64_t c = c0; c < c1; ++c) sum += channel->Get(int32_t(rect->top + r), int32_t(rect->left + c));
      const uint64_t n = uint64_t((r1 - r0) * (c1 - c0));
      *out = uint8_t((sum + n / 2) / n);
    }
  }
  return 0;
}

int32_t GetChannelArea(const Channel* given, const Rect32* rect, void* buffer, int32_t rowBytes, int32_t firstBit) {
  Channel* channel;
  if (int32_t status = Check(given, rect, 1, &channel)) return status;
  if (!buffer || firstBit < 0) return kImageBadArgument;
  for (int32_t r = rect->top; r < rect->bottom; ++r) {
    uint8_t* row = static_cast<uint8_t*>(buffer) + intptr_t(r - rect->top) * rowBytes;
    for (int32_t c = rect->left; c < rect->right; ++c) {
      const int32_t bit = firstBit + (c - rect->left);
      const uint8_t mask = uint8_t(0x80 >> (bit % 8));
      row[bit / 8] = channel->Get(r, c) ? uint8_t(row[bit / 8] | mask) : uint8_t(row[bit / 8] & ~mask);
    }
  }
  return 0;
}

// Packed rows into a 1-bit channel; byte k of a row lies at k x byteStep.
int32_t WritePacked(Channel* given, const Rect32* rect, const void* buffer, int32_t rowBytes, int32_t firstBit,
                    int32_t byteStep) {
  Channel* channel;
  if (int32_t status = Check(given, rect, 1, &channel)) return status;
  if (!buffer || firstBit < 0 || byteStep < 1) return kImageBadArgument;
  return Guarded([&] {
    for (int32_t r = rect->top; r < rect->bottom; ++r) {
      const uint8_t* row = static_cast<const uint8_t*>(buffer) + intptr_t(r - rect->top) * rowBytes;
      for (int32_t c = rect->left; c < rect->right; ++c) {
        const int32_t bit = firstBit + (c - rect->left);
        channel->Set(r, c, (row[intptr_t(bit / 8) * byteStep] >> (7 - bit % 8)) & 1);
      }
    }
    return 0;
  });
}

int32_t WriteBitmapRect(Channel* channel, const Rect32* rect, const void* buffer, int32_t rowBytes, int32_t firstBit) {
  return WritePacked(channel, rect, buffer, rowBytes, firstBit, 1);
}

int32_t WriteBits(Channel* channel, const Rect32* rect, const void* buffer, int32_t rowBytes, int32_t step) {
  return WritePacked(channel, rect, buffer, rowBytes, 0, step);
}

int32_t CopyRect(const Channel* givenSource, const Rect32* sourceRect, Channel* givenDestination,
                 const Rect32* destinationRect) {
  Channel *source, *destination;
  if (int32_t status = Check(givenSource, sourceRect, 0, &source)) return status;
  if (int32_t status = Check(givenDestination, destinationRect, source->depth(), &destination)) return status;
  if (sourceRect->bottom - sourceRect->top != destinationRect->bottom - destinationRect->top ||
      sourceRect->right - sourceRect->left != destinationRect->right - destinationRect->left)
    return kImageBadArgument;
  return Guarded([&] {
    const int32_t dy = destinationRect->top - sourceRect->top, dx = destinationRect->left - sourceRect->left;
    // One channel may be both; copy in the order that never reads a pixel already written.
    const bool backwards = source == destination && (dy > 0 || (dy == 0 && dx > 0));
    const int32_t height = sourceRect->bottom - sourceRect->top, width = sourceRect->right - sourceRect->left;
    for (int32_t i = 0; i < height; ++i) {
      const int32_t r = backwards ? sourceRect->bottom - 1 - i : sourceRect->top + i;
      for (int32_t j = 0; j < width; ++j) {
        const int32_t c = backwards ? sourceRect->right - 1 - j : sourceRect->left + j;
        destination->Set(r + dy, c + dx, source->Get(r, c));
      }
    }
    return 0;
  });
}

int32_t CopyArea(const Rect32* area, const Channel* source, Channel* destination) {
  return CopyRect(source, area, destination, area);
}

int32_t GetTileCount(const Channel* given) {
  const Channel* channel = Find(given);
  return channel ? channel->TileCount() : 0;
}

int32_t GetTileSize(const Channel* given, int32_t* width, int32_t* height) {
  if (!Find(given) || !width || !height) return kImageBadArgument;
  *width = *height = kTileSize;
  return 0;
}

int32_t FindTile(const Channel* given, const Rect32* rect) {
  const Channel* channel = Find(given);
  return channel && rect ? channel->TileAt(rect->top, rect->left) : 0;
}

int32_t GetTileRect(const Channel* given, int32_t tile, Rect32* rect) {
  const Channel* channel = Find(given);
  if (!channel || !channel->ValidTile(tile) || !rect) return kImageBadArgument;
  *rect = channel->TileRect(tile);
  return 0;
}

int32_t LockTile(Channel* given, int32_t tile, int32_t mode, TileData* out) {
  Channel* channel = Find(given);
  if (!channel || !channel->ValidTile(tile) || !out || mode < kTileRead || mode > kTileReadWrite)
    return kImageBadArgument;
  return Guarded([&] {
    *out = channel->Lock(tile, mode);
    return 0;
  });
}

int32_t UnlockTile(Channel* given, int32_t tile) {
  Channel* channel = Find(given);
  if (!channel || !channel->ValidTile(tile)) return kImageBadArgument;
  return channel->Unlock(tile) ? 0 : kImageBadArgument;
}

int32_t PrepareTile(const Channel* given, int32_t tile, int32_t /*flags*/) {
  const Channel* channel = Find(given);
  if (!channel || !channel->ValidTile(tile)) return kImageBadArgument;
  return channel->TileState(tile);
}

int32_t FillTile(Channel* given, int32_t tile, int32_t value) {
  Channel* channel = Find(given);
  if (!channel || !channel->ValidTile(tile) || value < -1 || value > 255) return kImageBadArgument;
  channel->FillTile(tile, value);
  return 0;
}

bool SameShape(const Channel& a, const Channel& b) {
  return a.rows() == b.rows() && a.columns() == b.columns() && a.depth() == b.depth();
}

int32_t CopyTile(const Channel* givenSource, Channel* givenDestination, int32_t tile, int32_t /*flags*/) {
  Channel* source = Find(givenSource);
  Channel* destination = Find(givenDestination);
  if (!source || !destination || !SameShape(*source, *destination) || !source->ValidTile(tile))
    return kImageBadArgument;
  if (source == destination) return 0;
  if (destination->Locked(tile)) return kImageTileLocked;
  return Guarded([&] {
    destination->CopyTileFrom(*source, tile);
    return 0;
  });
}

int32_t CommitChannel(Channel* givenBase, const Channel* givenEdit) {
  Channel* base = Find(givenBase);
  Channel* edit = Find(givenEdit);
  if (!base || !edit || !SameShape(*base, *edit)) return kImageBadArgument;
  if (base == edit) return 0;
  return Guarded([&] {
    for (int32_t t = 1; t <= edit->TileCount(); ++t) {
      if (edit->TileState(t) == kTileEmpty) continue;
      if (base->Locked(t)) return kImageTileLocked;
      base->CopyTileFrom(*edit, t);
    }
    return 0;
  });
}

int32_t TransferChannel(Channel* givenSource, Channel* givenDestination) {
  Channel* source = Find(givenSource);
  Channel* destination = Find(givenDestination);
  if (!source || !destination || !SameShape(*source, *destination)) return kImageBadArgument;
  if (source == destination) return 0;
  if (source->AnyLocked() || destination->AnyLocked()) return kImageTileLocked;
  destination->TakeTiles(*source);
  return 0;
}

}  // namespace

void FillChannelService(ChannelService& s) {
  s.NewChannel = NewChannel;
  s.DisposeChannel = DisposeChannel;
  s.GetChannelDepth = GetDepth;
  s.GetChannelHeight = GetRows;
  s.GetChannelDataSize = GetRows;
  s.GetChannelRowBytes = GetColumns;
  s.GetChannelWidth = GetColumns;
  s.FillChannel = FillChannel;
  s.FillChannelRect = FillChannelRect;
  s.ReadChannelRect = ReadChannelRect;
  s.WriteChannelRect = WriteChannelRect;
  s.ReadReducedRect = ReadReducedRect;
  s.GetChannelArea = GetChannelArea;
  s.WriteBitmapRect = WriteBitmapRect;
  s.WriteBits = WriteBits;
  s.CopyRect = CopyRect;
  s.CopyArea = CopyArea;
  s.GetTileCount = GetTileCount;
  s.GetTileSize = GetTileSize;
  s.FindTile = FindTile;
  s.GetTileRect = GetTileRect;
  s.LockTile = LockTile;
  s.UnlockTile = UnlockTile;
  s.PrepareTile = PrepareTile;
  s.FillTile = FillTile;
  s.CopyTile = CopyTile;
  s.CommitChannel = CommitChannel;
  s.TransferChannel = TransferChannel;
}

}  // namespace lm::host
