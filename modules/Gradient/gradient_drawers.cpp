// The drawers of gradient fills. The band drawing and the pixel renderer
// come with their own change; until then a fill draws nothing, which the
// host takes as a fill left out.
#include "gradient_drawers.h"

namespace lm::gradient {
namespace {

int32_t DrawNothing(const DrawerArguments&) { return 0; }

}  // namespace

GradientDrawers& Drawers() {
  static GradientDrawers drawers{&DrawNothing, &DrawNothing, &DrawNothing};
  return drawers;
}

}  // namespace lm::gradient
