#include "pdf_type3.h"

#include <GfxFont.h>
#include <GfxState.h>

#include <array>
#include <cmath>

namespace filterkit::detail {
namespace {

// A 2 x 2 matrix that maps row vectors: (x, y) to (x a + y c, x b + y d).
using Linear = std::array<double, 4>;

Linear Times(const Linear& p, const Linear& q) {
  return {p[0] * q[0] + p[1] * q[2], p[0] * q[1] + p[1] * q[3], p[2] * q[0] + p[3] * q[2], p[2] * q[1] + p[3] * q[3]};
}

std::optional<Linear> Inverse(const Linear& m) {
  const double det = m[0] * m[3] - m[1] * m[2];
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
  return Linear{m[3] / det, -m[1] / det, -m[2] / det, m[0] / det};
}

}  // namespace

std::optional<Type3TextState> TextStateOfType3Glyph(const GfxState& state, double x, double y, double dx, double dy) {
  const std::shared_ptr<GfxFont>& font = state.getFont();
  if (!font) return std::nullopt;
  const double* n = state.getCTM();
  const double* t = state.getTextMat();
  const double* f = font->getFontMatrix();
  const double size = state.getFontSize();
  const Linear glyph{n[0], n[1], n[2], n[3]}, text{t[0], t[1], t[2], t[3]}, matrix{f[0], f[1], f[2], f[3]};
  const Linear scale{size * state.getHorizScaling(), 0, 0, size};
  // The glyph's space is scale · matrix · text · page: the page's is the
  // inverse of the first three before it.
  const std::optional<Linear> first = Inverse(Times(scale, Times(matrix, text)));
  const std::optional<Linear> back = Inverse(glyph);
  if (!first || !back) return std::nullopt;
  const Linear page = Times(*first, glyph);
  Type3TextState out{};
  out.ctm[0] = page[0];
  out.ctm[1] = page[1];
  out.ctm[2] = page[2];
  out.ctm[3] = page[3];
  out.ctm[4] = n[4] - (x * page[0] + y * page[2]);
  out.ctm[5] = n[5] - (x * page[1] + y * page[3]);
  // The advance went through the glyph's space; in the text's it goes
  // through the text matrix alone.
  const Linear advance = Times(*back, text);
  out.dx = dx * advance[0] + dy * advance[2];
  out.dy = dx * advance[1] + dy * advance[3];
  out.fontSize = size * std::hypot(f[2], f[3]) * 1000;
  return out;
}

}  // namespace filterkit::detail
