// The scale of a style's characters, kept in its text style as two 16-bit
// fractions (the horizontal one in the low halves of the numerator and
// denominator words, the vertical one in the high halves), and the
// rescaling of a curve text whose frame is dragged to a new size.
#pragma once

#include "curve_text_record.h"
#include "sdk/geometry.h"
#include "sdk/matrix.h"

namespace lm::pathglyph {

struct CharScale {
  double h = 1.0, v = 1.0;
  bool IsOne() const { return h == 1.0 && v == 1.0; }
};

// A fraction with a zero part stands for 1: styles made before any rescale
// carry zeros.
CharScale CharScaleOf(const CurveTextStyleElement& element);
// Multiplies the element's scale by (h, v), stored again as fractions.
void MultiplyCharScale(CurveTextStyleElement& element, double h, double v);
// The port matrix that scales what is drawn about `origin`.
Matrix ScaleMatrixAbout(const FixedPoint& origin, CharScale scale);
// Every style in use and every character scaled from the frame `from` to
// `to`, and the text laid out again; false when the object is not a curve
// text or a frame is empty.
bool RescaleCurveText(ObjectRef object, const FixedRect& from, const FixedRect& to);

}  // namespace lm::pathglyph
