// A record has one pair of colours and two pattern numbers, for its pen and
// its fill: the inks an object is drawn with are mapped onto them here, the
// same way for objects saved from their geometry and for what the drawing
// hooks record.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

// What one ink looks like to a record.
struct InkLook {
  enum Kind : uint8_t {
    kNone,   // nothing painted
    kOther,  // a kind of ink a pattern cannot hold (gradients, hatches, ...)
    kPlain,  // one colour: `fore`
    kMixed,  // pattern `pattern` of the stored table in `fore` on `back`
  };
  Kind kind = kNone;
  RGBColor16 fore{}, back{};
  uint8_t pattern = 0;
  int16_t mode = 8;
};

// The look of a host ink. A pattern the stored table does not hold reads as
// the mean of its two colours.
InkLook LookOfInk(InkRef ink);
InkLook PlainLook(const RGBColor16& color);

// Sets the record's pattern numbers, colours and mode. When the pen and the
// fill need different colour pairs, the fill keeps its pair: a pen of
// another colour is drawn in the pair's foreground.
void ApplyInkLooks(const InkLook& pen, const InkLook& fill, ObjectRecord& record);

}  // namespace lm::legacydoc
