// The Bucket's fill: the region of similar colour around the clicked pixel
// (limited to the selection), composited into every active channel of the
// edited image in the chosen blend mode at the chosen opacity, inside one
// change of the host. The channels are edited in copies of their tiles and
// put into the image only when the whole fill has succeeded.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm {
struct PESessionSuite;
struct PaintChangeProcs;
}  // namespace lm

namespace lm::brushwork {

struct BucketFillRequest {
  PESessionSuite* session = nullptr;
  PaintChangeProcs* changeProcs = nullptr;
  ImageDoc* image = nullptr;
  int16_t clickRow = 0;
  int16_t clickColumn = 0;
  uint32_t antiAlias = 0;
  uint16_t tolerance = 0;
  uint32_t dissolveSeed = 0;
  uint16_t opacity = 255;
  int16_t blendMode = 1;
};

// The change record's data: what the fill changed.
inline constexpr int32_t kBucketRecordChannels = 32;
struct BucketChangeData {
  uint32_t reserved;
  ImageDoc* image;
  Rect16 region;  // the pixels the region can have touched
  uint16_t count;
  uint32_t floating;
  uint32_t zero;
  Channel* channels[kBucketRecordChannels];  // the image's channels filled
  int16_t channelNumbers[kBucketRecordChannels];
};

// 0, kOutsideFillableArea (a click outside the image or the selection:
// nothing changed, the record disposed), or an error (the edits dropped).
// On success *record is the change record, filled.
int16_t BucketFill(const BucketFillRequest& request, void** record);

}  // namespace lm::brushwork
