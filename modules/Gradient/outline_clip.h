// Keeps what a gradient drawer paints inside the filled outline: the bands
// and the pixel map cover the area's box (or more), the object only its shape.
#pragma once

#include "sdk/draw_port.h"
#include "sdk/procs/drawing_types.h"

namespace lm::gradient {

class OutlineClip {
 public:
  OutlineClip(const DrawPortProcs* port, const DrawFillRecord* fill) {
    if (port == nullptr || fill == nullptr || fill->points == nullptr || fill->counts == nullptr || fill->subpaths <= 0)
      return;
    port_ = port;
    saved_ = port->SavePortState();
    port->DrawPolyPath(kPathClip, fill->points, fill->counts, fill->subpaths);
    port->ClipPortState();
  }
  ~OutlineClip() {
    if (port_ != nullptr) port_->RestorePortState(saved_);
  }
  OutlineClip(const OutlineClip&) = delete;
  OutlineClip& operator=(const OutlineClip&) = delete;

 private:
  const DrawPortProcs* port_ = nullptr;
  int32_t saved_ = 0;
};

}  // namespace lm::gradient
