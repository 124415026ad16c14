// Layout of a curve text along its path: every character measured, centred
// on the path, turned to its direction and boxed; lines after a carriage
// return run on copies of the path moved across it by the line heights.
#pragma once

#include <cstdint>

#include "curve_text_record.h"

namespace lm::pathglyph {

inline constexpr double kDegreesPerRadian = 57.2958;

enum LayoutStatus : int32_t { kLayoutDone = 0, kLayoutDidNotFit = 1, kLayoutPulled = 2 };

struct LayoutRequest {
  int32_t first = 0;       // characters from here on are drawn
  ObjectRef object = -1;   // -1: the working record of the tool state
  bool remeasure = false;  // measure every character again
  int32_t penMode = 8;     // given to the port first
  bool draw = false;       // draw each character once placed
  bool flow = false;       // characters that do not fit move to the next object of a chain
  // Only characters from `first` on changed since the working copy was last
  // laid out: those before keep their places and are not walked again.
  bool keepBefore = false;
  // The drawCode of the characters marks how the input method shows them:
  // no entry is read as one with count and drawCode the other way round.
  bool composing = false;
  // The record is no object's and not the working copy (a stored form
  // drawn for a picture): nothing is kept of its walk.
  bool standalone = false;
};

// Lays the record out along the path copy of the tool state (the block may
// move when characters flow in or out); the status says why it stopped.
LayoutStatus CurveTextLayout(CurveTextRecord** block, const LayoutRequest& request);

// The distance along the path where the first character starts.
Fixed AlignmentStart(CurveTextRecord* record, bool* remeasure);
// charLen, height, realDescent and descent of the entry in its style.
void MeasureCurveTextChar(CurveTextRecord* record, CurveTextChar& entry, int32_t index);
// theLoc from center by the vertical alignment.
void PlaceCharOrigin(CurveTextChar& entry, Fixed half, int32_t verticalAlign);

// The record's distance across the path runs to the right of the direction
// of travel (below a left-to-right path); the host's parallel path takes
// its distance to the left. A new point block, or null.
MemBlock MovedPath(const FixedPoint* points, int32_t count, Fixed across);

// The port's text settings of a style element at `size`.
void ApplyStyleToPort(const CurveTextStyleElement& element, Fixed size);
Fixed StyleSize(const CurveTextStyleElement& element);

// The reading rule: entries that hold count and drawCode the other way round.
void NormaliseCountAndCode(CurveTextChar& entry);
// The character as the case rules of its style show it; `small` is set when
// it is shown as a small capital (at three quarters of the size).
uint8_t CasedChar(CurveTextRecord* record, int32_t index, const CurveTextStyleElement& element, bool* small);

}  // namespace lm::pathglyph
