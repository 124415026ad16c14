// A figure: outline pieces that the stream delivers one by one, merged into
// one growing curve; each finished curve goes into the figure's result.
#pragma once

#include <cstdint>

#include "host_objects.h"

namespace lm::import {

class CFigure {
 public:
  CFigure(bool keepPieces, bool closePaths) : keepPieces(keepPieces ? 1 : 0), closePaths(closePaths ? 1 : 0) {}
  virtual ~CFigure() = default;

  // With `dispose` the host objects of the pieces, curve and result go too;
  // the builders are emptied in any case.
  CFigure& Reset(bool dispose);
  bool Begin();
  // Appends the piece's outline; the piece is disposed of unless it is kept.
  bool Add(obj::CObjBase& piece);
  // Finishes the current curve.
  bool Flush();
  // 1 when the figure made nothing, else the result's ResolveGroup.
  int32_t End();

  uint8_t open = 0;
  uint8_t keepPieces;
  uint8_t closePaths;
  obj::CObjBase pieces;
  obj::CBezierObj curve;
  obj::CObjBase result;
  int32_t ownerWords[4] = {0, 0, 0, 0};
};

}  // namespace lm::import
