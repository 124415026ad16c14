// The drawers of gradient fills in use.
#include "gradient_drawers.h"

#include "gradient_bands.h"
#include "gradient_raster.h"

namespace lm::gradient {

GradientDrawers& Drawers() {
  static GradientDrawers drawers{&DrawGradientBands, &RenderBandsOffscreen, &RenderGradientPixels};
  return drawers;
}

}  // namespace lm::gradient
