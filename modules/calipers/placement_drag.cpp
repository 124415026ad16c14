#include "placement_drag.h"

#include "click_state.h"
#include "dim_settings.h"
#include "effectkit/host_routines.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "trackkit/tracking_hook.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr int16_t kDragPenXor = 10;

}  // namespace

PlacementEnd RunPlacementDrag(ObjectRef object, const FixedPoint& start, DimensionRecord& record, PlacementPass& pass) {
  const int16_t savedMode = trackkit::SetDrawMode(kDragPenXor);
  trackkit::PenModeProc kept = trackkit::HookDrawProc();
  FixedPoint point = start, previous = start;
  bool first = true, firstAxis = false, alt = false;
  int16_t ended = 1;
  while (true) {
    const bool axisNow = Host().IsShiftKeyDown() != 0, altNow = Host().IsAltKeyDown() != 0;
    if (first || pass.Moved(point, previous) || axisNow != firstAxis || altNow != alt) {
      if (!first) effectkit::RedrawObject(object);  // takes the last feedback away
      pass.Layout(point, axisNow, altNow, first);
      trackkit::RestoreDrawProc(kept);
      kept = trackkit::HookDrawProc();
      const FixedRect placed = pass.Store(record);
      ShowPlacedDimension(object, record, placed, first);
      previous = point;
      firstAxis = axisNow, alt = altNow;
      first = false;
    }
    ended = WaitForFinishingClick();
    if (ended != 1) break;
    // The drag ends where the button is let go.
    if (Host().IsMouseButtonDown() == 0) {
      Host().GetMousePosition(&point, 0);
      if (!pass.Moved(point, previous)) break;
      continue;
    }
    Host().GetMousePosition(&point, 0);
  }
  trackkit::RestoreDrawProc(kept);
  trackkit::SetDrawMode(savedMode);
  effectkit::RedrawObject(object);
  return {point, firstAxis, alt, ended == 2};
}

void KeepLabelCentred(int16_t tool) {
  Working().workingFormat.centerText = 1;
  if (DimToolData* data = GetDimToolData()) StoreToolFormat(*data, tool, Working().workingFormat);
}

}  // namespace lm::calipers
