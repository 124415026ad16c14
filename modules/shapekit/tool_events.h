// What the palette tools of the module share: the name a tool gives the
// host, the step the tracking loops redraw at, the layer check of a press
// and the alert of a failure.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/records.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "shapekit_ids.h"
#include "shell/module_globals.h"

namespace lm::shapekit {

// TM_TOOL_GET_NAME: only a name shorter than the buffer is copied.
inline void GiveToolName(const std::string& name, ToolNameRecord& record) {
  if (record.buffer == nullptr || int32_t(name.size()) >= record.size) return;
  std::memcpy(record.buffer, name.c_str(), name.size() + 1);
  record.given = 1;
}

// The pointer moved 1/32 unit or more in either coordinate.
inline bool MovedATrackingStep(const FixedPoint& a, const FixedPoint& b) {
  return std::abs(a.v - b.v) >= kTrackingStep || std::abs(a.h - b.h) >= kTrackingStep;
}

// A press on a layer that takes no objects only beeps.
inline bool LayerTakesObjects() {
  PageService& pages = *Services().page;
  if (pages.IsLayerEditable(pages.GetCurrentLayer()) != 0) return true;
  Host().MessageBeep(0);
  return false;
}

// A made object takes the current pen and fill, as drawn objects do; with
// no current pen, a black one, so that what the user drew shows.
inline void GiveCurrentPaint(ObjectRef object) {
  if (const InkRef pen = Host().LockCurrentPen(); pen != 0) {
    Host().SetObjectPenInk(object, pen);
  } else {
    ColorRecord black{};
    black.model = FourCC("rgb ");
    black.tint = 65535;
    Host().SetObjectPenInkData(object, kInkSolid, &black, sizeof black, "Black");
  }
  if (const InkRef fill = Host().LockCurrentFill(); fill != 0) Host().SetObjectFillInk(object, fill);
}

// A made object goes on top of the current layer, selected alone.
inline int32_t PlaceMadeObject(ObjectRef object) {
  GiveCurrentPaint(object);
  const ObjectPosition top{0, 0, 0};
  if (Services().page->PlaceObjectAt(&top, object) != 0) return -1;
  Host().SelectOnly(object);
  return 0;
}

// A tool's failure to make its object, but for a press that never dragged.
inline void ShowCreateFailure(int32_t status) {
  if (status == 0 || status == kNoDrag) return;
  Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrCreateObject), ToolString(""));
}

}  // namespace lm::shapekit
