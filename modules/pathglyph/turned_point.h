// Points turned as a character is drawn: by its angle in degrees about its
// centre, and back into the character's own frame.
#pragma once

#include "sdk/geometry.h"
#include "sdk/matrix.h"

namespace lm::pathglyph {

FixedPoint TurnedAbout(FixedPoint p, FixedPoint centre, Fixed degrees);
FixedPoint TurnedBack(FixedPoint p, FixedPoint centre, Fixed degrees);
// The port's matrix that turns what it draws so, counter-clockwise on screen.
Matrix TurnMatrixAbout(const FixedPoint& centre, Fixed degrees);

}  // namespace lm::pathglyph
