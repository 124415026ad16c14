// An object with a transparency object draws through it: the transparency
// object's fill (the grey gradient its owner draws) is drawn first into a
// picture of its own, whose grey levels are then the object's opacity.
// The port hears each step, so that a writer taking the primitives can
// carry the first drawing as the object's mask.
#include <memory>
#include <new>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"

namespace lm::host {

int32_t Drawing::DrawContentThroughTransparency(DrawingObject& object) {
  DrawingObject* mask = host_.documents().FindObject(object.transparency);
  RasterTarget* picture = raster_;
  if (mask == nullptr || picture == nullptr || mask == &object) return DrawObjectContent(object);
  std::unique_ptr<RasterTarget> opacity;
  try {
    opacity = picture->Twin();
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  const ObjectRef current = state_.currentObject;
  raster_ = opacity.get();
  state_.currentObject = mask->ref;
  ApplyObjectStyle(*mask);
  port().TransparencyStep(0);
  DrawObjectContent(*mask);
  port().TransparencyStep(1);
  raster_ = picture;
  state_.currentObject = current;
  ApplyObjectStyle(object);
  picture->BeginMaskedGroup();
  const int32_t result = DrawObjectContent(object);
  port().TransparencyStep(2);
  picture->EndMaskedGroup(*opacity);
  return result;
}

}  // namespace lm::host
