#include "curve_text_flow.h"

namespace lm::pathglyph {
namespace {

// The text ends at `index`; the working copy keeps its closing blank there.
void CutAt(int32_t index, ObjectRef object, CurveTextRecord* record) {
  const int32_t count = record->numOfCharacters;
  if (index >= count) return;
  if (object == -1 && count > 0) {
    CharTable(record)[index] = CharTable(record)[count - 1];
    record->numOfCharacters = int16_t(index + 1);
  } else {
    record->numOfCharacters = int16_t(index);
  }
}

}  // namespace

int32_t HandleOverflow(int32_t index, ObjectRef object, CurveTextRecord** block, bool flow) {
  if (index == 0) return 1;
  (void)flow;
  CutAt(index, object, *block);
  return 0;
}

}  // namespace lm::pathglyph
