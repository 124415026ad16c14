#include "show_host_flags.h"

#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "shell/module_globals.h"

namespace lm::presenter {

ShowHostFlags::ShowHostFlags() {
  playing_ = ModuleHostGlobals->showPlaying;
  ModuleHostGlobals->showPlaying = 1;
  if (HostContext* context = ModuleHostGlobals->hostContext) {
    views_ = context->viewsDrawing;
    context->viewsDrawing = 0;
  }
}

ShowHostFlags::~ShowHostFlags() {
  ModuleHostGlobals->showPlaying = playing_;
  if (HostContext* context = ModuleHostGlobals->hostContext) context->viewsDrawing = views_;
}

}  // namespace lm::presenter
