// The tab stops and indents of a text ruler as values: a paragraph's ruler
// read from the host's bytes, its edits (add, move, remove), the merged list
// a selection of several paragraphs shows, the default tab marks after the
// last tab stop, what a point on the ruler hits and how far a marker may be
// dragged. Positions are document units (Fixed points) from the text's start
// edge; the ruler's length is the text's width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/text_records.h"

namespace lm::fontstyler {

inline constexpr Fixed kMinIndentGap = 18 << 16;    // between an indent and the right margin
inline constexpr Fixed kMinTabInterval = 18 << 16;  // the least default tab interval
inline constexpr int32_t kMarkerTolerance = 7;      // pixels around a marker that hit it
inline constexpr int32_t kDefaultMarkTolerance = 2;
inline constexpr int32_t kLeftMarginReach = 3;  // pixels from the marker edge where the left margin is hit
inline constexpr int32_t kDefaultMarkReach = 6;

struct Ruler {
  RulerRecord header{};  // tabCount follows `tabs` when written
  std::vector<TabStop> tabs;
  bool operator==(const Ruler& other) const;
};

// A ruler of `available` bytes. Tab stops its bytes do not hold are left
// out, and so is each one that lies before the one kept ahead of it; false
// when not even the header is there.
bool ReadRuler(const void* data, size_t available, Ruler& ruler);
std::vector<std::byte> RulerBytes(const Ruler& ruler);
Ruler NewRuler();  // no tab stops, the default interval

// Puts `tab` before the first tab stop at a greater position (one at exactly
// its position is replaced); its index from 1.
int32_t InsertTab(Ruler& ruler, const TabStop& tab);
// Tab stop `index` (from 1) takes `position` and its place in order; its new index.
int32_t MoveTab(Ruler& ruler, int32_t index, Fixed position);
bool RemoveTab(Ruler& ruler, int32_t index);

// The tab stops a selection of paragraphs shows: one shared by every
// paragraph at the same position once, with the kind and leader of the
// first paragraph that has it; the others marked (mark 1) as mixed.
struct MergedTabs {
  std::vector<TabStop> tabs;
  bool mixed = false;
  Fixed last = 0;  // the greatest position shown (0 without tab stops)
};
MergedTabs MergeTabs(const std::vector<Ruler>& paragraphs);

// Positions of the default tab marks after `last`, below `end`.
std::vector<Fixed> DefaultMarks(Fixed interval, Fixed last, Fixed end);

// The three indents of a paragraph: first-line and left from the start
// edge, the right margin back from the end edge.
struct Indents {
  Fixed firstLine = 0;
  Fixed left = 0;
  Fixed right = 0;
};
enum IndentHit : int32_t { kHitNone = 0, kHitFirstLine = 1, kHitLeftMargin = 2, kHitRightMargin = 3 };

// The point on the ruler: `position` along it, `edge` its distance in
// pixels from the edge the markers stand on, `tolerance` the hit reach of
// kMarkerTolerance pixels in document units, `length` the ruler's.
struct RulerPoint {
  Fixed position = 0;
  int32_t edge = 0;
  Fixed length = 0;
};
IndentHit HitIndent(const Indents& indents, const RulerPoint& at, Fixed tolerance);
// The index (from 1) of the first tab stop within `tolerance`, 0 none.
int32_t HitTab(const std::vector<TabStop>& tabs, Fixed position, Fixed tolerance);
// The number n of the default mark at n * interval that is hit, counted
// from the start edge (0 none): only marks from `last` on count.
int32_t HitDefaultMark(Fixed interval, Fixed last, const RulerPoint& at, Fixed tolerance);
// A click that adds a tab stop must keep this far from the indents and the right margin.
bool MayAddTabAt(const Indents& indents, const RulerPoint& at, Fixed tolerance);

// Where a dragged marker may go along the ruler [low, high]: the indents
// keep 18 pt from the right margin and the right margin as far from the
// greater indent; the first-line indent travels with a dragged left margin.
struct DragLimits {
  Fixed low = 0;
  Fixed high = 0;
};
DragLimits MarkerDragLimits(IndentHit marker, const Indents& indents, Fixed length);
DragLimits TabDragLimits(const Indents& indents, Fixed length);
Fixed Clamp(const DragLimits& limits, Fixed position);
// The default interval when default mark `n` is dragged to `position`.
Fixed IntervalForMark(Fixed position, int32_t n);

// What the rulers showed last: a ruler changes the view when any of it
// differs. Only kSnapshotTabs tab stops are kept, so a ruler with more
// always counts as changed.
inline constexpr size_t kSnapshotTabs = 10;
struct RulerSnapshot {
  int32_t view = -1;  // -1: repaint whatever is read
  int32_t styleWords[3] = {};
  int16_t state = 0;  // 1 the text had a ruler, 2 not
  FixedRect textRect{};
  RulerRecord header{-1, 0, {}};  // tabCount: the ruler's whole count
  TabStop tabs[kSnapshotTabs] = {};
  Indents indents;
};
// True when what is read now differs from what was shown.
bool SnapshotDiffers(const RulerSnapshot& shown, const RulerSnapshot& now);
RulerSnapshot TakeSnapshot(int32_t view, const Ruler* ruler, const FixedRect& rect, const Indents& indents);

}  // namespace lm::fontstyler
