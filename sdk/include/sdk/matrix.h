// The host's 2-D transformation matrix: nine doubles in row-vector form,
//
//   x' = x·m[0] + y·m[3] + m[6]
//   y' = x·m[1] + y·m[4] + m[7]
//
// where x is a point's horizontal and y its vertical coordinate; m[2], m[5]
// and m[8] are the projective column (0, 0, 1) of an affine matrix. Doubles
// keep products of large scales and offsets from overflowing; records that
// store 16.16 words convert with the helpers below.
#pragma once

#include <cmath>
#include <cstdint>

#include "sdk/fixed.h"

namespace lm {

struct Matrix {
  double m[9];
};
static_assert(sizeof(Matrix) == 72);

// A transformation and its inverse, as handed to exporters.
struct TransformRecord {
  Matrix matrix;
  Matrix inverse;
};
static_assert(sizeof(TransformRecord) == 144);

inline constexpr Matrix kIdentityMatrix = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// The matrix as nine 16.16 words in the same order (values saturate).
inline void MatrixToFixedWords(const Matrix& matrix, Fixed words[9]) {
  for (int i = 0; i < 9; ++i) words[i] = DoubleToFixed(matrix.m[i]);
}

inline Matrix FixedWordsToMatrix(const Fixed words[9]) {
  Matrix matrix;
  for (int i = 0; i < 9; ++i) matrix.m[i] = FixedToDouble(words[i]);
  return matrix;
}

// Inverts an affine matrix; false (and `out` untouched) when it is singular.
inline bool InvertAffineMatrix(const Matrix& in, Matrix& out) {
  const double* m = in.m;
  const double det = m[0] * m[4] - m[1] * m[3];
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  const double a = m[4] / det, b = -m[1] / det, c = -m[3] / det, d = m[0] / det;
  out = {{a, b, 0, c, d, 0, -(m[6] * a + m[7] * c), -(m[6] * b + m[7] * d), 1}};
  return true;
}

// The 72-byte record of 16.16 words: the matrix in the first 36 bytes, its
// inverse in the second. False when the matrix is singular; the inverse half
// is then the identity.
inline bool MatrixToFixedWordsWithInverse(const Matrix& matrix, Fixed words[18]) {
  Matrix inverse = kIdentityMatrix;
  const bool ok = InvertAffineMatrix(matrix, inverse);
  MatrixToFixedWords(matrix, words);
  MatrixToFixedWords(inverse, words + 9);
  return ok;
}

}  // namespace lm
