#include "pdf_state_queries.h"

namespace lm::docpress {

int32_t PdfStateFlagAnswer(const DrawState& state) { return state.flags != 0 ? 1 : 0; }

int32_t PdfPathPaintAnswer(const DrawState& state, int32_t closeFlag, int32_t* rememberedClose) {
  *rememberedClose = 0;
  const bool plainPen = state.penInkKind == 1 || state.penInkOn == 0;
  if (state.lineStyleKind == 1 && plainPen && state.penWidth == state.penHeight && state.dashOn == 0) {
    *rememberedClose = closeFlag;
    return 0;
  }
  return 1;
}

}  // namespace lm::docpress
