#include "html_image_maps.h"

#include <algorithm>
#include <cmath>

#include "exportkit/link_areas.h"
#include "exportkit/link_paths.h"
#include "html_filter.h"
#include "htmlkit/markup_ids.h"
#include "sdk/path_records.h"

namespace lm::webpage {
namespace {

using namespace lm::exportkit;
using namespace lm::htmlkit;

// A closed outline of straight segments as its corners, or the rectangle
// when it is one along the axes.
LinkArea AreaOfPath(lm::MemBlock path, const lm::Rect32& piece) {
  LinkArea area{};
  const lm::FixedPoint* p = lm::PointBlockPoints(path);
  const int32_t n = lm::PointBlockCount(path);
  auto pixel = [](lm::Fixed v, int32_t origin) { return int32_t(std::lround(v / 65536.0)) - origin; };
  for (int32_t i = 0; i + 3 < n; i += 4) {
    const std::pair<int32_t, int32_t> corner{pixel(p[i].h, piece.left), pixel(p[i].v, piece.top)};
    if (area.polygon.empty() || area.polygon.back() != corner) area.polygon.push_back(corner);
  }
  while (area.polygon.size() > 1 && area.polygon.back() == area.polygon.front()) area.polygon.pop_back();
  if (area.polygon.empty()) return area;
  area.area = {area.polygon[0].second, area.polygon[0].first, area.polygon[0].second, area.polygon[0].first};
  for (const auto& [x, y] : area.polygon) {
    area.area = {std::min(area.area.top, y), std::min(area.area.left, x), std::max(area.area.bottom, y),
                 std::max(area.area.right, x)};
  }
  bool rectangle = area.polygon.size() == 4;
  for (size_t i = 0; rectangle && i < 4; ++i) {
    const auto& a = area.polygon[i];
    const auto& b = area.polygon[(i + 1) % 4];
    rectangle = a.first == b.first || a.second == b.second;
  }
  if (rectangle) area.polygon.clear();
  return area;
}

const std::set<lm::ObjectRef>* gDrawnTexts = nullptr;
int32_t DrawnTextAreas(lm::ObjectRef object, const lm::FixedRect*) {
  return gDrawnTexts != nullptr && gDrawnTexts->contains(object) ? 1 : 0;
}

// One area over all of the picture but a pixel at its edges links the whole
// picture; a right or bottom edge a pixel short counts only with the left or
// top edge at 0 or 1.
bool CoversPicture(const lm::Rect32& a, int32_t width, int32_t height) {
  return a.left <= 1 && a.top <= 1 && a.right >= width - 1 && a.bottom >= height - 1;
}

}  // namespace

PageLinkAreas::PageLinkAreas(lm::PageRef page, const std::set<lm::ObjectRef>& drawnTexts) {
  gDrawnTexts = &drawnTexts;
  CollectPageAnchors(page, nullptr, &DrawnTextAreas, paths_, texts_, &rects_);
  gDrawnTexts = nullptr;
  // The areas come in screen pixels; the pictures are drawn a pixel a point.
  ScaleAnchorPaths(paths_, 1);
  ComputeAnchorRects(paths_, rects_);
}

PageLinkAreas::~PageLinkAreas() {
  paths_.RemoveAll();
  texts_.RemoveAllUnique();
}

std::vector<LinkArea> PageLinkAreas::In(const lm::Rect32& piece, const HtmlDocFile& file) {
  std::vector<LinkArea> areas;
  if (paths_.count() == 0) return areas;
  const lm::FixedRect rect{piece.top << 16, piece.left << 16, piece.bottom << 16, piece.right << 16};
  BlockArray outPaths(10, 10), outTexts(10, 10);
  ClipAnchorsToRect(rect, paths_, texts_, outPaths, outTexts, &rects_);
  for (uint32_t i = outPaths.count(); i-- > 0;) {
    const lm::MemBlock path = outPaths.GetValueAt(i);
    const auto* text = static_cast<const char*>(outTexts.GetValueAt(i));
    if (path == nullptr || text == nullptr) continue;
    LinkArea area = AreaOfPath(path, piece);
    area.link = LinkFromText(text, file);
    if (area.link.present && area.area.right > area.area.left && area.area.bottom > area.area.top)
      areas.push_back(std::move(area));
  }
  outTexts.FreeStorage();  // the page list's own texts
  return areas;
}

int32_t WriteMappedImage(MarkupNode& root, const std::string& src, const lm::Rect32& piece,
                         const std::vector<LinkArea>& areas, const std::string& mapName, const SlicePicture* slice,
                         const Rollover* rollover, std::vector<std::string>& preloads) {
  const int32_t w = piece.right - piece.left, h = piece.bottom - piece.top;
  if (areas.size() == 1 && areas.front().polygon.empty() && CoversPicture(areas.front().area, w, h))
    return WriteImageElement(root, src, areas.front().link, piece, slice, rollover, &preloads);
  // The map is named on the picture itself, also inside a rollover's link.
  int32_t ok =
      WriteImageElement(root, src, HtmlLink(), piece, slice, rollover, &preloads, areas.empty() ? "" : "#" + mapName);
  if (ok == 0 || areas.empty()) return ok;
  ok = root.AddChild(kTagMap, kMarkupOpen, 1) && root.AddAttribute(kAttrName, mapName.c_str(), 0);
  for (size_t i = 0; ok != 0 && i < areas.size(); ++i) {
    const lm::Rect32& a = areas[i].area;
    std::string coords;
    if (areas[i].polygon.empty()) {
      coords = std::to_string(a.left) + "," + std::to_string(a.top) + "," + std::to_string(a.right) + "," +
               std::to_string(a.bottom);
    } else {
      for (const auto& [x, y] : areas[i].polygon)
        coords += (coords.empty() ? "" : ",") + std::to_string(x) + "," + std::to_string(y);
    }
    const HtmlLink& link = areas[i].link;
    ok = root.AddChild(kTagArea, kMarkupEmpty, 1) &&
         root.AddAttribute(kAttrHref, link.href.empty() ? "#" : link.href.c_str(), 0) &&
         (link.href.empty() || root.AddAttribute(kAttrTarget, link.target.c_str(), 0)) &&
         root.AddAttribute(kAttrAlt, "", 0) &&
         root.AddAttribute(kAttrShape, areas[i].polygon.empty() ? "rect" : "poly", 0) &&
         root.AddAttribute(kAttrCoords, coords.c_str(), 0);
    if (ok != 0 && rollover != nullptr) WriteRolloverEvents(root, *rollover, preloads);
  }
  if (ok != 0) root.CloseChild(1);
  return ok;
}

}  // namespace lm::webpage
