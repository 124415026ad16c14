#include "neon_offscreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "neon_record.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/matrix.h"
#include "sdk/sdk.h"
#include "sdk/services/render_service.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

HostContext& NeonContext() { return *ModuleHostGlobals->hostContext; }

// While a pass draws, the passes go to the host's own procedures (past the
// hooks of an export writer) and land on the buffer with the port's origin
// at its top left; the hooks and the origin come back when it ends.
int32_t StartNeonPass(NeonOffscreen& o, int16_t mode, uint8_t* pixels) {
  RenderService* render = Services().render;
  int32_t status = render->NewRenderSession(&o.session, nullptr);
  if (status != 0) return o.status = status;
  const int32_t planeBytes = mode == kRenderRgb ? o.width * o.height : 1;
  const RenderRequest request{mode, 0, 0, 0, o.height, o.width, pixels, o.width, 1, planeBytes, {}};
  status = render->RenderSessionDraw(o.session, &request);
  if (status != 0) {
    render->DisposeRenderSession(o.session);
    o.session = nullptr;
    return o.status = status;
  }
  DrawPortProcs& port = *NeonContext().drawPort;
  o.hookedPort = port;
  port = *ModuleHostGlobals->standardDrawPort;
  port.GetPortOrigin(&o.portOrigin);
  port.SetPortOrigin(&o.origin);
  return o.status = 0;
}

int32_t EndNeonPass(NeonOffscreen& o, int32_t status) {
  if (o.session == nullptr) return -1;
  DrawPortProcs& port = *NeonContext().drawPort;
  port.SetPortOrigin(&o.portOrigin);
  port = o.hookedPort;
  RenderService* render = Services().render;
  const int32_t ended = render->EndRenderSession(o.session, status);
  render->DisposeRenderSession(o.session);
  o.session = nullptr;
  return ended;
}

}  // namespace

int32_t BeginNeonOffscreen(NeonOffscreen& o, const FixedRect& area) {
  if (Services().render == nullptr) return -1;
  // The page's view bounds the buffers: what lies beyond it is not shown.
  Rect16 viewPixels{};
  Host().GetViewRect(&viewPixels);
  FixedRect page{};
  Host().ViewRectToDocRect(&viewPixels, &page);
  const FixedRect cut{std::max(area.top, page.top), std::max(area.left, page.left), std::min(area.bottom, page.bottom),
                      std::min(area.right, page.right)};
  if (cut.bottom <= cut.top || cut.right <= cut.left) return 1;
  const int32_t resolution = NeonContext().resolution > 0 ? NeonContext().resolution : 72;
  o.pixelsPerPoint = resolution / 72.0;
  const double width = std::ceil(FixedToDouble(cut.right - cut.left) * o.pixelsPerPoint);
  const double height = std::ceil(FixedToDouble(cut.bottom - cut.top) * o.pixelsPerPoint);
  if (width * height > double(kMostNeonOffscreenPixels)) return -1;
  o.width = std::max(int32_t(width), 1), o.height = std::max(int32_t(height), 1);
  o.origin = {cut.top, cut.left};
  const size_t count = size_t(o.width) * size_t(o.height);
  o.color.assign(count * 3, 0);
  o.mask.assign(count, 0);
  return StartNeonPass(o, kRenderRgb, o.color.data());
}

int32_t SwitchToMaskPass(NeonOffscreen& o) {
  const int32_t ended = EndNeonPass(o, 0);
  if (ended != 0) return o.status = ended;
  return StartNeonPass(o, kRenderGray, o.mask.data());
}

int32_t EndNeonOffscreen(NeonOffscreen& o) {
  const int32_t ended = EndNeonPass(o, 0);
  if (ended != 0) return o.status = ended;
  DrawState& state = *NeonContext().drawState;
  // One buffer pixel a device pixel: the pixel map is laid through a matrix
  // that puts pixel (0, 0) at the origin and shrinks it to a device pixel.
  const double s = 1.0 / o.pixelsPerPoint;
  const uint8_t transformed = state.transformed;
  const Matrix objectMatrix = state.objectMatrix;
  state.transformed = 1;
  state.objectMatrix = {{s, 0, 0, 0, s, 0, FixedToDouble(o.origin.h), FixedToDouble(o.origin.v), 1}};
  const PixelMapRecord map{1, 0, 0, o.height, o.width, kModeRGB, o.width, 1, o.width * o.height, o.color.data(), {}};
  const PixelMapRecord mask{1, 0, 0, o.height, o.width, kModeGray, o.width, 1, 1, o.mask.data(), {}};
  const int32_t drawn = NeonContext().drawPort->DrawPixmap(&map, 0, 0, 0, nullptr, &mask, int16_t(kModeRGB));
  state.objectMatrix = objectMatrix;
  state.transformed = transformed;
  return o.status = drawn;
}

void DisposeNeonOffscreen(NeonOffscreen& o) {
  if (o.session != nullptr) EndNeonPass(o, -1);
  o.color = {};
  o.mask = {};
}

void* MaskNeonRecord(const void* record) {
  const uint32_t size = Host().GetBlockSize(const_cast<void*>(record));
  int32_t status = 0;
  MemBlock copy = NewZeroedBlock(size, &status);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, record, size);
  const int32_t count = Header(copy)->layerCount;
  for (int32_t i = 0; i < count; ++i) {
    ColorRecord& color = Layers(copy)[i].color;
    color = IsTransparent(color) ? ModuleHostGlobals->defaultColor : ModuleHostGlobals->paperColor;
  }
  return copy;
}

}  // namespace lm::neon
