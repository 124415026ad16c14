#include "figure.h"

namespace lm::import {

CFigure& CFigure::Reset(bool dispose) {
  if (dispose) {
    pieces.Release(true);
    curve.Release(true);
    result.Release(true);
  }
  pieces = obj::CObjBase();
  curve = obj::CBezierObj();
  result = obj::CObjBase();
  return *this;
}

bool CFigure::Begin() {
  if (!open) {
    Reset(false);
    open = 1;
  }
  return open;
}

bool CFigure::Add(obj::CObjBase& piece) {
  if (!open) return false;
  if (curve.object == -1) curve.MakeEmptyCurve();
  curve.AppendPath(piece);
  if (keepPieces && piece.GetPenInk() != 0) {
    pieces.AddChild(piece, -1);
  } else {
    piece.Release(true);
  }
  return open;
}

bool CFigure::Flush() {
  if (!open || curve.object == -1) return open;
  if (closePaths) curve.ClosePath();
  curve.UpdateBounds();
  if (keepPieces && pieces.object != -1) {
    const int32_t pen = pieces.GetPenInk();
    const int32_t stroke = pen != -1 ? pieces.GetStroke() : -1;
    // Pieces that agree on pen and stroke hand them to the curve.
    if (pen != -1 && stroke != -1) {
      curve.SetPenInk(pen);
      curve.SetStroke(stroke);
      pieces.Release(true);
    }
  }
  result.AddChild(curve, -1);
  curve.object = -1;
  return open;
}

int32_t CFigure::End() {
  if (!open) return 0;
  Flush();
  int32_t answer = 1;
  if (result.object != -1) {
    result.ResolveGroup();
    answer = 0;
  }
  open = 0;
  return answer;
}

}  // namespace lm::import
