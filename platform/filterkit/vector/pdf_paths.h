// The shapes of a page's drawing before they become records: a path of the
// graphics state as chains of cubic segments, and a mask's painted cells as
// rectangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "record_emitter.h"

class GfxState;

namespace filterkit::detail {

// The painted cells of a mask as rectangles in cell units, row 0 at the
// top: each row's runs of painted cells, a run carried on through the rows
// below for as long as they repeat it. `row` gives each row's cells, 1 where
// painted, or null when the data ends early. None when the mask needs more
// than `most` rectangles or its data ends early.
struct CellRectangle {
  int left, top, right, bottom;
};
using Rectangles = std::optional<std::vector<CellRectangle>>;
Rectangles PaintedRectangles(int width, int height, size_t most, const std::function<const uint8_t*(int y)>& row);

// One subpath as a chain of cubic segments (lines become straight cubics).
struct Piece {
  std::vector<Point> chain;  // 1 + 3k points
  bool curved = false;
  bool closed = false;                  // closed by the file (h, re): its ends meet in a join
  std::vector<Point> Corners() const {  // the end points, for a subpath of lines
    std::vector<Point> points;
    for (size_t i = 0; i < chain.size(); i += 3) points.push_back(chain[i]);
    return points;
  }
};

// The path's subpaths in device space; subpaths of one point are left out.
std::vector<Piece> PiecesOf(GfxState* state);
// The subpaths that enclose an area: two segments at least.
std::vector<Piece> AreaPieces(GfxState* state);

}  // namespace filterkit::detail
