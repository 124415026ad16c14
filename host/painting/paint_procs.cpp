// The HostProcs of paint editing: the session's image and the paint entries
// modules register for it.
#include "host/host.h"
#include "host/painting.h"
#include "host/text.h"
#include "host/tools.h"
#include "host/ui.h"

namespace lm::host {
namespace {

ImageDoc* IsPaintEditMode() { return CurrentHost().painting().current(); }

// A text being typed into or a module's edit hook waiting for the pointer.
int32_t IsInEditSession() {
  Host& host = CurrentHost();
  return host.text().editObject() != kNoObject || host.ui().IsHookActive() ? 1 : 0;
}

PaintPlugIn* NewPaintToolPlugIn(int16_t toolId, int16_t, int32_t piplId, int32_t) {
  return CurrentHost().painting().Register(toolId, piplId);
}

PaintPlugIn* FindFillPlugIn(int32_t id) { return CurrentHost().painting().FindById(id); }

// A paint tool may make clear pixels opaque wherever the image keeps its
// transparency in a channel of its own.
uint8_t IsTransparencyEditable(const ImageDoc* image) {
  const ImageRecord* record = image != nullptr ? CurrentHost().procs().GetImageRecord(image) : nullptr;
  return record != nullptr && (image->imageFlags & kImageHasTransparency) != 0 ? 1 : 0;
}

// The view's pointer: the paint session's while an image is edited.
decltype(HostProcs::GetMouseWindowPoint) gViewPointer = nullptr;
void GetMouseWindowPoint(WindowPoint* window) {
  if (window == nullptr) return;
  if (const std::optional<Point16> at = CurrentHost().painting().PointerWindowPoint()) {
    *window = *at;
  } else if (gViewPointer != nullptr) {
    gViewPointer(window);
  }
}

}  // namespace

void InstallPaintEditProcs(HostProcs& procs) {
  if (procs.GetMouseWindowPoint != &GetMouseWindowPoint) gViewPointer = procs.GetMouseWindowPoint;
  procs.GetMouseWindowPoint = &GetMouseWindowPoint;
  procs.IsPaintEditMode = &IsPaintEditMode;
  procs.IsInEditSession = &IsInEditSession;
  procs.NewPaintToolPlugIn = &NewPaintToolPlugIn;
  procs.FindFillPlugIn = &FindFillPlugIn;
  procs.IsTransparencyEditable = &IsTransparencyEditable;
}

}  // namespace lm::host
