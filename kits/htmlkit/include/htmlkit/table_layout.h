// The table layout of a page's boxes: the distinct box edges become the
// column and row cuts of one grid, every box takes the grid places it
// covers, text boxes take over the empty places beside and below them in
// the direction of their alignment, every empty area becomes a spacer cell,
// and a one-pixel row and column of definer cells fix the widths and heights
// the browser gives the grid.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "htmlkit/table_cells.h"
#include "sdk/image_records.h"

namespace lm::htmlkit {

enum BoxCellFlag : uint32_t {
  kBoxDefiner = 0x01,  // a cell of the definer row or column, made here
  kBoxSpacer = 0x02,   // an empty area, made here
  kBoxImage = 0x04,
  kBoxText = 0x08,  // may grow into empty places
  kBoxUnframedText = 0x10,
  kBoxFramedParagraph = 0x20,  // a paragraph of text that flows through frames
  kBoxAlignLeft = 0x40,
  kBoxAlignRight = 0x80,  // a text box with neither is centred
  kBoxKeepSize = 0x100,
};

// The most boxes one grid takes, and the largest pixel coordinate.
inline constexpr size_t kMaxTableBoxes = 0x7FFF;
inline constexpr int32_t kMaxTableCoordinate = 0xFFFF;

// Lays the boxes of `cells` (x, y, width, height and flags set) out on the
// grid of their edges and a `width` x `height` page, either of which may be
// null or 0. Columns and rows count from 1, bounds inclusive; number 0 is the
// definer row or column. On success the list also holds the spacer and, with
// `definers`, the definer cells, sorted by first row and then first column;
// a box with no place on the grid (no area, or covered wholly by a later one)
// leaves the list; *width and *height are the table's size. 0 and the reason
// in *reason when the list is empty, holds more than kMaxTableBoxes boxes, a
// box or the page reaches outside 0 to kMaxTableCoordinate, the grid would
// need more words than 16-bit ids or memory allow; the list is then unchanged.
int32_t LayOutCells(std::vector<TableCell>& cells, int32_t* width, int32_t* height, bool definers, std::string* reason);

// Pieces of a page that are shown as pictures, in pixels.
// 1 when a and b overlap (touching edges do not).
bool RectsOverlap(const Rect32& a, const Rect32& b);
// 1 when `a` lies inside `b` and b reaches beyond it on some side: two
// identical rectangles are not inside each other.
bool RectInsideRect(const Rect32& a, const Rect32& b);
// Cuts `cut` out of every piece it overlaps: such a piece becomes up to four
// pieces around it, split the way whose cut lines are shorter (full-width
// strips above and below on a tie). The pieces keep their order.
void SubtractRect(std::vector<Rect32>& pieces, const Rect32& cut);
// Rectangles filed by the squares of a coarse grid they touch, so that the
// ones near a rectangle are found without looking at all of them.
class RectIndex {
 public:
  void Insert(const Rect32& rect, size_t id);
  // The ids of the filed rectangles that overlap `rect`, each once, in
  // filing order.
  std::vector<size_t> Overlapping(const Rect32& rect) const;

 private:
  static constexpr int32_t kSquare = 64;
  std::vector<Rect32> rects_;
  std::vector<size_t> ids_;
  std::unordered_map<uint64_t, std::vector<size_t>> squares_;  // square -> positions in rects_
};

// The pieces without overlaps, in their order: each keeps what no earlier
// one covers, so a piece inside an earlier one goes.
std::vector<Rect32> DisjointPieces(const std::vector<Rect32>& pieces);

// A group of rectangles that meet, as one rectangle around them all.
struct MergedArea {
  Rect32 area;
  size_t first;    // the group's first rectangle in the input
  size_t members;  // how many rectangles it holds
};
// The rectangles that overlap, directly or through others, joined into the
// rectangle around them, until no two results overlap; empty rectangles
// are left out. In the order of each group's first rectangle.
std::vector<MergedArea> MergeOverlapping(const std::vector<Rect32>& rects);

}  // namespace lm::htmlkit
