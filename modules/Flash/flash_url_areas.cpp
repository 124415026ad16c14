#include "flash_url_areas.h"

#include <vector>

#include "flash_buttons.h"
#include "sdk/fixed.h"

namespace lm::flash {

void UrlAreaButtons::AddAreaButtons(lm::swf::SwfMovie& movie, const std::vector<UrlEntry>& links, const uint16_t ids[3],
                                    ShapeContext& context) const {
  for (const UrlEntry& link : links) {
    std::vector<Point> polygon;
    polygon.reserve(link.hotArea.size());
    for (const lm::FixedPoint& p : link.hotArea)
      polygon.push_back({lm::FixedToDouble(p.h) * scale_, lm::FixedToDouble(p.v) * scale_});
    TamboraButton button(link.url, ids[0], ids[1], ids[2]);
    button.SetHotArea(std::move(polygon));
    if (!button.HasHotArea()) continue;
    if (!button.Emit(movie, context)) break;
  }
}

bool UrlAreaButtons::AddObjectAreas(lm::swf::SwfMovie& movie, lm::ObjectRef object, ShapeContext& context,
                                    UrlError* error) {
  std::vector<UrlEntry> links;
  if (!GetObjectUrls(object, links, error)) return false;
  const uint16_t none[3] = {kNoPicture, kNoPicture, kNoPicture};
  AddAreaButtons(movie, links, none, context);
  return true;
}

bool UrlAreaButtons::AddRolloverButton(lm::swf::SwfMovie& movie, lm::ObjectRef object, uint16_t normalId,
                                       uint16_t rolloverId, uint16_t pressedId, ShapeContext& context,
                                       UrlError* error) {
  std::vector<UrlEntry> links;
  UrlError failure;
  // Without the URL engine the button opens nothing but still shows its
  // states; links that cannot be read leave it out.
  if (!GetObjectUrls(object, links, &failure) && failure.code != 1) {
    if (error != nullptr) *error = failure;
    return false;
  }
  const uint16_t ids[3] = {normalId, rolloverId, pressedId};
  if (links.empty()) {
    TamboraButton button("", normalId, rolloverId, pressedId);
    return button.Emit(movie, context);
  }
  AddAreaButtons(movie, links, ids, context);
  return true;
}

}  // namespace lm::flash
