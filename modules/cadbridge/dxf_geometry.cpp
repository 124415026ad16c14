#include "dxf_geometry.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "dxf_state.h"
#include "sdk/fixed.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

void Normalise(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0.0)
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

}  // namespace

double ToDouble(Fixed f) { return double(f) / 65536.0; }
Fixed ToFixed(double d) { return Host().DoubleToFixed(d); }

void OcsToWcs(double point[3], double nx, double ny, double nz) {
  if (nx == 0.0 && ny == 0.0 && nz == 1.0) return;
  constexpr double kAxisLimit = 1.0 / 64.0;
  double ax[3];
  if (std::fabs(nx) < kAxisLimit && std::fabs(ny) < kAxisLimit) {
    ax[0] = nz, ax[1] = 0.0, ax[2] = -nx;
  } else {
    ax[0] = -ny, ax[1] = nx, ax[2] = 0.0;
  }
  Normalise(ax);
  double ay[3] = {ny * ax[2] - nz * ax[1], nz * ax[0] - nx * ax[2], nx * ax[1] - ny * ax[0]};
  Normalise(ay);
  const double n[3] = {nx, ny, nz};
  const double x = point[0], y = point[1], z = point[2];
  for (int i = 0; i < 3; ++i) point[i] = x * ax[i] + y * ay[i] + z * n[i];
}

void ApplyBlockMatrix(const BlockMatrix& matrix, double point[3]) {
  const double* m = matrix.m;
  const double x = point[0], y = point[1];
  point[0] = x * m[0] + y * m[3] + m[6];
  point[1] = x * m[1] + y * m[4] + m[7];
}

void MultiplyMatrix(BlockMatrix* out, const BlockMatrix& a, const BlockMatrix& b) {
  const double* x = a.m;
  const double* y = b.m;
  BlockMatrix r{};
  r.m[0] = x[0] * y[0] + x[1] * y[3];
  r.m[1] = x[0] * y[1] + x[1] * y[4];
  r.m[3] = x[3] * y[0] + x[4] * y[3];
  r.m[4] = x[3] * y[1] + x[4] * y[4];
  r.m[6] = x[6] * y[0] + x[7] * y[3] + x[8] * y[6];
  r.m[7] = x[6] * y[1] + x[7] * y[4] + x[8] * y[7];
  r.m[8] = 1.0;
  *out = r;
}

void CompleteAngle(double dx, double dy, double* angle) {
  if (dx == 0 && dy >= 0)
    *angle = 90;
  else if (dx < 0 && dy == 0)
    *angle = 180;
  else if (dx == 0 && dy < 0)
    *angle = 270;
  else if (dx >= 0 && dy == 0)
    *angle = 0;
  else if (dx > 0 && dy > 0)
    return;
  else if (dx < 0)
    *angle += 180;
  else
    *angle += 360;
}

double AngleOfFixedVector(Fixed dx, Fixed dy) {
  if (dx == 0) return dy >= 0 ? 90.0 : 270.0;
  double angle = std::atan(ToDouble(dy) / ToDouble(dx)) * 57.29577951307855;
  CompleteAngle(ToDouble(dx), ToDouble(dy), &angle);
  return angle;
}

Fixed DirectionAngle(const FixedPoint& a, const FixedPoint& b) {
  const Fixed dh = a.h - b.h, dv = a.v - b.v;
  constexpr Fixed k90 = 90 << 16, k180 = 180 << 16, k270 = 270 << 16, k360 = 360 << 16;
  Fixed base = 0;
  if (dh == 0) {
    base = a.v > b.v ? k90 : a.v < b.v ? k270 : 0;
  } else {
    // The slope from the horizontal: base counts clockwise from three
    // o'clock, which the quarter turn below brings to twelve.
    const Fixed q = Host().FixedDiv(std::abs(dv), std::abs(dh));
    const Fixed theta = ToFixed(std::atan(ToDouble(q)) / 0.017453292519943295);
    if (dh < 0 && dv >= 0)
      base = k180 - theta;
    else if (dh < 0)
      base = theta + k180;
    else if (dv < 0)
      base = k360 - theta;
    else
      base = theta;
  }
  Fixed result = base + k90;
  if (result >= k360) result -= k360;
  return result;
}

void PolarOffset(FixedPoint* out, double degrees, Fixed radius) {
  const double a = degrees * 0.017453292519944444, r = ToDouble(radius);
  out->h = ToFixed(std::cos(a) * r);
  out->v = ToFixed(std::sin(a) * r);
}

int16_t AngleQuadrant(int16_t degrees) {
  static constexpr int16_t kQuadrants[] = {2, 1, 4, 3};
  const int32_t a = ((degrees % 360) + 360) % 360;
  return kQuadrants[a / 90];
}

void ReduceArcRect(int16_t start, int16_t sweep, FixedRect* box) {
  if (sweep < -180 || sweep > 180) return;
  auto turn = [](int32_t a) { return ((a % 360) + 360) % 360; };
  int32_t s = turn(start), e = turn(int32_t(start) + sweep);
  if (sweep < 0) std::swap(s, e);
  // The last whole degree the arc covers.
  if (--e < 0) e = 359;
  constexpr Fixed kTwo = 2 << 16;
  const Fixed hw = Host().FixedDiv(box->right - box->left, kTwo);
  const Fixed hh = Host().FixedDiv(box->bottom - box->top, kTwo);
  switch (AngleQuadrant(int16_t(s)) * 10 + AngleQuadrant(int16_t(e))) {
    case 11: box->top += hh, box->left += hw; break;
    case 14: box->top += hh; break;
    case 22: box->bottom -= hh, box->left += hw; break;
    case 21: box->left += hw; break;
    case 33: box->bottom -= hh, box->right -= hw; break;
    case 32: box->bottom -= hh; break;
    case 44: box->top += hh, box->right -= hw; break;
    case 43: box->right -= hw; break;
    default: break;
  }
}

Fixed FixedToUnits(Fixed value) { return Host().FixedDiv(value, Import().pointsPerUnit); }

void DocToDxfPoint(const FixedPoint& in, FixedPoint* out) {
  out->h = FixedToUnits(in.h);
  out->v = State().exportPageHeight - FixedToUnits(in.v);
}

Fixed UnitScale(int16_t unit) {
  switch (unit) {
    case 1: return 72 << 16;
    case 2: return 1 << 16;
    case 3: return 0x1C58B1;
    case 4: return 12 << 16;
    case 5: return Host().GetScreenResolution() == 72 ? 1 << 16 : 0xC000;
    default: return 1 << 16;
  }
}

void ApplyUnitRecord(const HostUnitRecord& src, DocumentUnitRecord* dest) {
  dest->unit = src.unit;
  dest->places = src.places;
  dest->words[0] = src.words[0];
  dest->words[1] = src.words[1];
  dest->word8 = src.word8;
  dest->scale = UnitScale(src.unit);
  std::memcpy(dest->name, src.name, sizeof dest->name);
}

std::string DxfLayerName(std::string name, int32_t layerNumber) {
  if (name.empty()) name = "LAYER" + std::to_string(layerNumber);
  if (name.size() > 255) name.resize(255);
  std::string out;
  for (char c : name) {
    const bool keep =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    if (keep) out.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
  }
  return out;
}

}  // namespace lm::cadbridge
