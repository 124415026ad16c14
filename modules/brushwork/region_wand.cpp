// The region throughout the image: tile by tile, a tile whose channels each
// hold one value is settled without reading a pixel; only mixed tiles are
// read, channel by channel, in place in the locked tiles.
#include <algorithm>

#include "pixelkit/mask_bits.h"
#include "region_mask.h"
#include "sdk/host_procs.h"
#include "sdk/services/channel_service.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

const ChannelService& WandChannels() { return *Services().channel; }

// The value every pixel of the tile holds (an empty tile reads 0), or -1.
int32_t UniformValue(const Channel* channel, int32_t tile) {
  const int32_t answer = WandChannels().PrepareTile(channel, tile, 1);
  if (answer == kTileEmpty) return 0;
  return answer >= 0 && answer <= 255 ? answer : -1;
}

// Mask bytes become 0 where the channel's value lies outside lo..hi.
void ClearMaskOutsideRange(int32_t rows, int32_t columns, const TileData& channel, const TileData& mask, int32_t lo,
                           int32_t hi) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* value = channel.data + int64_t(y) * channel.rowBytes;
    uint8_t* out = mask.data + int64_t(y) * mask.rowBytes;
    for (int32_t x = 0; x < columns; ++x) {
      if (value[x] < lo || value[x] > hi) out[x] = 0;
    }
  }
}

struct WandTile {
  Channel* const* list;
  int32_t count;
  Channel* mask;
  int32_t tolerance;
  const uint8_t* reference;
};

// A mixed tile: the mask tile locked, each channel's tile read in place.
int16_t ReadMixedTile(const WandTile& w, int32_t tile) {
  const ChannelService& channels = WandChannels();
  TileData maskData{};
  if (const int32_t status = channels.LockTile(w.mask, tile, kTileReadWrite, &maskData); status != 0)
    return int16_t(status);
  Rect32 rect{};
  channels.GetTileRect(w.mask, tile, &rect);
  int32_t status = 0;
  for (int32_t c = 0; status == 0 && c < w.count; ++c) {
    const int32_t lo = std::max(w.reference[c] - w.tolerance, 0), hi = std::min(w.reference[c] + w.tolerance, 255);
    TileData data{};
    status = channels.LockTile(w.list[c], tile, kTileRead, &data);
    if (status != 0) break;
    ClearMaskOutsideRange(rect.bottom - rect.top, rect.right - rect.left, data, maskData, lo, hi);
    channels.UnlockTile(w.list[c], tile);
  }
  channels.UnlockTile(w.mask, tile);
  return int16_t(status);
}

int16_t SettleTile(const WandTile& w, int32_t tile) {
  const ChannelService& channels = WandChannels();
  if (const int32_t status = channels.FillTile(w.mask, tile, 255); status != 0) return int16_t(status);
  bool mixed = false;
  for (int32_t c = 0; c < w.count; ++c) {
    const int32_t value = UniformValue(w.list[c], tile);
    if (value < 0) {
      mixed = true;
    } else if (value < w.reference[c] - w.tolerance || value > w.reference[c] + w.tolerance) {
      return int16_t(channels.FillTile(w.mask, tile, 0));
    }
  }
  return mixed ? ReadMixedTile(w, tile) : 0;
}

}  // namespace

int16_t ToleranceRegionMaskWand(int32_t seedColumn, int32_t seedRow, int32_t count, Channel* const* channels,
                                Channel* mask, int16_t tolerance, const ImageDoc* image) {
  const ChannelService& service = WandChannels();
  if (channels == nullptr || mask == nullptr || count < 1 || count > kMaxRegionChannels)
    return int16_t(kImageBadArgument);
  const int32_t rows = service.GetChannelDataSize(mask), columns = service.GetChannelRowBytes(mask);
  if (seedRow < 0 || seedColumn < 0 || seedRow >= rows || seedColumn >= columns) return kOutsideFillableArea;
  Channel* list[kMaxRegionChannels];
  std::copy_n(channels, count, list);
  Channel* bytes = nullptr;
  const ImageRecord* record = image != nullptr ? Host().GetImageRecord(image) : nullptr;
  if (record != nullptr && record->mode == kModeBitmap) {
    if (const int16_t error = ExpandBitChannelToByteChannel(channels[0], &bytes); error != 0) return error;
    list[0] = bytes;
    count = 1;
  }
  uint8_t reference[kMaxRegionChannels]{};
  MemBlock scratch = nullptr;
  int32_t status = Host().NewMemBlock(&scratch, 1);
  const Rect32 seed{seedRow, seedColumn, seedRow + 1, seedColumn + 1};
  for (int32_t c = 0; status == 0 && c < count; ++c) {
    status = service.ReadChannelRect(list[c], &seed, scratch, 1, 1);
    reference[c] = *static_cast<uint8_t*>(scratch);
  }
  const WandTile wand{list, count, mask, tolerance, reference};
  for (int32_t tile = 1; status == 0 && tile <= service.GetTileCount(mask); ++tile) status = SettleTile(wand, tile);
  if (scratch != nullptr) Host().FreeMemBlock(scratch);
  if (bytes != nullptr) service.DisposeChannel(bytes);
  return int16_t(status);
}

int16_t ExpandBitChannelToByteChannel(const Channel* bits, Channel** out) {
  const ChannelService& channels = WandChannels();
  Channel* made = nullptr;
  int32_t status = channels.NewChannel(channels.GetChannelDataSize(bits), channels.GetChannelRowBytes(bits), 8, &made);
  if (status != 0) return int16_t(status);
  for (int32_t t = 1; status == 0 && t <= channels.GetTileCount(made); ++t) {
    Rect32 r{}, s{};
    channels.GetTileRect(made, t, &r);
    const int32_t source = channels.FindTile(bits, &r);
    channels.GetTileRect(bits, source, &s);
    TileData from{}, to{};
    status = channels.LockTile(const_cast<Channel*>(bits), source, kTileRead, &from);
    if (status != 0) break;
    status = channels.LockTile(made, t, kTileWrite, &to);
    if (status == 0) {
      pixelkit::ExpandMaskBitsToBytes(r.bottom - r.top, r.right - r.left,
                                      from.data + int64_t(r.top - s.top) * from.rowBytes + (r.left - s.left) / 8,
                                      from.rowBytes, to.data, to.rowBytes, r.left);
      channels.UnlockTile(made, t);
    }
    channels.UnlockTile(const_cast<Channel*>(bits), source);
  }
  if (status != 0) {
    channels.DisposeChannel(made);
    return int16_t(status);
  }
  *out = made;
  return 0;
}

}  // namespace lm::brushwork
