// The region of similar colour around a seed pixel, as an 8-bit mask over
// an image's channels: the connected region (a scan-line seed fill with an
// optional anti-aliased fringe) that the Bucket paints through, and every
// pixel of the image within the tolerance, tile by tile, that the magic
// wand selects with when it selects throughout the image.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::brushwork {

// The seed or the bounds lie outside what can be filled (also an image or
// bounds past 32767 rows or columns); nothing is changed.
inline constexpr int16_t kOutsideFillableArea = -10000;
// The mask value of the anti-aliased fringe.
inline constexpr uint8_t kFringeValue = 96;
// At most this many channels are compared.
inline constexpr int32_t kMaxRegionChannels = 24;

struct ToleranceRegionRequest {
  Rect32 bounds{};  // half-open; no pixel outside joins the region
  int32_t seedColumn = 0;
  int32_t seedRow = 0;
  int32_t count = 0;                   // channels in `channels`
  Channel* const* channels = nullptr;  // the transparency first when `hasTransparency`
  bool hasTransparency = false;
  bool transparencyEditable = false;
  Channel* mask = nullptr;  // 8-bit, the channels' size; cleared first
  int16_t tolerance = 0;    // per channel; the region compares the sum with tolerance x count
  bool antiAlias = false;
  Rect16* region = nullptr;  // out: the rows scanned and columns filled, half-open
  uint8_t fill = 255;        // the mask value of the region
  // When set, a pixel joins when each of its channels lies within its
  // entry's {min, max} instead of within the tolerance of the seed's.
  const uint8_t (*ranges)[2] = nullptr;
  // An area whose pixels and mask fit in this many bytes is held in memory
  // whole; a larger one is read in tile-high bands.
  int64_t wholeAreaBudget = int64_t(128) << 20;
};

// 0, kOutsideFillableArea, or the first error of the host's memory or
// channels (-108 when the segment stack cannot grow). A fully transparent
// seed whose transparency cannot be edited selects nothing and leaves the
// mask and the region as they were.
int16_t ToleranceRegionMask(const ToleranceRegionRequest& request);

// Every pixel whose channels each lie within `tolerance` of the seed's
// becomes 255 in the mask, every other 0; a bitmap image compares through an
// 8-bit copy of its first channel (a set bit 0, a clear one 255).
int16_t ToleranceRegionMaskWand(int32_t seedColumn, int32_t seedRow, int32_t count, Channel* const* channels,
                                Channel* mask, int16_t tolerance, const ImageDoc* image);

// A new 8-bit channel of the 1-bit channel's size: 0 for a set bit, 255 for
// a clear one; the caller disposes it.
int16_t ExpandBitChannelToByteChannel(const Channel* bits, Channel** out);

}  // namespace lm::brushwork
