// Gradient masks. The fill is drawn as it is for the host, with the grey
// table: the port's pixel-map procedure is swapped for one that copies the
// grey rows into the caller's map, and every field the drawing changed is
// put back before the answer.
#include "gradient_mask.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "drawing_context.h"
#include "gradient_fill.h"
#include "gradient_state.h"
#include "ink_data.h"
#include "sdk/image_records.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr int32_t kRectangleKind = 4;

// The mask drawing under way: where its rows go.
struct MaskRequest {
  const PixelMapRecord* target = nullptr;
  int32_t top = 0, left = 0, bottom = 0, right = 0;  // the destination, view pixels
  int32_t rowsCopied = 0;
};
MaskRequest* ActiveMask = nullptr;

// The port's pixel-map procedure while a mask is drawn: the grey rows of
// the rendered gradient land in the caller's map at their view place.
int32_t MaskRowCopy(const PixelMapRecord* image, int32_t, int32_t, int32_t, const uint8_t*, const PixelMapRecord*,
                    int16_t) {
  MaskRequest* request = ActiveMask;
  if (request == nullptr || image == nullptr || image->baseAddr == nullptr || image->mode != kModeGray) return 0;
  const PixelMapRecord& p = *request->target;
  const int32_t top = std::max({image->top, p.top, request->top});
  const int32_t bottom = std::min({image->bottom, p.bottom, request->bottom});
  const int32_t left = std::max({image->left, p.left, request->left});
  const int32_t right = std::min({image->right, p.right, request->right});
  auto* base = static_cast<uint8_t*>(const_cast<uint8_t*>(p.baseAddr));
  for (int32_t y = top; y < bottom; ++y) {
    const uint8_t* from = image->baseAddr + ptrdiff_t(y - image->top) * image->rowBytes +
                          ptrdiff_t(left - image->left) * image->pixelStep;
    uint8_t* to = base + ptrdiff_t(y - p.top) * p.rowBytes + ptrdiff_t(left - p.left) * p.pixelStep;
    if (image->pixelStep == 1 && p.pixelStep == 1) {
      if (right > left) std::memmove(to, from, size_t(right - left));
    } else {
      for (int32_t x = left; x < right; ++x, from += image->pixelStep, to += p.pixelStep) *to = *from;
    }
    ++request->rowsCopied;
  }
  return 0;
}

// One byte a pixel, rows long enough for its width, and an address.
bool UsableMap(const PixelMapRecord* map) {
  if (map == nullptr || map->baseAddr == nullptr || map->mode != kModeGray) return false;
  const int64_t width = int64_t(map->right) - map->left, height = int64_t(map->bottom) - map->top;
  if (width < 1 || height < 1 || map->pixelStep < 1) return false;
  return int64_t(map->rowBytes) >= (width - 1) * map->pixelStep + 1;
}

std::optional<GradientInk> GradientFillOf(ObjectRef object) {
  if (Host().GetObjectKind(object) != kRectangleKind) return std::nullopt;
  return GradientOfInk(Host().GetObjectFillInk(object));
}

}  // namespace

uint32_t RenderGradientMask(ObjectRef object, void* map, const FixedRect* destination, uint32_t, const FixedRect* area,
                            const Matrix* matrix, void*) {
  const auto* target = static_cast<const PixelMapRecord*>(map);
  if (destination == nullptr || area == nullptr || !UsableMap(target) || ActiveMask != nullptr) return 0;
  MaskRequest request{target, int16_t(destination->top), int16_t(destination->left), int16_t(destination->bottom),
                      int16_t(destination->right)};
  if (request.right <= request.left || request.bottom <= request.top) return 0;
  std::optional<GradientInk> ink = GradientFillOf(object);
  DrawState* state = CurrentDrawState();
  DrawPortProcs* port =
      ModuleHostGlobals && ModuleHostGlobals->hostContext ? ModuleHostGlobals->hostContext->drawPort : nullptr;
  if (!ink || state == nullptr || port == nullptr) return 0;
  DrawFillRecord fill{};
  fill.ink = Host().GetObjectFillInk(object);
  fill.area = *area;
  fill.stepPercent = 100;
  Host().DefaultFillGeometry(area, &fill.geometry);
  if (fill.geometry.g[2] != area->bottom - area->top || fill.geometry.g[3] != area->right - area->left) return 0;
  ink->header.flags |= kGradientGreyTable;
  ink->header.flags &= ~uint32_t(kGradientTableValid);
  // What the drawing changes, kept to be put back.
  const uint8_t viewTransformed = state->viewTransformed;
  const Matrix viewMatrix = state->viewMatrix;
  const auto drawPixmap = port->DrawPixmap;
  if (matrix != nullptr) state->viewTransformed = 1, state->viewMatrix = *matrix;
  port->DrawPixmap = &MaskRowCopy;
  ActiveMask = &request;
  State().suiteDrawRequest[0] = 1;
  const int32_t drawn = DrawGradientFill(*ink, fill);
  std::fill(std::begin(State().suiteDrawRequest), std::end(State().suiteDrawRequest), 0);
  ActiveMask = nullptr;
  port->DrawPixmap = drawPixmap;
  state->viewTransformed = viewTransformed, state->viewMatrix = viewMatrix;
  return drawn == 0 && request.rowsCopied > 0 ? 1 : 0;
}

}  // namespace lm::gradient
