// Drawing of a laid-out curve text: the band behind each line when the
// object carries its own fill and pen, then every placed character in its
// style, turned to its angle about its centre on the path.
#pragma once

#include <cstdint>

#include "curve_text_record.h"
#include "sdk/geometry.h"

namespace lm::pathglyph {

enum DrawMode : int32_t {
  kDrawNewStylesBlue = 0x1,  // characters of a new style in pure blue
  kDrawNoSpellMark = 0x2,
  // Characters whose style names no paint the module can find (a record
  // drawn from its stored form) are filled in black.
  kDrawDefaultPaint = 0x4,
};

// The characters from `first` on; `object` is the object drawn (-1 none).
void DrawCurveTextChars(CurveTextRecord* record, ObjectRef object, int32_t first, int32_t penMode, bool saveState,
                        int32_t mode);
// One character; the style's paint and font are set when `styleChanged`.
void DrawCurveTextChar(CurveTextRecord* record, CurveTextChar& entry, bool styleChanged, ObjectRef object,
                       int32_t index, int32_t mode);
// The mark under a misspelled character: a red bar a point thick from
// `from` along `length`, in the port's present matrix.
void DrawSpellMark(FixedPoint from, Fixed length);
// The band behind each line of a record whose object has paint of its own.
void DrawTextBand(ObjectRef object, CurveTextRecord* record);

}  // namespace lm::pathglyph
