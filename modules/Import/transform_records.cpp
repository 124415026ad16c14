#include "transform_records.h"

#include <initializer_list>
#include <utility>

#include "geometry.h"
#include "shell/module_globals.h"

namespace lm::import {
namespace {

// The identity with some of its nine 16.16 words replaced (words counted
// from 1, as the record numbers them).
Matrix IdentityWithWords(std::initializer_list<std::pair<int, Fixed>> words) {
  Fixed record[9];
  MatrixToFixedWords(kIdentityMatrix, record);
  for (const auto& [word, value] : words) record[word - 1] = value;
  return FixedWordsToMatrix(record);
}

}  // namespace

void BuildImageMatrix(const FixedPoint& pivot, double a, double b, double c, double d, Matrix& out) {
  HostProcs& host = Host();
  Matrix toOrigin;
  host.SetIdentityMatrix(&toOrigin);
  host.TranslateMatrix(&toOrigin, -pivot.h, -pivot.v);
  Matrix linear =
      IdentityWithWords({{1, TruncToFixed(b)}, {2, TruncToFixed(-a)}, {4, TruncToFixed(c)}, {5, TruncToFixed(d)}});
  host.ConcatMatrix(&linear, &toOrigin);
  Matrix back;
  host.SetIdentityMatrix(&back);
  host.TranslateMatrix(&back, pivot.h, pivot.v);
  host.ConcatMatrix(&back, &linear);
  host.ConcatMatrix(&back, &out);
  out = back;
}

void MakeSkewMatrix(Fixed skewX, Fixed skewY, Matrix& out) {
  Matrix skew = IdentityWithWords({{2, skewY}, {4, skewX}});
  Host().ConcatMatrix(&skew, &out);
  out = skew;
}

void FixedPointToDoubles(double out[2], Fixed a, Fixed b) {
  out[0] = Host().FixedToDouble(a);
  out[1] = Host().FixedToDouble(b);
}

FixedPoint DoublesToFixedPair(double a, double b) { return {Host().DoubleToFixed(a), Host().DoubleToFixed(b)}; }

}  // namespace lm::import
