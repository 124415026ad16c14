#include "exportkit/even_opacity.h"

#include "exportkit/host_access.h"
#include "sdk/color_rgb.h"
#include "sdk/services/object_attribute_service.h"

namespace lm::exportkit {

std::optional<double> EvenOpacityOf(ObjectRef object) {
  ObjectAttributeService* attributes = Services().objectAttribute;
  int32_t kind = 0;
  if (attributes == nullptr || attributes->HasObjectAttribute(object, &kind) == 0 || kind != kAttributeTransparency)
    return 1.0;
  ObjectRef mask = -1;
  if (attributes->GetAttributeObject(object, &mask, 0, 0, 0) == 0) return std::nullopt;
  const ObjectHeader* header = Host().GetObjectHeader(mask);
  const ObjectHeader* own = Host().GetObjectHeader(object);
  if (header == nullptr || own == nullptr || header->kind != kObjectRect || header->fillInk == 0 ||
      Host().GetInkType(header->fillInk) != kInkSolid)
    return std::nullopt;
  if (header->penInk != 0 && header->stroke != 0 && Host().GetStrokeType(header->stroke) != kStrokeNone)
    return std::nullopt;
  const FixedRect& m = header->frame;
  const FixedRect& b = own->bounds;
  if (m.left > b.left || m.top > b.top || m.right < b.right || m.bottom < b.bottom) return std::nullopt;
  const auto* colour = static_cast<const ColorRecord*>(Host().GetInkData(header->fillInk));
  if (colour == nullptr) return std::nullopt;
  const uint32_t rgb = PackedRgbOf(*colour);
  const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b8 = rgb & 0xFF;
  if (r != g || g != b8) return std::nullopt;
  return r / 255.0;
}

}  // namespace lm::exportkit
