#include "turned_point.h"

#include <cmath>

#include "curve_text_layout.h"

namespace lm::pathglyph {

FixedPoint TurnedAbout(FixedPoint p, FixedPoint centre, Fixed degrees) {
  const double a = FixedToDouble(degrees) / kDegreesPerRadian;
  const double c = std::cos(a), s = std::sin(a);
  const double dh = FixedToDouble(p.h - centre.h), dv = FixedToDouble(p.v - centre.v);
  return FixedPoint{centre.v + DoubleToFixed(-s * dh + c * dv), centre.h + DoubleToFixed(c * dh + s * dv)};
}

FixedPoint TurnedBack(FixedPoint p, FixedPoint centre, Fixed degrees) { return TurnedAbout(p, centre, -degrees); }

// The port turned counter-clockwise on screen by `degrees` about `centre`.
Matrix TurnMatrixAbout(const FixedPoint& centre, Fixed degrees) {
  const double a = FixedToDouble(degrees) * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double ch = FixedToDouble(centre.h), cv = FixedToDouble(centre.v);
  Matrix turn = kIdentityMatrix;
  turn.m[0] = c, turn.m[1] = -s, turn.m[3] = s, turn.m[4] = c;
  turn.m[6] = ch - c * ch - s * cv;
  turn.m[7] = cv + s * ch - c * cv;
  return turn;
}

}  // namespace lm::pathglyph
