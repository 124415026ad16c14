// Where the text of a Type 3 glyph is set. poppler hands a Type 3 glyph's
// hook the state with the glyph's own space as its transformation (the
// font's matrix, size and scaling, the text matrix and the page's own
// transformation in one) and the glyph's advance taken through it; the
// text state before that is worked back from them, so that the glyph's
// characters are placed as any other glyph's are.
#pragma once

#include <optional>

class GfxState;

namespace filterkit::detail {

struct Type3TextState {
  double ctm[6];  // the page's transformation the text was set under
  double dx = 0;  // the glyph's advance before it
  double dy = 0;
  double fontSize = 0;  // the size whose em is the font's 1000 units of glyph space
};

// None where one of the matrices has no inverse. `x` and `y` are the
// glyph's origin before the page's transformation, `dx` and `dy` its
// advance, as the hook is given them.
std::optional<Type3TextState> TextStateOfType3Glyph(const GfxState& state, double x, double y, double dx, double dy);

}  // namespace filterkit::detail
