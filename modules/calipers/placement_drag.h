// The placement drag the linear and radial tools share: from the press, one
// pass whenever the pointer moves or the first-axis (Shift) or Alt key
// changes, each pass taking the last feedback away, laying the dimension out
// again and showing it; the drag ends where the button is let go or on
// another press.
#pragma once

#include "sdk/dimension_records.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

// What a tool does on a pass of the drag.
class PlacementPass {
 public:
  virtual ~PlacementPass() = default;
  // Lays the dimension out for the pointer and the keys held.
  virtual void Layout(const FixedPoint& pointer, bool firstAxis, bool alt, bool first) = 0;
  // The laid-out dimension's frame, with its record written for that frame.
  virtual FixedRect Store(DimensionRecord& record) = 0;
  // Whether the pointer moved far enough from `before` to call for a pass.
  virtual bool Moved(const FixedPoint& now, const FixedPoint& before) const = 0;
};

struct PlacementEnd {
  FixedPoint pointer;  // the pointer when the drag ended
  bool firstAxis;      // the keys at the last pass
  bool alt;
  bool doubleClick;
};

// The drag on `object` from `start`; `record` is what the last pass stored.
PlacementEnd RunPlacementDrag(ObjectRef object, const FixedPoint& start, DimensionRecord& record, PlacementPass& pass);

// The first-axis key held at the end of a placement: the tool's labels are
// centred from now on.
void KeepLabelCentred(int16_t tool);

}  // namespace lm::calipers
