#include "svg_images.h"

#include <cmath>
#include <cstdio>

#include "htmlkit/html_doc_file.h"
#include "svg_links.h"
#include "svg_markup.h"

namespace lm::vectorweb {
namespace {

using lm::exportkit::MarkupNode;

enum : uint32_t {
  kNameImage = 1203,
  kNameTitle = 1026,
  kNameOnMouseOver = 1086,
  kNameOnMouseOut = 1087,
  kNameOnMouseDown = 1088,
  kNameOnMouseUp = 1089,
  kNameFillOpacity = 1251,
};

std::string SwapEvent(const std::string& href) {
  const std::string script = "evt.target.setAttribute('xlink:href', '" + lm::htmlkit::JsStringInAttribute(href) + "');";
  return XmlText(script.c_str());
}

}  // namespace

std::string PointListText(const lm::DoublePoint* points, int32_t count) {
  std::string list;
  char text[80];
  for (int32_t i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "%.3f,%.3f ", points[i].h, points[i].v);
    list += text;
  }
  return list;
}

int32_t WriteRolloverEvents(MarkupNode& node, const SvgRollover& r) {
  int32_t ok = 1;
  if (!r.over.empty())
    ok = node.AddAttribute(kNameOnMouseOver, SwapEvent(r.over).c_str(), 0) &&
         node.AddAttribute(kNameOnMouseOut, SwapEvent(r.normal).c_str(), 0);
  if (ok && !r.down.empty())
    ok = node.AddAttribute(kNameOnMouseDown, SwapEvent(r.down).c_str(), 0) &&
         node.AddAttribute(kNameOnMouseUp, SwapEvent(r.over.empty() ? r.normal : r.over).c_str(), 0);
  return ok;
}

bool AreaCoversImage(const SvgMapArea& area, int32_t width, int32_t height) {
  if (area.outline.empty()) return false;
  double left = area.outline[0].h, right = left, top = area.outline[0].v, bottom = top;
  for (const lm::DoublePoint& p : area.outline) {
    left = std::min(left, p.h), right = std::max(right, p.h);
    top = std::min(top, p.v), bottom = std::max(bottom, p.v);
  }
  return left <= 1 && top <= 1 && right >= width - 1 && bottom >= height - 1;
}

int32_t WriteImageMap(MarkupNode& node, double x, double y, const std::vector<SvgMapArea>& areas,
                      const SvgDocFile* file) {
  if (areas.empty()) return 1;
  char transform[80];
  std::snprintf(transform, sizeof transform, "translate(%.f,%.f)", x, y);
  if (node.AddChild(kNameG, lm::exportkit::kMarkupOpen, 1) == 0 ||
      node.AddAttribute(kNameTransform, transform, 0) == 0 || node.AddAttribute(kNameStroke, "none", 0) == 0 ||
      node.AddAttribute(kNameFill, "#FFF", 0) == 0 || node.AddAttribute(kNameFillOpacity, "0", 0) == 0)
    return 0;
  bool linkOpen = false;
  int32_t ok = 1;
  for (size_t i = 0; ok && i < areas.size(); ++i) {
    if (!linkOpen) {
      ok = node.AddChild(kNameA, lm::exportkit::kMarkupOpen, 1) &&
           WriteLinkAttributes(node, areas[i].link.c_str(), file);
      linkOpen = ok != 0;
    }
    const std::string points = PointListText(areas[i].outline.data(), static_cast<int32_t>(areas[i].outline.size()));
    ok = ok && node.AddChild(kNamePolygon, lm::exportkit::kMarkupEmpty, 1) &&
         node.AddAttribute(kNamePoints, points.c_str(), 0);
    // Areas of one link in a row share its "a".
    if (linkOpen && (i + 1 == areas.size() || areas[i + 1].link != areas[i].link)) {
      node.AddChild(kNameA, lm::exportkit::kMarkupClose, 1);
      linkOpen = false;
    }
  }
  if (linkOpen) node.AddChild(kNameA, lm::exportkit::kMarkupClose, 1);
  return node.AddChild(kNameG, lm::exportkit::kMarkupClose, 1) != 0 && ok ? 1 : 0;
}

int32_t WriteImage(MarkupNode& node, const lm::Rect32& place, const std::string& transform, const std::string& href,
                   const std::string& title, const SvgRollover* rollover, const std::vector<SvgMapArea>& areas,
                   const SvgDocFile* file, bool stretched) {
  const int32_t width = place.right - place.left, height = place.bottom - place.top;
  const bool whole = areas.size() == 1 && AreaCoversImage(areas.front(), width, height);
  // A picture that swaps under the pointer takes no link of its own.
  const bool link = whole && rollover == nullptr;
  if (link && (node.AddChild(kNameA, lm::exportkit::kMarkupOpen, 1) == 0 ||
               WriteLinkAttributes(node, areas.front().link.c_str(), file) == 0))
    return 0;
  int32_t ok = node.AddChild(kNameImage, lm::exportkit::kMarkupOpen, 1) &&
               AddIntAttribute(node, kNameX, place.left, "px") && AddIntAttribute(node, kNameY, place.top, "px") &&
               AddIntAttribute(node, kNameWidth, width, "px") && AddIntAttribute(node, kNameHeight, height, "px") &&
               (transform.empty() || node.AddAttribute(kNameTransform, transform.c_str(), 0)) &&
               (!stretched || node.AddAttribute(kNamePreserveAspectRatio, "none", 0)) &&
               node.AddAttribute(kNameXlinkHref, href.c_str(), 0);
  if (ok && rollover != nullptr) ok = WriteRolloverEvents(node, *rollover);
  if (ok && !title.empty())
    ok = node.AddChild(kNameTitle, lm::exportkit::kMarkupOpen, 0) && node.AddText(XmlText(title.c_str()).c_str(), 0) &&
         node.AddChild(kNameTitle, lm::exportkit::kMarkupClose, 0);
  node.AddChild(kNameImage, lm::exportkit::kMarkupClose, 1);
  if (link) node.AddChild(kNameA, lm::exportkit::kMarkupClose, 1);
  if (ok && !whole && !areas.empty()) WriteImageMap(node, place.left, place.top, areas, file);
  return ok;
}

}  // namespace lm::vectorweb
