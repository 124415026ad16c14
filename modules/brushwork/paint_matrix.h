// 3 x 3 matrices of doubles in row order (lm::Matrix: points are row
// vectors, horizontal first), and the nearest-neighbour resampler behind the
// brush outline.
#pragma once

#include <cstdint>

#include "sdk/matrix.h"

namespace lm::brushwork {

// point[0] horizontal, point[1] vertical; divided by w when w is not 0.
void TransformPointByMatrix(double point[2], const Matrix& m);
void TransformPoints(const Matrix& m, int32_t count, double points[][2]);
void MultiplyMatrices(const Matrix& a, const Matrix& b, Matrix* out);
double Determinant2x2(double a, double b, double c, double d);
double MatrixDeterminant(const Matrix& m);
void AdjugateMatrix(const Matrix& m, Matrix* out);
// False, and `out` untouched, for a matrix without an inverse (a
// determinant of magnitude below 1e-12).
bool InvertMatrix3x3(const Matrix& m, Matrix* out);
void AddTranslation(Matrix* out, const Matrix& m, double dFirst, double dSecond);
void IdentityMatrix(Matrix* out);
// {min vertical, min horizontal, max vertical, max horizontal}; zeros for none.
void BoundingBoxOfPoints(const double points[][2], int32_t count, double out[4]);

// Fills dst (destination {first0, second0, first1, second1}) from src
// through `toSource`, one byte a pixel with the given steps; source bounds
// {top, left, bottom, right}.
void ResampleThroughMatrix(const int32_t sourceBounds[4], const double destination[4], const Matrix& toSource,
                           const uint8_t* src, int32_t srcRowBytes, int32_t srcPixelStep, uint8_t* dst,
                           int32_t dstRowBytes, int32_t dstPixelStep);

}  // namespace lm::brushwork
