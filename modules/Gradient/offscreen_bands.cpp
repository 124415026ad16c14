// Bands rendered off screen: the bands of the gradient drawn into a pixel
// buffer through a render session, and the buffer laid on the port as one
// pixel map, with an opacity plane drawn the same way from the opacity
// gradient when stops are transparent.
#include <vector>

#include "drawing_context.h"
#include "gradient_bands.h"
#include "gradient_raster.h"
#include "ink_data.h"
#include "outline_clip.h"
#include "sdk/sdk.h"
#include "sdk/services/render_service.h"
#include "shell/module_globals.h"
#include "view_mapping.h"

namespace lm::gradient {
namespace {

// Draws the bands of `arguments` into `pixels` (height rows of width x
// channels bytes) over the pixel rectangle `view`. 0 or an error.
int32_t DrawBandsInto(const DrawerArguments& arguments, const PixelRect& view, int16_t mode, int32_t channels,
                      std::vector<uint8_t>& pixels) {
  RenderService* render = Services().render;
  if (render == nullptr) return -1;
  RenderSession* session = nullptr;
  int32_t status = render->NewRenderSession(&session, nullptr);
  if (status != 0) return status;
  const int32_t width = view.right - view.left, height = view.bottom - view.top;
  const RenderRequest request{mode, 0, 0, 0, height, width, pixels.data(), width * channels, channels, 1, {}};
  status = render->RenderSessionDraw(session, &request);
  if (status == 0) {
    // The bands go to the host's own procedures, past the hooks of an
    // export writer, into the session's pixels; the hooks come back after.
    DrawPortProcs* port = ModuleHostGlobals->hostContext->drawPort;
    const DrawPortProcs hooked = *port;
    *port = *ModuleHostGlobals->standardDrawPort;
    const ViewMapping mapping = CurrentViewMapping();
    FixedPoint saved{};
    const FixedPoint origin{DoubleToFixed(mapping.ToPointV(view.top)), DoubleToFixed(mapping.ToPointH(view.left))};
    port->GetPortOrigin(&saved), port->SetPortOrigin(&origin);
    status = DrawGradientBands(arguments);
    port->SetPortOrigin(&saved);
    *port = hooked;
    render->EndRenderSession(session, status);
  }
  render->DisposeRenderSession(session);
  return status;
}

}  // namespace

int32_t RenderBandsOffscreen(const DrawerArguments& a) {
  if (ModuleHostGlobals == nullptr || Services().render == nullptr) return -1;
  PixelRect view{};
  if (const int32_t cut = RenderedRect(a.fill.area, view)) return cut > 0 ? 0 : cut;
  const bool grey = (a.ink.header.flags & kGradientGreyTable) != 0;
  const int32_t channels = grey ? 1 : 3;
  const size_t count = size_t(view.right - view.left) * size_t(view.bottom - view.top);
  std::vector<uint8_t> pixels(count * size_t(channels), 0), mask;
  if (HasTransparentStops(a.ink)) {
    // Opaque stops white, transparent ones black: the grey bands are the opacity.
    mask.assign(count, 0x7F);
    const GradientInk opacityInk = MakeOpacityGradient(a.ink, true, false);
    GradientSteps opacitySteps;
    if (BuildGradientSteps(opacityInk, a.stepCount, opacitySteps, false) == 0) {
      std::vector<uint8_t> drawn(count, 0);
      const DrawerArguments pass{opacityInk, a.fill, a.frame, opacitySteps, a.stepCount, false};
      if (DrawBandsInto(pass, view, kRenderGray, 1, drawn) == 0) mask.swap(drawn);
    }
  }
  int32_t status = DrawBandsInto(a, view, grey ? kRenderGray : kRenderRgb, channels, pixels);
  if (status != 0) return status;
  if (RedrawInterrupted()) return 0;
  const OutlineClip clip(CurrentPort(), &a.fill);
  return DrawPixelMapAt(view, grey ? kModeGray : kModeRGB, pixels.data(), nullptr,
                        mask.empty() ? nullptr : mask.data());
}

}  // namespace lm::gradient
