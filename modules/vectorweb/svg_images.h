// Pictures of an SVG page: "image" elements that link the GIF and JPEG files
// written beside the SVG, a link around a picture that one link covers, the
// invisible link areas laid over a picture that several links cover, and
// the pointer events that swap a web button's pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exportkit/markup.h"
#include "sdk/draw_port.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"

namespace lm::vectorweb {

class SvgDocFile;

// The references of a picture's looks; over and down are empty when the
// object has no such look.
struct SvgRollover {
  std::string normal, over, down;
};

// A link area over a picture: its outline in the picture's own units (its
// top left corner at 0, 0) and its link text.
struct SvgMapArea {
  std::vector<lm::DoublePoint> outline;
  std::string link;
};

// "x y " for each point, three decimals: the points of a polygon or polyline.
std::string PointListText(const lm::DoublePoint* points, int32_t count);

// onmouseover/onmouseout for an over look, onmousedown/onmouseup for a down
// look (up shows the over look when there is one, else the normal one), on
// the element added last. The references are JavaScript strings inside an
// attribute. 1 when every event was added.
int32_t WriteRolloverEvents(lm::exportkit::MarkupNode& node, const SvgRollover& rollover);

// The picture `href` at `place` (whole pixels; `transform` its placement
// when not empty), with its title and rollover events when given; a single
// area over the whole picture becomes a link around it (none for a
// rollover), several areas an image map. `file` places page links. A
// `stretched` picture fills `place` in both directions, as its pixels are
// scaled unevenly, where a reader would otherwise keep its proportions.
// 1 ok; 0 when the markup refused the picture.
int32_t WriteImage(lm::exportkit::MarkupNode& node, const lm::Rect32& place, const std::string& transform,
                   const std::string& href, const std::string& title, const SvgRollover* rollover,
                   const std::vector<SvgMapArea>& areas, const SvgDocFile* file, bool stretched = false);

// The areas as an "a" per run of equal links, each holding its polygons,
// inside a transparent group moved to (x, y). 1 ok.
int32_t WriteImageMap(lm::exportkit::MarkupNode& node, double x, double y, const std::vector<SvgMapArea>& areas,
                      const SvgDocFile* file);

// Whether the area reaches every edge of a `width` x `height` picture
// (within a pixel).
bool AreaCoversImage(const SvgMapArea& area, int32_t width, int32_t height);

}  // namespace lm::vectorweb
