// The HostProcs of paint editing: the session's image and the paint entries
// modules register for it.
#include "host/host.h"
#include "host/painting.h"
#include "host/tools.h"

namespace lm::host {
namespace {

ImageDoc* IsPaintEditMode() { return CurrentHost().painting().current(); }

PaintPlugIn* NewPaintToolPlugIn(int16_t toolId, int16_t, int32_t piplId, int32_t) {
  return CurrentHost().painting().Register(toolId, piplId);
}

PaintPlugIn* FindFillPlugIn(int32_t id) { return CurrentHost().painting().FindById(id); }

}  // namespace

void InstallPaintEditProcs(HostProcs& procs) {
  procs.IsPaintEditMode = &IsPaintEditMode;
  procs.NewPaintToolPlugIn = &NewPaintToolPlugIn;
  procs.FindFillPlugIn = &FindFillPlugIn;
}

}  // namespace lm::host
