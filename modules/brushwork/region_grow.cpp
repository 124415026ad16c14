// Design: grow reads the selection and keeps the grown area in memory as
// one byte a pixel; every seed not yet inside it starts a seed fill whose
// region is merged in, so each connected area is filled once. Similar mode
// decides uniform tiles from the host's tile value without reading pixels.
#include "region_grow.h"

#include <algorithm>
#include <vector>

#include "region_mask.h"
#include "sdk/services/channel_service.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

// The image's colour channels, in order.
std::vector<Channel*> ColourChannels(const SelectionTarget& target, const ImageRecord& record) {
  std::vector<Channel*> list;
  const int32_t count = std::min<int32_t>(record.colorChannels, target.session->GetChannelCount(target.image));
  for (int32_t c = 0; c < count; ++c) list.push_back(target.session->GetChannel(target.image, c));
  return list;
}

int32_t GrowFromSeeds(const RegionGrowRequest& r, const ImageRecord& record, const std::vector<Channel*>& list,
                      const ColourRanges& ranges, Channel* result) {
  ChannelService& channels = *Services().channel;
  const int32_t rows = record.rows, columns = record.columns;
  const Rect32 whole{0, 0, rows, columns};
  std::vector<uint8_t> grown(size_t(rows) * size_t(columns), 0), seeds(grown.size(), 0);
  if (record.selectionMask == nullptr) return 0;
  if (int32_t status = channels.ReadChannelRect(record.selectionMask, &whole, seeds.data(), columns, 1); status != 0)
    return status;
  Channel* region = nullptr;
  if (int32_t status = channels.NewChannel(rows, columns, 8, &region); status != 0) return status;
  std::vector<uint8_t> band;
  int32_t status = 0;
  for (int32_t y = 0; y < rows && status == 0; ++y) {
    for (int32_t x = 0; x < columns && status == 0; ++x) {
      const size_t at = size_t(y) * size_t(columns) + size_t(x);
      if (seeds[at] <= r.threshold || grown[at] != 0) continue;
      Rect16 bounds{};
      ToleranceRegionRequest fill;
      fill.bounds = whole;
      fill.seedColumn = x;
      fill.seedRow = y;
      fill.count = int32_t(list.size());
      fill.channels = list.data();
      fill.mask = region;
      fill.region = &bounds;
      fill.ranges = ranges.entries;
      if ((status = ToleranceRegionMask(fill)) != 0) break;
      const Rect32 area{bounds.top, 0, bounds.bottom, columns};
      if (area.top >= area.bottom) continue;
      band.assign(size_t(area.bottom - area.top) * size_t(columns), 0);
      if ((status = channels.ReadChannelRect(region, &area, band.data(), columns, 1)) != 0) break;
      uint8_t* into = grown.data() + size_t(area.top) * size_t(columns);
      for (size_t i = 0; i < band.size(); ++i) into[i] |= band[i];
    }
  }
  channels.DisposeChannel(region);
  if (status != 0) return status;
  return channels.WriteChannelRect(result, &whole, grown.data(), columns, 1);
}

int32_t SelectSimilar(const std::vector<Channel*>& list, const ColourRanges& ranges, Channel* result) {
  ChannelService& channels = *Services().channel;
  std::vector<uint8_t> mask, pixels;
  for (int32_t t = 1; t <= channels.GetTileCount(result); ++t) {
    Rect32 rect{};
    if (int32_t status = channels.GetTileRect(result, t, &rect); status != 0) return status;
    const int32_t width = rect.right - rect.left;
    mask.assign(size_t(rect.bottom - rect.top) * size_t(width), 255);
    bool none = false, read = false;
    for (size_t c = 0; c < list.size() && !none; ++c) {
      const uint8_t low = ranges.entries[c][0], high = ranges.entries[c][1];
      const int32_t value = channels.PrepareTile(list[c], t, 1);
      // A tile without pixels reads as 0.
      const int32_t uniform = value == kTileEmpty ? 0 : value;
      if (uniform >= 0) {
        none = uniform < low || uniform > high;
        continue;
      }
      pixels.resize(mask.size());
      if (int32_t status = channels.ReadChannelRect(list[c], &rect, pixels.data(), width, 1); status != 0)
        return status;
      for (size_t i = 0; i < mask.size(); ++i) {
        if (pixels[i] < low || pixels[i] > high) mask[i] = 0;
      }
      read = true;
    }
    if (none) continue;  // the result is 0 already
    if (!read) {
      if (int32_t status = channels.FillTile(result, t, 255); status != 0) return status;
      continue;
    }
    if (int32_t status = channels.WriteChannelRect(result, &rect, mask.data(), width, 1); status != 0) return status;
  }
  return 0;
}

}  // namespace

void InitColourRanges(ColourRanges& ranges) {
  ranges.count = 0;
  for (auto& entry : ranges.entries) {
    entry[0] = 255;
    entry[1] = 0;
  }
}

void WidenColourRanges(ColourRanges& ranges, int16_t tolerance) {
  for (auto& entry : ranges.entries) {
    entry[0] = uint8_t(std::max(0, entry[0] - tolerance));
    entry[1] = uint8_t(std::min(255, entry[1] + tolerance));
  }
}

int32_t SampleSelectionRanges(const SelectionTarget& target, uint8_t threshold, ColourRanges& out) {
  InitColourRanges(out);
  const ImageRecord& record = *Host().GetImageRecord(target.image);
  const std::vector<Channel*> list = ColourChannels(target, record);
  if (list.empty() || list.size() > size_t(kMaxColourRanges) || record.selectionMask == nullptr)
    return kImageBadArgument;
  out.count = int32_t(list.size());
  ChannelService& channels = *Services().channel;
  std::vector<uint8_t> mask, pixels;
  for (int32_t t = 1; t <= channels.GetTileCount(record.selectionMask); ++t) {
    if (channels.PrepareTile(record.selectionMask, t, 1) == kTileEmpty) continue;
    Rect32 rect{};
    if (int32_t status = channels.GetTileRect(record.selectionMask, t, &rect); status != 0) return status;
    const int32_t width = rect.right - rect.left;
    mask.resize(size_t(rect.bottom - rect.top) * size_t(width));
    if (int32_t status = channels.ReadChannelRect(record.selectionMask, &rect, mask.data(), width, 1); status != 0)
      return status;
    if (std::none_of(mask.begin(), mask.end(), [&](uint8_t v) { return v > threshold; })) continue;
    pixels.resize(mask.size());
    for (size_t c = 0; c < list.size(); ++c) {
      if (int32_t status = channels.ReadChannelRect(list[c], &rect, pixels.data(), width, 1); status != 0)
        return status;
      uint8_t& low = out.entries[c][0];
      uint8_t& high = out.entries[c][1];
      for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] <= threshold) continue;
        low = std::min(low, pixels[i]);
        high = std::max(high, pixels[i]);
      }
    }
  }
  return 0;
}

int32_t GrowOrSelectSimilar(const RegionGrowRequest& r, PaintUndoItem** item) {
  *item = nullptr;
  const ImageRecord& record = *Host().GetImageRecord(r.target.image);
  const std::vector<Channel*> list = ColourChannels(r.target, record);
  if (list.empty() || list.size() > size_t(kMaxColourRanges) || list.size() > size_t(kMaxRegionChannels))
    return kImageBadArgument;
  if (Services().channel->GetChannelDepth(list[0]) != 8) return -1;
  ColourRanges ranges = r.ranges;
  WidenColourRanges(ranges, r.tolerance);
  return BuildMaskSelection(
      r.target, kSelectionReplace, {0, 0, record.rows, record.columns},
      [&](Channel* result) {
        return r.similar ? SelectSimilar(list, ranges, result) : GrowFromSeeds(r, record, list, ranges, result);
      },
      "Grow", item);
}

}  // namespace lm::brushwork
