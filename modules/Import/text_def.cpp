#include "text_def.h"

namespace lm::import {

void ApplyObjectPlacement(CTextDef& text, const DPoint& offset) {
  obj::CTextObj& object = text.textObject;
  if (object.object == -1) return;
  FixedPoint shift{};
  offset.ToFixed(shift);
  object.Offset(shift.v, shift.h);
  object.SetTransform(FixedPoint{0, 0}, FixedPoint{0, 0}, text.orientation.directionSine,
                      text.orientation.directionCosine, ScaleRatioAbove(text.orientation), 0.0,
                      text.forceRotation != 0);
  FixedPoint anchor{};
  text.anchor.ToFixed(anchor);
  object.Offset(anchor.v, anchor.h);
}

}  // namespace lm::import
