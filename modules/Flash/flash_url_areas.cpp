#include "flash_url_areas.h"

#include <vector>

#include "flash_buttons.h"
#include "sdk/fixed.h"

namespace lm::flash {

bool UrlAreaButtons::AddObjectAreas(lm::swf::SwfMovie& movie, lm::ObjectRef object, ShapeContext& context,
                                    UrlError* error) {
  std::vector<UrlEntry> links;
  if (!GetObjectUrls(object, links, error)) return false;
  for (const UrlEntry& link : links) {
    std::vector<Point> polygon;
    polygon.reserve(link.hotArea.size());
    for (const lm::FixedPoint& p : link.hotArea)
      polygon.push_back({lm::FixedToDouble(p.h) * scale_, lm::FixedToDouble(p.v) * scale_});
    TamboraButton button(link.url, kNoPicture, kNoPicture, kNoPicture);
    button.SetHotArea(std::move(polygon));
    if (!button.HasHotArea()) continue;
    if (!button.Emit(movie, context)) break;
  }
  return true;
}

}  // namespace lm::flash
