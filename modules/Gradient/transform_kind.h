// What the drawing's view matrix does to a gradient: a plain (possibly
// mirroring) scale keeps its boxes axis-aligned, anything else turns them.
#pragma once

#include "drawing_context.h"
#include "gradient_state.h"
#include "sdk/matrix.h"

namespace lm::gradient {

struct TransformKind {
  bool rotating = false;  // boxes no longer stay axis-aligned
  bool mirrors = false;   // an axis-aligned matrix other than the identity
  bool flipHorizontal = false, flipVertical = false;
};

// While the suite renders off screen only the identity counts as plain.
inline TransformKind ClassifyTransform(const Matrix& matrix, bool offscreen) {
  const double* m = matrix.m;
  auto unit = [](double v) { return v == 1.0 || v == -1.0; };
  const bool axisAligned =
      unit(m[0]) && m[1] == 0 && m[2] == 0 && m[3] == 0 && unit(m[4]) && m[5] == 0 && (m[8] == 0 || m[8] == 1.0);
  const bool identity = axisAligned && m[0] == 1.0 && m[4] == 1.0 && m[8] == 1.0;
  TransformKind kind;
  kind.mirrors = axisAligned && !identity;
  kind.rotating = offscreen ? !identity : !axisAligned;
  if (kind.mirrors && !offscreen) kind.flipHorizontal = m[0] < 0, kind.flipVertical = m[4] < 0;
  return kind;
}

// True when the current drawing turns the gradient's boxes.
inline bool IsRotatingTransform() {
  const DrawState* state = CurrentDrawState();
  return state != nullptr && state->viewTransformed &&
         ClassifyTransform(state->viewMatrix, SuiteDrawRequestActive()).rotating;
}

}  // namespace lm::gradient
