#include "curve_text_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "char_scale.h"
#include "curve_text_draw.h"
#include "curve_text_flow.h"
#include "sdk/draw_port.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr Fixed kDegreesPerRadianFixed = 0x394BB8;
constexpr uint8_t kLayoutCarriageReturn = 13;

DrawPortProcs& LayoutPort() { return *ModuleHostGlobals->hostContext->drawPort; }

bool IsCarriageReturn(const CurveTextChar& entry) { return entry.count == 1 && entry.txt[0] == kLayoutCarriageReturn; }

FixedPoint Turned(const FixedPoint& p, const FixedPoint& centre, Fixed degrees) {
  const double a = FixedToDouble(degrees) * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double dh = FixedToDouble(p.h - centre.h), dv = FixedToDouble(p.v - centre.v);
  return {centre.v + DoubleToFixed(-dh * s + dv * c), centre.h + DoubleToFixed(dh * c + dv * s)};
}

void Grow(FixedRect& rect, const FixedPoint& p, bool first) {
  if (first) {
    rect = {p.v, p.h, p.v, p.h};
    return;
  }
  rect.top = std::min(rect.top, p.v);
  rect.left = std::min(rect.left, p.h);
  rect.bottom = std::max(rect.bottom, p.v);
  rect.right = std::max(rect.right, p.h);
}

// What the last layout of the working copy had when it had placed character
// i: the bounds of characters 0 to i and the path walk's place. A layout
// that keeps the characters before its first changed one takes up from the
// entry before it, so typing does not walk the whole text again, and the
// walk goes on exactly as a whole layout's would.
struct Placed {
  FixedRect bounds;
  PathDistanceCache cache;
};
std::vector<Placed>& WorkingCopyPlaces() {
  static std::vector<Placed> places;
  return places;
}

// Where the walk of the first line takes up again.
struct Resume {
  int32_t index = 0;
  Fixed position = 0;
  Fixed height = 0;
  PathDistanceCache cache{};
};

// The walk of one layout over the path copy.
class Walk {
 public:
  Walk(CurveTextRecord** block, const LayoutRequest& request, CurveTextToolState& state)
      : block_(block), request_(request), state_(state) {}

  LayoutStatus Run();

 private:
  struct Line {
    int32_t next = 0;
    Fixed height = 0;
    bool endedByReturn = false;
    bool stopped = false;
  };

  CurveTextRecord* R() const { return *block_; }
  int32_t PointAt(const FixedPoint* points, int32_t count, Fixed distance, FixedPoint* point) {
    return R()->reverseDirection != 0 ? Host().PointAtPathDistanceFromEnd(points, count, distance, &state_.cache, point)
                                      : Host().PointAtPathDistance(points, count, distance, &state_.cache, point);
  }
  // Radians of the path's direction at segment s.
  Fixed DirectionAt(const FixedPoint* points, int32_t count, int32_t s) const;
  Fixed NormalisedStart(Fixed start, Fixed length, bool keepOutside) const;
  Line LayOutLine(int32_t index, const FixedPoint* points, int32_t count, Fixed length, Fixed start, bool nextLine,
                  const Resume* resume = nullptr);
  // Whether the first line can take up at the first changed character, and where.
  bool ResumeAt(Fixed start, Fixed length, Resume* resume);
  void BoxChar(CurveTextChar& entry, int32_t index);
  void SetAnchorHandle(const FixedPoint* points, int32_t count);
  void KeepTrailingBlankAfterCut();

  CurveTextRecord** block_;
  const LayoutRequest& request_;
  CurveTextToolState& state_;
  bool closed_ = false;
  bool remeasure_ = false;
  bool boxed_ = false;
  int32_t anchorChar_ = -1;
  Fixed justifiedHalf_ = 0;
  std::vector<Placed>* places_ = nullptr;  // the working copy's, else null
};

Fixed Walk::DirectionAt(const FixedPoint* points, int32_t count, int32_t s) const {
  if (count < 2) return 0;
  s = std::clamp(s, 0, count - 1);
  if (R()->reverseDirection != 0) {
    const int32_t from = s > 0 ? s : 1;
    return Host().SegmentAngle(&points[from], &points[from - 1]);
  }
  const int32_t from = s + 1 < count ? s : count - 2;
  return Host().SegmentAngle(&points[from], &points[from + 1]);
}

Fixed Walk::NormalisedStart(Fixed start, Fixed length, bool keepOutside) const {
  if (start >= 0 && start <= length) return start;
  if (closed_) {
    // A closed path shorter than a point has no lap to count in.
    const int32_t laps = length >> 16;
    if (laps == 0) return 0;
    return start + Host().FixedMul(-length, IntToFixed((start >> 16) / laps - 1));
  }
  return keepOutside ? start : 0;
}

void Walk::BoxChar(CurveTextChar& entry, int32_t index) {
  const Fixed bottom = entry.theLoc.v + entry.realDescent;
  entry.encBox = {bottom - entry.height, entry.theLoc.h, bottom, entry.theLoc.h + entry.charLen};
  FixedPoint corners[4] = {{entry.encBox.bottom, entry.encBox.left},
                           {entry.encBox.top, entry.encBox.left},
                           {entry.encBox.bottom, entry.encBox.right},
                           {entry.encBox.top, entry.encBox.right}};
  const FixedPoint origin = R()->refOrigin;
  for (FixedPoint& corner : corners) {
    if ((R()->flags & kFlagVertical) == 0) corner = Turned(corner, entry.center, entry.angle);
    Grow(R()->objRect, {corner.v + origin.v, corner.h + origin.h}, !boxed_);
    boxed_ = true;
  }
  if (places_ != nullptr && size_t(index) == places_->size()) places_->push_back({R()->objRect, state_.cache});
}

bool Walk::ResumeAt(Fixed start, Fixed length, Resume* resume) {
  const int32_t first = request_.first;
  CurveTextRecord& r = *R();
  if (!request_.keepBefore || places_ == nullptr || remeasure_ || r.textAlign != kAlignLeft) return false;
  if (first <= 0 || first > r.numOfCharacters || size_t(first) > places_->size()) return false;
  // The characters before keep their places only while they all stood on
  // the first line, within the path, as the last layout put them.
  Fixed position = start, height = 0;
  CurveTextChar* table = CharTable(&r);
  for (int32_t i = 0; i < first; ++i) {
    CurveTextChar& entry = table[i];
    if (!request_.composing) NormaliseCountAndCode(entry);
    if (IsCarriageReturn(entry) || entry.angle == kNotPlaced) return false;
    const Fixed half = Fixed(entry.charLen >> 1);
    position += half;
    if (position >= length) return false;
    position += half + CurveTextStyleAt(&r, entry.styleIndex)->style.kerning;
    height = std::max(height, entry.height);
  }
  *resume = {first, position, height, (*places_)[size_t(first - 1)].cache};
  return true;
}

Walk::Line Walk::LayOutLine(int32_t index, const FixedPoint* points, int32_t count, Fixed length, Fixed start,
                            bool nextLine, const Resume* resume) {
  Line line;
  Fixed position = start;
  if (resume != nullptr) {
    index = resume->index;
    position = resume->position;
    line.height = resume->height;
    state_.cache = resume->cache;
  }
  bool wrapped = false;
  bool entering = nextLine && !closed_ && (start < 0 || start > length);
  for (int32_t i = index;; ++i) {
    // At the end of a chained record on an open path, the text that flowed
    // on comes back while it fits.
    if (i >= R()->numOfCharacters &&
        (closed_ || !request_.flow || !PullCharFromNext(request_.object, block_, position, length))) {
      break;
    }
    CurveTextChar* entry = CharTable(R()) + i;
    if (!request_.composing) NormaliseCountAndCode(*entry);
    const bool isReturn = IsCarriageReturn(*entry);
    if (remeasure_) MeasureCurveTextChar(R(), *entry, i);
    if (isReturn) entry->charLen = 5;
    if (R()->textAlign == kAlignCentre && anchorChar_ < 0 && position + entry->charLen > state_.anchorDistance) {
      anchorChar_ = i;
    }
    const Fixed half = R()->textAlign == kAlignJustified ? justifiedHalf_ : Fixed(entry->charLen >> 1);
    const Fixed kern = CurveTextStyleAt(R(), entry->styleIndex)->style.kerning;
    position += half;
    if (entering) {
      entry->angle = kNotPlaced;
      if (position > 0 && position < length) entering = false;
      position += half + kern;
      continue;
    }
    if (closed_ && wrapped && position >= start) {
      if (HandleOverflow(i, request_.object, block_, request_.flow) == 0) {
        line.stopped = true;
        return line;
      }
      entry = CharTable(R()) + i;
    }
    bool beyond = false;
    if (position >= length && !isReturn) {
      if (closed_) {
        wrapped = true;
        position -= length;
      } else {
        if (HandleOverflow(i, request_.object, block_, request_.flow) == 0) {
          line.stopped = true;
          return line;
        }
        entry = CharTable(R()) + i;
        if (i == 0) {
          position -= length;
        } else {
          const CurveTextChar& previous = CharTable(R())[i - 1];
          const Fixed radians = Host().FixedDiv(previous.angle, kDegreesPerRadianFixed);
          entry->angle = previous.angle;
          entry->center.h = previous.center.h + Host().FractMul(Host().FractCos(radians), entry->charLen);
          entry->center.v = previous.center.v - Host().FractMul(Host().FractSin(radians), entry->charLen);
          beyond = true;
        }
      }
    }
    if (!beyond) {
      FixedPoint point{};
      const int32_t segment = PointAt(points, count, position, &point);
      entry->center = {point.v - R()->refOrigin.v, point.h - R()->refOrigin.h};
      entry->angle = Host().FixedMul(DirectionAt(points, count, segment), kDegreesPerRadianFixed);
    }
    PlaceCharOrigin(*entry, entry->charLen >> 1, R()->verticalAlign);
    if (request_.draw && i >= request_.first) DrawCurveTextChar(R(), *entry, true, request_.object, i, 0);
    BoxChar(*entry, i);
    position += half + kern;
    line.height = std::max(line.height, entry->height);
    if (isReturn) {
      line.next = i + 1;
      line.endedByReturn = true;
      return line;
    }
  }
  line.next = R()->numOfCharacters;
  return line;
}

void Walk::SetAnchorHandle(const FixedPoint* points, int32_t count) {
  CurveTextRecord& r = *R();
  const int32_t n = r.numOfCharacters;
  auto fromChar = [&r](const CurveTextChar& c, Fixed h) {
    r.anchorPoint = c.center;
    r.anchorAngle = Host().FixedDiv(c.angle, kDegreesPerRadianFixed);
    r.anchorStart = {c.theLoc.v + c.realDescent, h};
    r.anchorEnd = {c.theLoc.v - c.height, h};
  };
  if (r.textAlign == kAlignCentre) {
    FixedPoint point{};
    const int32_t segment = PointAt(points, count, state_.anchorDistance, &point);
    r.anchorPoint = {point.v - r.refOrigin.v, point.h - r.refOrigin.h};
    r.anchorAngle = DirectionAt(points, count, segment);
    const CurveTextChar& c = CharTable(&r)[std::clamp(anchorChar_, 0, n - 1)];
    r.anchorStart = {r.anchorPoint.v + c.theLoc.v + c.realDescent - c.center.v, r.anchorPoint.h};
    r.anchorEnd = {r.anchorStart.v - c.height, r.anchorStart.h};
    r.anchorIndex = int16_t(anchorChar_);
  } else if (r.textAlign == kAlignRight) {
    const CurveTextChar& c = CharTable(&r)[n >= 2 ? n - 2 : 0];
    fromChar(c, c.theLoc.h + c.charLen);
    r.anchorIndex = int16_t(n - 1);
  } else {
    const CurveTextChar& c = CharTable(&r)[0];
    fromChar(c, c.theLoc.h);
    if (r.textAlign == kAlignJustified && !closed_) r.anchorStart = {0x7FFFFFFF, 0x7FFFFFFF};
    r.anchorIndex = 0;
  }
}

void Walk::KeepTrailingBlankAfterCut() {
  CurveTextRecord& r = *R();
  if (request_.object != -1 || r.numOfCharacters < 2) return;
  CurveTextChar* table = CharTable(&r);
  CurveTextChar& last = table[r.numOfCharacters - 1];
  const CurveTextChar& before = table[r.numOfCharacters - 2];
  last = before;
  last.theLoc.h += before.charLen;
  last.txt[0] = ' ';
  last.txt[1] = 0;
  last.count = 1;
  last.encBox.left = before.encBox.right;
  last.encBox.right = before.encBox.right + kFixedOne;
  last.charLen = kFixedOne;
}

LayoutStatus Walk::Run() {
  UpgradeCurveTextVersion(R());
  const Fixed savedOffset = R()->pathOffset;
  remeasure_ = request_.remeasure;
  const MemBlock path = PathCopy();
  const int32_t count = path != nullptr ? PointBlockCount(path) : 0;
  if (count == 0) {
    if (request_.object == -1 && !request_.standalone) WorkingCopyPlaces().clear();
    R()->anchorIndex = -1;
    R()->anchorPoint = R()->anchorStart = R()->anchorEnd = {};
    return kLayoutDone;
  }
  const FixedPoint* points = PointBlockPoints(path);
  places_ = request_.object == -1 && !request_.standalone ? &WorkingCopyPlaces() : nullptr;
  state_.cache = {};
  LayoutPort().SetPenMode(request_.penMode);
  Fixed start = AlignmentStart(R(), &remeasure_);
  Fixed length = 0;
  Host().FindPathSegmentAt(points, count, &points[0], nullptr, nullptr, &length);
  state_.pathLength = length;
  R()->pathLength = length;
  closed_ = count > 1 && points[0] == points[count - 1];
  FixedRect bounds{};
  if (state_.path == -1 || Host().GetObjectBounds(state_.path, &bounds) != 0) {
    bounds = {points[0].v, points[0].h, points[0].v, points[0].h};
    for (int32_t i = 1; i < count; ++i) Grow(bounds, points[i], false);
  }
  R()->refOrigin = {bounds.top, bounds.left};
  start = NormalisedStart(start, length, false);
  const Fixed firstAnchor = state_.anchorDistance;
  if (R()->textAlign == kAlignJustified) {
    if (!closed_) start = 0;
    // Nothing to spread: no character gets a share of the path.
    justifiedHalf_ = R()->numOfCharacters > 0 ? Fixed(length / (2 * R()->numOfCharacters)) : 0;
  }
  R()->objRect = {R()->refOrigin.v, R()->refOrigin.h, R()->refOrigin.v, R()->refOrigin.h};
  boxed_ = false;
  Resume resume;
  const bool resumes = ResumeAt(start, length, &resume);
  if (places_ != nullptr) places_->resize(resumes ? size_t(resume.index) : 0);
  if (resumes) {
    R()->objRect = places_->back().bounds;
    boxed_ = true;
  }
  Line line = LayOutLine(0, points, count, length, start, false, resumes ? &resume : nullptr);
  int32_t lines = 1;
  while (!line.stopped && line.endedByReturn && line.next < R()->numOfCharacters) {
    if (lines == 1 || R()->pathOffset < 0) {
      R()->pathOffset = line.height;
    } else {
      R()->pathOffset += line.height;
    }
    const MemBlock moved = MovedPath(points, count, R()->pathOffset);
    if (moved == nullptr) break;
    const FixedPoint* movedPoints = PointBlockPoints(moved);
    const int32_t movedCount = PointBlockCount(moved);
    // The next line is anchored where the first line's anchor lies across the path.
    FixedPoint anchor{};
    state_.cache = {};
    PointAt(points, count, firstAnchor, &anchor);
    Fixed along = 0, movedLength = 0;
    Host().FindPathSegmentAt(movedPoints, movedCount, &anchor, nullptr, &along, &movedLength);
    state_.anchorDistance = R()->reverseDirection != 0 ? movedLength - along : along;
    state_.pathLength = movedLength;
    state_.cache = {};
    Fixed next = AlignmentStart(R(), &remeasure_);
    next = NormalisedStart(next, movedLength, true);
    if (R()->textAlign == kAlignJustified && !closed_) next = 0;
    line = LayOutLine(line.next, movedPoints, movedCount, movedLength, next, true);
    Host().FreeMemBlock(moved);
    ++lines;
  }
  state_.anchorDistance = firstAnchor;
  state_.pathLength = length;
  state_.cache = {};
  if (line.stopped) KeepTrailingBlankAfterCut();
  R()->pathOffset = savedOffset;
  Fixed total = 0;
  for (int32_t i = 0; i < R()->numOfCharacters; ++i) total += CharTable(R())[i].charLen;
  R()->textLength = total;
  R()->anchorIndex = -1;
  if (R()->numOfCharacters > 0) SetAnchorHandle(points, count);
  return line.stopped ? kLayoutDidNotFit : kLayoutDone;
}

}  // namespace

MemBlock MovedPath(const FixedPoint* points, int32_t count, Fixed across) {
  return Host().FlattenPath(points, count, -across);
}

Fixed StyleSize(const CurveTextStyleElement& element) {
  return Fixed(uint32_t(uint16_t(element.style.size)) << 16 | element.style.sizeFraction);
}

void ApplyStyleToPort(const CurveTextStyleElement& element, Fixed size) {
  DrawPortProcs& port = LayoutPort();
  port.SetTextFont(element.style.font);
  port.SetTextSize(size);
  port.SetTextStyle(element.style.face);
}

void NormaliseCountAndCode(CurveTextChar& entry) {
  if ((entry.count != 1 && entry.count != 2) || entry.drawCode == 2) {
    const uint8_t count = uint8_t(entry.count);
    entry.count = int8_t(entry.drawCode);
    entry.drawCode = count;
  }
}

uint8_t CasedChar(CurveTextRecord* record, int32_t index, const CurveTextStyleElement& element, bool* small) {
  const CurveTextChar& entry = CharTable(record)[index];
  uint8_t c = entry.txt[0] == '\t' ? uint8_t(' ') : entry.txt[0];
  *small = false;
  if (entry.count != 1) return c;
  const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
  const uint32_t rules = element.style.flags;
  auto toUpper = [](uint8_t ch) { return ch >= 'a' && ch <= 'z' ? uint8_t(ch - 32) : ch; };
  auto toLower = [](uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? uint8_t(ch + 32) : ch; };
  if (rules & kRunUpperCase) {
    if (lower) c = toUpper(c);
  } else if (rules & kRunLowerCase) {
    if (upper) c = toLower(c);
    if ((rules & kRunSmallCaps) && c != ' ') {
      *small = c >= 'a' && c <= 'z';
      c = toUpper(c);
    }
  } else if (rules & kRunTitleCase) {
    if (upper || lower) {
      const bool afterBlank = index == 0 || CharTable(record)[index - 1].txt[0] == ' ';
      c = afterBlank ? toUpper(c) : toLower(c);
    }
    if ((rules & kRunSmallCaps) && c >= 'a' && c <= 'z') {
      *small = true;
      c = toUpper(c);
    }
  } else if (rules & kRunSmallCaps) {
    if (lower) {
      *small = true;
      c = toUpper(c);
    }
  }
  return c;
}

void MeasureCurveTextChar(CurveTextRecord* record, CurveTextChar& entry, int32_t index) {
  const CurveTextStyleElement& element = *CurveTextStyleAt(record, entry.styleIndex);
  DrawPortProcs& port = LayoutPort();
  Fixed scaleH = kFixedOne, scaleV = kFixedOne;
  port.GetPortScale(&scaleH, &scaleV);
  port.SetPortScale(kFixedOne, kFixedOne);
  if (entry.txt[0] == '\t') entry.txt[0] = ' ';
  bool small = false;
  const uint8_t shown = CasedChar(record, index, element, &small);
  const Fixed size = StyleSize(element);
  ApplyStyleToPort(element, small ? std::max<Fixed>(IntToFixed(std::max(1, element.style.size * 3 / 4)), 0) : size);
  char bytes[2] = {char(shown), char(entry.txt[1])};
  entry.charLen = port.MeasureText(bytes, entry.count == 2 ? 2 : 1);
  FontMetrics metrics{};
  Host().GetFontMetrics(&metrics);
  if (small) ApplyStyleToPort(element, size);
  port.SetPortScale(scaleH, scaleV);
  const Fixed shift = element.style.shift;
  // A rescaled style's characters take the room their stretch gives them.
  const CharScale scale = CharScaleOf(element);
  entry.charLen = DoubleToFixed(FixedToDouble(entry.charLen) * scale.h);
  const Fixed ascent = DoubleToFixed(metrics.ascent * scale.v);
  entry.height =
      DoubleToFixed((metrics.ascent + metrics.descent + metrics.leading) * scale.v) + (shift < 0 ? -shift : shift);
  const Fixed top = shift < 0 ? ascent - shift : ascent;
  entry.realDescent = entry.height - top;
  switch (record->verticalAlign) {
    case 0: entry.descent = top; break;
    case 1:
    case 4: entry.descent = entry.realDescent; break;
    case 2: entry.descent = top / 2; break;
    case 3: entry.descent = 0; break;
    default: break;
  }
}

void PlaceCharOrigin(CurveTextChar& entry, Fixed half, int32_t verticalAlign) {
  entry.theLoc.h = entry.center.h - half;
  entry.theLoc.v = entry.center.v;
  if (entry.count == 2 && Host().CurrentFontIsDoubleByte() != 0) entry.theLoc.v = entry.center.v - entry.descent;
  if (entry.realDescent == entry.descent) return;
  if (verticalAlign == 0) {
    entry.theLoc.v += entry.descent;
  } else if (verticalAlign == 2) {
    entry.theLoc.v += entry.descent - entry.realDescent;
  } else if (verticalAlign == 3) {
    entry.theLoc.v -= entry.realDescent;
  }
}

Fixed AlignmentStart(CurveTextRecord* record, bool* remeasure) {
  const CurveTextToolState* state = ToolState();
  const Fixed anchor = state != nullptr ? state->anchorDistance : 0;
  if (record->textAlign != kAlignCentre && record->textAlign != kAlignRight) return anchor;
  if (*remeasure || record->textLength == 0) {
    for (int32_t i = 0; i < record->numOfCharacters; ++i) {
      MeasureCurveTextChar(record, CharTable(record)[i], i);
    }
    *remeasure = false;
  }
  Fixed total = 0;
  for (int32_t i = 0; i < record->numOfCharacters; ++i) total += CharTable(record)[i].charLen;
  record->textLength = total;
  return record->textAlign == kAlignCentre ? anchor - (total >> 1) : anchor - total;
}

LayoutStatus CurveTextLayout(CurveTextRecord** block, const LayoutRequest& request) {
  if (block == nullptr || *block == nullptr || ((*block)->flags & kFlagReceiver) != 0) return kLayoutDone;
  CurveTextToolState* state = ToolState();
  if (state == nullptr) return kLayoutDone;
  return Walk(block, request, *state).Run();
}

}  // namespace lm::pathglyph
