#include "overflow_mark.h"

#include <algorithm>

#include "curve_text_chain.h"
#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "turned_point.h"

namespace lm::pathglyph {
namespace {

constexpr Fixed kMarkWidth = 8 * kFixedOne;
constexpr Fixed kMarkLeast = 8 * kFixedOne;
constexpr Fixed kMarkWidened = 10 * kFixedOne;

// The last character that stands for the text, when it is placed.
const CurveTextChar* LastChar(const CurveTextRecord* record, bool working) {
  const int32_t index = record->numOfCharacters - (working ? 2 : 1);
  if (index < 0) return nullptr;
  const CurveTextChar* entry = CharTable(const_cast<CurveTextRecord*>(record)) + index;
  return entry->angle != kNotPlaced ? entry : nullptr;
}

// The mark's box before it is turned: from the top and right of the last
// character's box, 8.0 wide, at least 8.0 high.
FixedRect UprightMark(const CurveTextRecord* record, const CurveTextChar& entry) {
  const FixedRect box = entry.encBox;
  FixedRect mark{box.top + record->refOrigin.v, box.right + record->refOrigin.h, box.bottom + record->refOrigin.v,
                 box.right + record->refOrigin.h + kMarkWidth};
  if (mark.bottom - mark.top < kMarkLeast) {
    const Fixed middle = mark.top + (mark.bottom - mark.top) / 2;
    mark.top = middle - kMarkWidened / 2;
    mark.bottom = middle + kMarkWidened / 2;
  }
  return mark;
}

FixedPoint Centre(const CurveTextRecord* record, const CurveTextChar& entry) {
  return {entry.center.v + record->refOrigin.v, entry.center.h + record->refOrigin.h};
}

bool Turned(const CurveTextRecord* record, const CurveTextChar& entry) {
  return (record->flags & kFlagVertical) == 0 && entry.angle != 0;
}

}  // namespace

int32_t OverflowChainAnswer(ObjectRef object, int32_t answer) {
  return answer != 0 ? answer : FindNextTextInChain(object, nullptr);
}

bool DrawingForOutput() {
  const HostContext* context = ModuleHostGlobals->hostContext;
  const bool exporting =
      context != nullptr && context->drawState != nullptr && (context->drawState->flags & kDrawExporting) != 0;
  return exporting || ModuleHostGlobals->exportRendering != 0;
}

bool OverflowMarkBounds(const CurveTextRecord* record, FixedRect* out, bool working, ObjectRef object, int32_t answer) {
  if (record == nullptr || (record->flags & kFlagChained) == 0) return false;
  if ((OverflowChainAnswer(object, answer) & kNextHasText) == 0) return false;
  const CurveTextChar* entry = LastChar(record, working);
  if (entry == nullptr) return false;
  const FixedRect mark = UprightMark(record, *entry);
  if (!Turned(record, *entry)) {
    *out = mark;
    return true;
  }
  const FixedPoint corners[4] = {
      {mark.top, mark.left}, {mark.top, mark.right}, {mark.bottom, mark.right}, {mark.bottom, mark.left}};
  const FixedPoint centre = Centre(record, *entry);
  FixedRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const FixedPoint& corner : corners) {
    const FixedPoint p = TurnedAbout(corner, centre, entry->angle);
    bounds = {std::min(bounds.top, p.v), std::min(bounds.left, p.h), std::max(bounds.bottom, p.v),
              std::max(bounds.right, p.h)};
  }
  *out = bounds;
  return true;
}

void DrawOverflowMark(const CurveTextRecord* record, bool working, ObjectRef object, int32_t answer) {
  if (record == nullptr || (record->flags & kFlagChained) == 0 || DrawingForOutput()) return;
  answer = OverflowChainAnswer(object, answer);
  if ((answer & kNextHasText) == 0) return;
  const CurveTextChar* entry = LastChar(record, working);
  if (entry == nullptr) return;
  FixedRect mark = UprightMark(record, *entry);
  // Never narrower than eight pixels of the view.
  const Fixed least = Fixed(2 * Host().DocumentUnitsToPixels(4 * kFixedOne)) * kFixedOne;
  if (mark.right - mark.left < least) mark.right = mark.left + least;
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const bool turned = Turned(record, *entry);
  if (turned) {
    const FixedPoint centre = Centre(record, *entry);
    const Matrix turn = TurnMatrixAbout(centre, entry->angle);
    port.PushPortMatrix(&turn);
  }
  port.DrawRect(kVerbFrame, &mark);
  const Fixed midV = mark.top + (mark.bottom - mark.top) / 2, midH = mark.left + (mark.right - mark.left) / 2;
  const Fixed inset = (mark.right - mark.left) / 4;
  if ((answer & kNextIsLast) != 0) {
    const FixedPoint shape[4] = {
        {mark.top + inset, midH}, {midV, mark.right - inset}, {mark.bottom - inset, midH}, {midV, mark.left + inset}};
    port.DrawPolygon(kVerbFill, shape, 4);
  } else {
    const FixedPoint across[2] = {{midV, mark.left + inset}, {midV, mark.right - inset}};
    const FixedPoint down[2] = {{mark.top + inset, midH}, {mark.bottom - inset, midH}};
    port.DrawLine(&across[0], &across[1]);
    port.DrawLine(&down[0], &down[1]);
  }
  if (turned) port.PopPortMatrix();
}

}  // namespace lm::pathglyph
