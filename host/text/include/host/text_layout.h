// The one line layout of the host's text: what is drawn, measured,
// hit-tested, exported and reported in a text's line table all comes from
// here. A greedy breaker fills each line with the words that fit on the
// fonts' advances (the style's tracking added to every advance, never below
// 0), inside the frame's shape, the wrap bands or slant of its shape block,
// and, for a frame of a linked story, only as far down as its capacity.
//
// The layout always ends in bounded steps: every line takes at least one
// character, a row with no room is skipped only while it lies inside the
// frame, and what cannot be placed is overflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/text_content.h"
#include "sdk/geometry.h"
#include "sdk/text_layout_records.h"

namespace lm::host {

class Fonts;

// The outline the lines of a frame keep inside.
enum class FrameShape : int16_t { kRectangle = 1, kRoundedRectangle = 2, kOval = 3, kDiamond = 4 };

// What a slant block's owner is asked for one line (message 78): its
// height and its top from the frame's top; the answer is the shift of the
// line's start, or nothing when the owner did not answer.
using SlantOffsetProc = std::function<std::optional<double>(double lineHeight, double lineTop)>;

// The width and height (points) of the inline picture a picture character
// of `style` stands for; nothing when it stands for none.
struct InlinePictureSize {
  double width = 0;
  double height = 0;
};
using InlinePictureProc = std::function<std::optional<InlinePictureSize>(const TextStyle& style)>;

struct LayoutFrame {
  double left = 0, top = 0, right = 0, bottom = 0;  // document points
  // Kept clear inside each edge.
  double insetTop = 0, insetLeft = 0, insetBottom = 0, insetRight = 0;
  FrameShape shape = FrameShape::kRectangle;
  // Lines are not broken to the width; the text is as wide as its widest
  // line (auto-sized text).
  bool autoSize = false;
};

// An area lines keep clear of, document points: the rectangle, or the oval
// inside it.
struct RepelArea {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool oval = false;
};

struct LayoutRequest {
  LayoutFrame frame;
  // The frame's shape block, as its bytes; empty: none.
  std::span<const std::byte> shapeBlock;
  // The extra spacing of each line, kept from the previous layout.
  std::vector<double> lineSpacing;
  SlantOffsetProc slant;
  // Sizes the picture characters; without it they are laid out as glyphs.
  InlinePictureProc inlinePicture;
  // The areas of other objects that the lines flow around.
  std::vector<RepelArea> repellers;
  // Vertical text: the characters stand upright one under the other, each
  // taking its font's line height, in columns from the frame's right edge
  // leftwards; the columns keep clear of the repelling areas, take their
  // room from the shape block's bands (measured on the frame turned a
  // quarter), shift down by the slant and fill the frame's width as far as
  // a link's capacity lets them.
  bool vertical = false;
};

struct LaidLine {
  int32_t start = 0;       // first character
  int32_t end = 0;         // one past the last, its spaces and return included
  int32_t visibleEnd = 0;  // one past the last character drawn
  double top = 0;          // document points
  double ascent = 0;
  double fontHeight = 0;
  double height = 0;  // to the next line's top, its extra spacing included
  double extraSpacing = 0;
  double left = 0;  // the line's first caret
  // The advance of the hyphen drawn after the last character when the line
  // breaks a word; 0 for the other lines.
  double hyphen = 0;
  // Caret positions of the line's characters: carets[i] is where character
  // start + i begins; one more for the end of the line. Tracking, tabs,
  // alignment and justification are in them.
  std::vector<double> carets;
  // The characters that do not sit where the plain advance of the one
  // before puts them (tracking, tabs, spacing, justification moved them):
  // a drawn run of glyphs starts at each.
  std::vector<int32_t> moved;
  double Width() const { return carets.empty() ? 0 : carets[size_t(visibleEnd - start)] + hyphen - carets.front(); }
  double Baseline() const { return top + ascent; }
};

struct TextLayout {
  // The lines of vertical text are its columns, laid out as lines of the
  // frame turned a quarter: a column's `top` and `height` run leftwards from
  // the origin (its document right edge is -top, its left -(top + height)),
  // its carets are document verticals.
  bool vertical = false;
  std::vector<LaidLine> lines;
  // The first character that did not fit (the text's length when all did).
  int32_t overflow = 0;
  double usedHeight = 0;  // from the frame's top to the last line's bottom
  // What the frame's text needs: the used height, or, when a capacity
  // refused lines, to the bottom of the first line it refused (so more than
  // the capacity exactly when text overflows it).
  double neededHeight = 0;
  double widest = 0;  // the widest line's width
  // Set when the shape block was not used: what was wrong with it.
  std::string shapeProblem;
  // The line table: one TextLineEntry per line and a zeroed one after them
  // (for vertical text each column's `top` is its distance leftwards from
  // the frame's right edge and its `left` its start down from the top).
  std::vector<TextLineEntry> LineTable(const LayoutFrame& frame) const;
  std::vector<int32_t> LineStarts() const;  // one per line, then the end of the last
  // The same tables written over `out`, whose storage is reused.
  void LineTableInto(const LayoutFrame& frame, std::vector<TextLineEntry>& out) const;
  void LineStartsInto(std::vector<int32_t>& out) const;
  // The line holding `offset` (the last line for the text's end).
  int32_t LineOf(int32_t offset) const;
  // The character boundary nearest to a point, in document points.
  int32_t OffsetAt(double h, double v, int32_t length) const;
  // The caret before `offset` placed on `line` (a document rectangle): an upright bar over the line's height, or for
  // vertical text a flat bar across the column; an offset at or past the line's last drawn character gives the caret
  // past the line's whole width (or length).
  FixedRect CaretOn(int32_t line, int32_t offset) const;
};

// What a shape block says, once checked against its size.
struct ShapeBlockView {
  uint16_t kind = 0;
  const TextShapeHeader* header = nullptr;
  std::span<const WrapBand> bands;
  size_t linkOffset = 0;  // 0: no link data
  std::string problem;
};
// Reads a shape block; a block whose size or kind is wrong gives a view
// with only `problem` set and is never read past its size.
ShapeBlockView ReadShapeBlock(std::span<const std::byte> block);
// The link data of a stored text: its shape block's, when the text is
// marked linked.
std::optional<TextLinkData> StoredLinkOf(const TextContent& text);
// Where a shape block of `size` bytes with `header` keeps its link data; 0 when it has none.
size_t LinkDataOffset(const TextShapeHeader& header, size_t size);

TextLayout LayOutText(const Fonts& fonts, const TextContent& content, const LayoutRequest& request);
// The same layout, shared with the layouts kept for the next request of the
// same text: a request that only reads it copies nothing.
std::shared_ptr<const TextLayout> SharedLayOutText(const Fonts& fonts, const TextContent& content,
                                                   const LayoutRequest& request);
// A shared layout as a value of its own: handed over whole when nobody else
// holds it (a layout that was not kept), copied otherwise.
TextLayout LayoutValue(std::shared_ptr<const TextLayout> layout);

// The frame takes a text's outline and insets (a shape of 0 is a rectangle).
void ApplyFrameInfo(const TextFrameInfo& info, LayoutFrame& frame);

// The advance of characters [from, to) of one style, tracking included and
// clamped at 0 per character: what the layout places them with.
double StyledAdvance(const Fonts& fonts, const TextStyle& style, std::string_view chars);
double StyleSize(const TextStyle& style);
int16_t StyleFace(const TextStyle& style);

}  // namespace lm::host
