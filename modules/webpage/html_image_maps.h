// Image maps of a page's pictures: the outlines of the page's linked
// objects (and of the linked runs of texts drawn into pictures), cut apart
// so that each point has one link, and the part of them that lies in a
// picture written as its map, or as one link around it when one covers it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exportkit/markup.h"
#include "exportkit/record_array.h"
#include "html_text.h"
#include "html_web_objects.h"
#include "htmlkit/html_doc_file.h"
#include "sdk/geometry.h"

namespace lm::webpage {

struct LinkArea {
  lm::Rect32 area;  // in the picture's pixels: the rectangle, or the polygon's bounds
  HtmlLink link;
  std::vector<std::pair<int32_t, int32_t>> polygon;  // x, y; empty for a rectangle
};

// The link areas of one page, collected once for all its pictures.
class PageLinkAreas {
 public:
  // `drawnTexts`: the texts drawn into the page's pictures; their linked
  // runs become areas (a text written as markup carries its links itself).
  PageLinkAreas(lm::PageRef page, const std::set<lm::ObjectRef>& drawnTexts);
  ~PageLinkAreas();
  PageLinkAreas(const PageLinkAreas&) = delete;
  PageLinkAreas& operator=(const PageLinkAreas&) = delete;

  // The parts inside `piece`, in its pixels, the topmost first.
  std::vector<LinkArea> In(const lm::Rect32& piece, const lm::htmlkit::HtmlDocFile& file);

 private:
  lm::exportkit::BlockArray paths_{10, 10}, texts_{10, 10};
  lm::exportkit::RecordArray rects_{sizeof(lm::FixedRect), 10, 10};
};

// A picture with the links of what it shows: inside one link when one area
// covers it, else with the areas as its image map named `mapName`. A
// rollover's events are repeated on every area, so that pointing at an area
// swaps the picture as pointing at the picture does. 1 ok.
int32_t WriteMappedImage(lm::exportkit::MarkupNode& root, const std::string& src, const lm::Rect32& piece,
                         const std::vector<LinkArea>& areas, const std::string& mapName,
                         const lm::htmlkit::SlicePicture* slice, const Rollover* rollover,
                         std::vector<std::string>& preloads);

}  // namespace lm::webpage
