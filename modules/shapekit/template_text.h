// "Easy Shape Template": the selected objects' points as the text of a
// 'BPts' chunk, a column of long constants ("N" "L," and a line end): its
// length in bytes, then per object the number of objects still to follow,
// its point count and its points as 16.16 fractions of the selection's
// bounds (vertical first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/geometry.h"

namespace lm::shapekit {

struct TemplateSource {
  std::vector<FixedPoint> points;
};

// The text for `objects` within `bounds`; empty when they give no points.
// `divide` is the host's 16.16 division.
std::string TemplateText(const std::vector<TemplateSource>& objects, const FixedRect& bounds,
                         Fixed (*divide)(Fixed, Fixed));

// Menu command 1: the selection's text into a file the user names in the
// save dialog, written whole or not at all; selected objects that give no
// points are left out. 0, -1 when none gave points (the file is then empty), -128 when the dialog was cancelled, or
// the write's error.
int32_t WriteTemplateText();

}  // namespace lm::shapekit
