// The Rubber Stamp's paint entry and its clone source. A clone stroke's
// dabs raise the stroke coverage; the pending area is then rewritten from
// the pixels at the stroke's offset through that coverage, in the stroke's
// blend mode. The Impressionist style paints the colour under the pointer
// straight into the image instead.
#pragma once

#include <cstdint>

#include "retouch_strokes.h"
#include "sdk/image_records.h"
#include "sdk/services/paint_session.h"

namespace lm::brushwork {

inline constexpr int16_t kNoCrossHair = 7680;
inline constexpr int16_t kStampAligned = 1, kStampNonAligned = 2, kStampImpressionist = 3;

struct StampStroke : RetouchStroke {
  int16_t style = kStampAligned;
  int16_t offsetV = 0, offsetH = 0;  // source pixel minus destination pixel
  double startSeconds = 0;           // whole seconds at stroke begin
  uint8_t* tileBuffer = nullptr;     // one 128 x 128 tile of source pixels
  // Where the cross-hair over the source is drawn; none without a session.
  PESessionSuite* session = nullptr;
  const ImageDoc* image = nullptr;
  Point16 crossHair{kNoCrossHair, kNoCrossHair};
};

// Where the last Alt-click set the source, for as long as the module is loaded.
struct CloneSource {
  int16_t v = 0, h = 0;
  bool fresh = false;  // an aligned stroke has yet to take the offset
  int16_t alignedV = 0, alignedH = 0;
  const ImageDoc* image = nullptr;  // none before the first Alt-click
  int32_t rows = 0, columns = 0;    // the image's size at the click
};
CloneSource& StampCloneSource();
// The source, forgotten first when its image was closed or changed size
// since the click; null when there is none.
const CloneSource* LiveCloneSource();

// `data` points to a word holding the stroke's address.
void StampEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

}  // namespace lm::brushwork
