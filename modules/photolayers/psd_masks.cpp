// What lies over a layer's mask: the coverage of the base it is clipped to
// (the nearest unclipped layer or group below it: its transparency times
// its mask), the mask of the group it is in, and the mask's density.
#include <algorithm>
#include <new>
#include <vector>

#include "psd_layers.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

// One grey plane of `rows` x `cols`, read whole.
int16_t ReadPlane(Channel* channel, int32_t rows, int32_t cols, std::vector<uint8_t>& out) {
  out.assign(size_t(rows) * size_t(cols), 0);
  const Rect32 all{0, 0, rows, cols};
  return int16_t(Services().channel->ReadChannelRect(channel, &all, out.data(), cols, 1));
}

// Where a base covers the canvas: 0 clear to 255 covered, over `rect`.
struct Coverage {
  Rect32 rect{};
  std::vector<uint8_t> cover;
  uint8_t At(int32_t y, int32_t x) const {
    if (y < rect.top || y >= rect.bottom || x < rect.left || x >= rect.right) return 0;
    return cover[size_t(y - rect.top) * size_t(rect.right - rect.left) + size_t(x - rect.left)];
  }
};

// A layer's coverage: its transparency times its mask.
int16_t LayerCoverage(const PsdLayerRecord& layer, Coverage& out) {
  const ImageDoc& image = *layer.image;
  const int32_t rows = image.height, cols = image.width;
  out.rect = {layer.top, layer.left, layer.top + rows, layer.left + cols};
  out.cover.assign(size_t(rows) * size_t(cols), 255);
  std::vector<uint8_t> plane;
  const int16_t colours = Host().GetModeChannelCount(image.mode);
  if ((image.imageFlags & kImageHasTransparency) != 0 && image.channelCount > colours) {
    if (int16_t e = ReadPlane(image.channels[colours].channel, rows, cols, plane)) return e;
    out.cover = plane;
  }
  if (layer.hasMask != 0 && layer.mask != nullptr) {
    if (int16_t e = ReadPlane(layer.mask->channels[0].channel, rows, cols, plane)) return e;
    for (size_t i = 0; i < out.cover.size(); ++i) out.cover[i] = uint8_t((out.cover[i] * plane[i] + 127) / 255);
  }
  return 0;
}

bool Shown(const PsdLayerRecord& r) { return r.skip == 0 && r.image != nullptr && r.visible != 0; }

// A group's coverage: its shown members laid over one another.
int16_t GroupCoverage(const PsdLayerSet& layers, size_t group, Coverage& out) {
  const auto& records = layers.records;
  const size_t first = size_t(records[group].groupFirst);
  bool any = false;
  for (size_t m = first + 1; m < group; ++m) {
    if (!Shown(records[m])) continue;
    const PsdLayerRecord& r = records[m];
    out.rect = any ? Rect32{std::min(out.rect.top, r.top), std::min(out.rect.left, r.left),
                            std::max(out.rect.bottom, r.bottom), std::max(out.rect.right, r.right)}
                   : Rect32{r.top, r.left, r.bottom, r.right};
    any = true;
  }
  const int32_t cols = out.rect.right - out.rect.left;
  out.cover.assign(any ? size_t(out.rect.bottom - out.rect.top) * size_t(cols) : 0, 0);
  for (size_t m = first + 1; any && m < group; ++m) {
    if (!Shown(records[m])) continue;
    Coverage member;
    if (int16_t e = LayerCoverage(records[m], member)) return e;
    for (int32_t y = member.rect.top; y < member.rect.bottom; ++y)
      for (int32_t x = member.rect.left; x < member.rect.right; ++x) {
        uint8_t& c = out.cover[size_t(y - out.rect.top) * size_t(cols) + size_t(x - out.rect.left)];
        const uint32_t a = member.At(y, x);
        c = uint8_t(c + (a * (255u - c) + 127) / 255);
      }
  }
  return 0;
}

int16_t NewFullMask(int32_t rows, int32_t cols, ImageDoc** out) {
  ImageDocService& images = *Services().imageDoc;
  if (int32_t e = images.NewImageDoc(kModeGray, rows, cols, out)) return int16_t(e);
  Channel* channel = nullptr;
  int32_t status = images.GetImageChannel(*out, 0, &channel);
  if (status == 0) status = Services().channel->FillChannel(channel, 255);
  if (status != 0) {
    images.DisposeImageDoc(*out);
    *out = nullptr;
  }
  return int16_t(status);
}

// Multiplies the base's coverage, placed on the canvas, into `layer`'s mask.
int16_t ClipToBase(PsdLayerRecord& layer, const Coverage& base) {
  const int32_t rows = layer.image->height, cols = layer.image->width;
  if (layer.mask == nullptr) {
    if (int16_t e = NewFullMask(rows, cols, &layer.mask)) return e;
    layer.hasMask = 1;
    layer.maskTop = layer.top, layer.maskLeft = layer.left;
    layer.maskBottom = layer.bottom, layer.maskRight = layer.right;
  }
  std::vector<uint8_t> mask;
  Channel* channel = layer.mask->channels[0].channel;
  if (int16_t e = ReadPlane(channel, rows, cols, mask)) return e;
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < cols; ++x) {
      uint8_t& m = mask[size_t(y) * size_t(cols) + size_t(x)];
      m = uint8_t((m * uint32_t(base.At(layer.top + y, layer.left + x)) + 127) / 255);
    }
  const Rect32 all{0, 0, rows, cols};
  return int16_t(Services().channel->WriteChannelRect(channel, &all, mask.data(), cols, 1));
}

}  // namespace

// A mask at `density`: what it hides shows through by the rest.
int16_t ThinMask(ImageDoc& mask, uint8_t density) {
  const Rect32 all{0, 0, mask.height, mask.width};
  std::vector<uint8_t> plane(size_t(mask.width) * size_t(mask.height));
  Channel* channel = mask.channels[0].channel;
  if (int32_t e = Services().channel->ReadChannelRect(channel, &all, plane.data(), mask.width, 1)) return int16_t(e);
  for (uint8_t& m : plane) m = uint8_t(255 - ((255 - m) * density + 127) / 255);
  return int16_t(Services().channel->WriteChannelRect(channel, &all, plane.data(), mask.width, 1));
}

// A member's mask times its group's mask (placed on the canvas, the
// group's default colour outside it); a member without one gets one.
int16_t TakeGroupMask(PsdLayerRecord& member, const PsdLayerRecord& group) {
  const int32_t rows = member.image->height, cols = member.image->width;
  ChannelService& channels = *Services().channel;
  if (member.mask == nullptr) {
    if (int16_t e = NewFullMask(rows, cols, &member.mask)) return e;
    member.hasMask = 1;
    member.maskTop = member.top, member.maskLeft = member.left;
    member.maskBottom = member.bottom, member.maskRight = member.right;
  }
  const int32_t groupRows = group.maskBottom - group.maskTop, groupCols = group.maskRight - group.maskLeft;
  std::vector<uint8_t> mine(size_t(rows) * size_t(cols)), theirs(size_t(groupRows) * size_t(groupCols));
  const Rect32 all{0, 0, rows, cols}, whole{0, 0, groupRows, groupCols};
  Channel* channel = member.mask->channels[0].channel;
  if (int32_t e = channels.ReadChannelRect(channel, &all, mine.data(), cols, 1)) return int16_t(e);
  if (int32_t e = channels.ReadChannelRect(group.mask->channels[0].channel, &whole, theirs.data(), groupCols, 1))
    return int16_t(e);
  for (int32_t y = 0; y < rows; ++y) {
    const int32_t gy = member.top + y - group.maskTop;
    for (int32_t x = 0; x < cols; ++x) {
      const int32_t gx = member.left + x - group.maskLeft;
      const bool inside = gy >= 0 && gy < groupRows && gx >= 0 && gx < groupCols;
      const uint32_t g = inside ? theirs[size_t(gy) * size_t(groupCols) + size_t(gx)] : group.maskDefaultColor;
      uint8_t& m = mine[size_t(y) * size_t(cols) + size_t(x)];
      m = uint8_t((m * g + 127) / 255);
    }
  }
  return int16_t(channels.WriteChannelRect(channel, &all, mine.data(), cols, 1));
}

int16_t ClipLayersToTheirBase(PsdLayerSet& layers) {
  auto& records = layers.records;
  const size_t none = records.size();
  // The base in force at each record, as the records are walked up: an
  // unclipped layer or group becomes the base; a group's divider opens a
  // run of its own, and the group's record takes back the base below it.
  std::vector<size_t> baseAt(records.size(), none);
  size_t base = none;
  std::vector<size_t> outer;
  for (size_t i = 0; i < records.size(); ++i) {
    const PsdLayerRecord& record = records[i];
    if (record.divider != 0) {
      outer.push_back(base);
      base = none;
      continue;
    }
    if (record.groupFirst >= 0 && !outer.empty()) {
      base = outer.back();
      outer.pop_back();
    }
    baseAt[i] = base;
    if (record.clipped == 0) base = i;
  }
  Coverage cover;
  size_t covered = none;
  try {
    for (size_t i = 0; i < records.size(); ++i) {
      PsdLayerRecord& record = records[i];
      const size_t under = baseAt[i];
      if (record.clipped == 0 || under == none) continue;
      const PsdLayerRecord& below = records[under];
      const bool group = below.groupFirst >= 0;
      // A clipped group is clipped as a whole: each of its members.
      const size_t first = record.groupFirst >= 0 ? size_t(record.groupFirst) + 1 : i;
      const size_t last = record.groupFirst >= 0 ? i : i + 1;
      for (size_t m = first; m < last; ++m) {
        PsdLayerRecord& clipped = records[m];
        if (below.visible == 0 || (!group && (below.skip != 0 || below.image == nullptr))) {
          // Nothing of the base shows, so nothing of what it clips does.
          clipped.visible = 0;
          continue;
        }
        if (clipped.skip != 0 || clipped.image == nullptr) continue;
        if (covered != under) {
          const int16_t e = group ? GroupCoverage(layers, under, cover) : LayerCoverage(below, cover);
          if (e != 0) return e;
          covered = under;
        }
        if (int16_t e = ClipToBase(clipped, cover)) return e;
      }
    }
  } catch (const std::bad_alloc&) {
    return -108;
  }
  return 0;
}

}  // namespace lm::photolayers
