// RenderService: sessions that point the host's drawing at a module's pixel
// buffer, and the composition shared by every off-screen destination.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/render.h"
#include "sdk/fixed.h"

namespace lm {
struct RenderSession {
  int32_t option = 1;  // antialiasing on
  int16_t level = 3;
  bool drawing = false;
  RenderRequest request{};
  std::unique_ptr<host::RasterTarget> raster;
  host::DrawDestination saved;
};
}  // namespace lm

namespace lm::host {

void ComposeRaster(const RasterTarget& raster, const PixelPlanes& planes, bool coverage, int32_t x0, int32_t y0) {
  const int32_t width = std::min(planes.width(), raster.width() - x0);
  const int32_t height = std::min(planes.height(), raster.height() - y0);
  // The raster gives its picture over white: drawn colour c at coverage a
  // shows as c + (255 - a). Over a pixel d the same drawing shows as
  // c + (255 - a) x d / 255, which is the white picture less (255 - a)(255 - d) / 255.
  auto over = [](int white, int a, int d) {
    return static_cast<uint8_t>(std::clamp(white - ((255 - a) * (255 - d) + 127) / 255, 0, 255));
  };
  // Whole rows of the raster at a time: its pixels one by one would each
  // flush and look up the surface.
  std::vector<uint8_t> masks(static_cast<size_t>(std::max(raster.width(), 0)));
  std::vector<uint8_t> rgb(masks.size() * 3);
  const ptrdiff_t column = planes.colBytes, plane = planes.planeBytes;
  for (int32_t y = 0; y < height; ++y) {
    raster.MaskRow(y0 + y, masks.data());
    if (!coverage) raster.RgbRow(y0 + y, rgb.data());
    uint8_t* row = planes.base + static_cast<ptrdiff_t>(y) * planes.rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      const int a = masks[static_cast<size_t>(x0 + x)];
      if (a == 0) continue;
      uint8_t* out = row + x * column;
      if (coverage) {
        *out = static_cast<uint8_t>(a + (255 - a) * *out / 255);
        continue;
      }
      const uint8_t* pixel = &rgb[3 * static_cast<size_t>(x0 + x)];
      // Full coverage shows the white picture itself, as `over` gives.
      if (planes.mode == kRenderRgb) {
        if (a == 255) {
          out[0] = pixel[0], out[plane] = pixel[1], out[2 * plane] = pixel[2];
          continue;
        }
        out[0] = over(pixel[0], a, out[0]);
        out[plane] = over(pixel[1], a, out[plane]);
        out[2 * plane] = over(pixel[2], a, out[2 * plane]);
      } else {
        const int grey = (pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114 + 500) / 1000;
        *out = a == 255 ? static_cast<uint8_t>(grey) : over(grey, a, *out);
      }
    }
  }
}

DrawDestination RedirectDrawing(Drawing& drawing, RasterTarget* raster, void* target, RenderSession* session,
                                int32_t resolution) {
  DrawState& state = drawing.state();
  DrawDestination saved{drawing.raster(), state.drawTarget, state.renderSession, drawing.context().resolution};
  drawing.SetRaster(raster);
  state.drawTarget = target;
  state.renderSession = session;
  drawing.context().resolution = resolution;
  return saved;
}

void RestoreDestination(Drawing& drawing, const DrawDestination& saved) {
  drawing.SetRaster(saved.raster);
  drawing.state().drawTarget = saved.target;
  drawing.state().renderSession = saved.session;
  drawing.context().resolution = saved.resolution;
}

namespace {

std::set<RenderSession*>& Sessions() {
  static std::set<RenderSession*> sessions;
  return sessions;
}
RenderSession* Find(RenderSession* session) { return Sessions().count(session) ? session : nullptr; }

int32_t NewRenderSession(RenderSession** out, const void*) {
  if (out == nullptr) return -50;
  *out = nullptr;
  RenderSession* session = new (std::nothrow) RenderSession;
  if (session == nullptr) return -108;
  Sessions().insert(session);
  *out = session;
  return 0;
}

int32_t EndRenderSession(RenderSession* session, int32_t status) {
  if (Find(session) == nullptr || !session->drawing) return -50;
  RestoreDestination(CurrentDrawing(), session->saved);
  if (status == 0) {
    const RenderRequest& r = session->request;
    const PixelPlanes planes{r.mode,     r.top,      r.left,     r.bottom,    r.right,
                             r.baseAddr, r.rowBytes, r.colBytes, r.planeBytes};
    ComposeRaster(*session->raster, planes, false);
  }
  session->raster.reset();
  session->drawing = false;
  return 0;
}

void DisposeRenderSession(RenderSession* session) {
  if (Find(session) == nullptr) return;
  if (session->drawing) EndRenderSession(session, -1);
  Sessions().erase(session);
  delete session;
}

int32_t RenderSessionDraw(RenderSession* session, const RenderRequest* request) {
  if (Find(session) == nullptr || request == nullptr || session->drawing) return -50;
  if (request->mode != kRenderRgb && request->mode != kRenderGray) return -50;
  if (request->baseAddr == nullptr || request->bottom <= request->top || request->right <= request->left) return -50;
  Drawing& drawing = CurrentDrawing();
  const int32_t resolution = drawing.context().resolution > 0 ? drawing.context().resolution : 72;
  // The raster covers the request's pixels at the drawing's resolution.
  const double toPoints = 72.0 / resolution;
  const FixedRect area{DoubleToFixed(request->top * toPoints), DoubleToFixed(request->left * toPoints),
                       DoubleToFixed(request->bottom * toPoints), DoubleToFixed(request->right * toPoints)};
  try {
    session->raster = std::make_unique<RasterTarget>(area, resolution);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  session->raster->SetAntialias(session->option != 0);
  // The port's origin and scale carry over from the drawing the session
  // joins, and so does its fitting to the device grid (without one, the
  // current document's).
  if (const RasterTarget* current = drawing.raster()) {
    session->raster->origin = current->origin;
    session->raster->scaleX = current->scaleX;
    session->raster->scaleY = current->scaleY;
    session->raster->SetDeviceFitting(current->deviceFitting());
  } else if (const Document* document = CurrentHost().documents().current()) {
    session->raster->SetDeviceFitting(document->deviceFitting);
  }
  session->request = *request;
  session->saved = RedirectDrawing(drawing, session->raster.get(), session, session, resolution);
  session->drawing = true;
  return 0;
}

int32_t SetRenderOption(RenderSession* session, int32_t option, int16_t value) {
  if (Find(session) == nullptr) return -50;
  session->option = option;
  session->level = value;
  if (session->raster) session->raster->SetAntialias(option != 0);
  return 0;
}

int32_t GetRenderOption(RenderSession* session, int32_t* option, int16_t* value) {
  if (Find(session) == nullptr) return -50;
  if (option) *option = session->option;
  if (value) *value = session->level;
  return 0;
}

int16_t GetRenderMode(RenderSession* session) {
  return Find(session) != nullptr && session->drawing ? session->request.mode : int16_t{0};
}

}  // namespace

void FillRenderService(RenderService& service) {
  service.NewRenderSession = &NewRenderSession;
  service.DisposeRenderSession = &DisposeRenderSession;
  service.RenderSessionDraw = &RenderSessionDraw;
  service.EndRenderSession = &EndRenderSession;
  service.SetRenderOption = &SetRenderOption;
  service.GetRenderOption = &GetRenderOption;
  service.GetRenderMode = &GetRenderMode;
  service.RenderObjectShadow = &RenderObjectShadow;
}

}  // namespace lm::host
