// An object with a transparency object draws through it: the transparency
// object's fill (the grey gradient its owner draws) is drawn first into a
// picture of its own, whose grey levels are then the object's opacity.
// Drawings that go to a writer rather than a picture draw the object
// opaque.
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
  DrawObjectContent(*mask);
  raster_ = picture;
  state_.currentObject = current;
  ApplyObjectStyle(object);
  picture->BeginMaskedGroup();
  const int32_t result = DrawObjectContent(object);
  picture->EndMaskedGroup(*opacity);
  return result;
}

}  // namespace lm::host
