// The areas of a text object's links as the exporters ask for them: one
// closed quadrilateral for each line piece of each linked run, with the
// run's URL and its link reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::linkmarks {

struct TextLinkArea {
  FixedPoint points[5];  // vertical first; the fifth repeats the first
  std::string url;       // control characters removed
  int32_t reference;
};

// The caret rectangles of a line piece give its area: from the start's
// caret to the end's, over the line's height (upright carets), or down the
// column's width (the flat carets of vertical text).
void BuildLineArea(const FixedRect& start, const FixedRect& end, bool vertical, FixedPoint (&points)[5]);

// Every linked run's areas, in run and line order, on the page (through
// the object's transformation); none for an object whose text cannot be read.
std::vector<TextLinkArea> BuildTextLinkAreas(ObjectRef object);

}  // namespace lm::linkmarks
