#include "flash_draw_queries.h"

namespace lm::flash {

bool IsSimpleShape(int32_t objectKind) {
  switch (objectKind) {
    case 4:
    case 6:
    case 8:
    case 9:
    case 10:
    case 20: return true;
    default: return false;
  }
}

bool NeedsHostDrawing(const DrawState& state, bool* fillElsewhere) {
  auto notPlain = [](int32_t word) { return word != 0 && word != 1; };
  // The export framework draws the pages in a port mode of its own, which
  // is plain drawing for the movie.
  constexpr int32_t kExportPortMode = 3;
  // A text scale of 0 is the host's way of saying none.
  auto scaled = [](Fixed f) { return f != 0 && f != 0x10000; };
  if (notPlain(state.mode) && state.mode != kExportPortMode) return true;
  if (state.fillInkOn != 0 && notPlain(state.fillInkKind)) return true;
  if (state.penInkOn != 0 &&
      ((state.penWidth >= 2 && state.penHeight != 0) || (state.penHeight >= 2 && state.penWidth != 0)))
    return true;
  if (state.effectByte != 0) return true;
  if ((state.textStyle & 0x100) != 0) {
    *fillElsewhere = true;
    return true;
  }
  return scaled(state.textScaleH) || scaled(state.textScaleV);
}

bool WantsStrokeOutline(const DrawState& state, int32_t objectKind, bool approximateStrokes, bool playerMode) {
  if (IsSimpleShape(objectKind) && !approximateStrokes) return true;
  if (playerMode) return false;
  if (state.mode == 1 && (state.penInkKind == 1 || state.penInkOn == 0)) return false;
  // Below 30 units of 1/65536 point the pen is a hairline either way.
  return state.penWidth >= 30;
}

}  // namespace lm::flash
