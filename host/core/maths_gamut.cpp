// The print gamut of the host: what four process inks on white paper can
// show. A print of coverages (c, m, y, k) reflects the Demichel mix of the
// eight overprints of cyan, magenta and yellow (the Neugebauer model, in
// linear light), darkened by the black ink's share. A colour is printable
// when some coverages come within a CIE 1976 difference of 3 of it; the
// nearest printable colour is found by a damped Gauss-Newton search over
// the coverages, in L*a*b*.
#include <algorithm>
#include <array>
#include <cmath>

#include "host/host.h"
#include "maths_internal.h"

namespace lm::host {
namespace {

using Vec3 = std::array<double, 3>;
using Inks = std::array<double, 4>;  // c, m, y, k

constexpr double kGamutDifference = 3.0;

double Linear(double srgb) { return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4); }
double Encoded(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

Vec3 LinearOf(int r, int g, int b) { return {Linear(r / 255.0), Linear(g / 255.0), Linear(b / 255.0)}; }

// The overprints, indexed by the bits c 1, m 2, y 4, as measured process
// inks on coated paper show on an sRGB screen; and the black ink.
const std::array<Vec3, 8>& Overprints() {
  static const std::array<Vec3, 8> overprints = {
      LinearOf(255, 255, 255),  // paper
      LinearOf(0, 174, 239),    // cyan
      LinearOf(236, 0, 140),    // magenta
      LinearOf(46, 49, 146),    // cyan and magenta: blue
      LinearOf(255, 242, 0),    // yellow
      LinearOf(0, 166, 81),     // cyan and yellow: green
      LinearOf(237, 28, 36),    // magenta and yellow: red
      LinearOf(35, 31, 32),     // all three
  };
  return overprints;
}
const Vec3& BlackInk() {
  static const Vec3 black = LinearOf(35, 31, 32);
  return black;
}

Vec3 Printed(const Inks& x) {
  Vec3 out{};
  for (int corner = 0; corner < 8; ++corner) {
    double weight = 1;
    for (int ink = 0; ink < 3; ++ink) weight *= (corner >> ink & 1) ? x[size_t(ink)] : 1 - x[size_t(ink)];
    for (size_t i = 0; i < 3; ++i) out[i] += weight * Overprints()[size_t(corner)][i];
  }
  for (size_t i = 0; i < 3; ++i) out[i] *= 1 - x[3] * (1 - BlackInk()[i]);
  return out;
}

// Linear sRGB (D65) to CIE L*a*b*.
Vec3 Lab(const Vec3& rgb) {
  const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Solves the 4 x 4 system a x = b in place (Gaussian elimination with
// pivoting); false when it is singular.
bool Solve(std::array<std::array<double, 4>, 4>& a, Inks& b) {
  for (size_t col = 0; col < 4; ++col) {
    size_t pivot = col;
    for (size_t row = col + 1; row < 4; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    if (std::fabs(a[pivot][col]) < 1e-12) return false;
    std::swap(a[pivot], a[col]);
    std::swap(b[pivot], b[col]);
    for (size_t row = 0; row < 4; ++row) {
      if (row == col) continue;
      const double factor = a[row][col] / a[col][col];
      for (size_t k = col; k < 4; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  for (size_t i = 0; i < 4; ++i) b[i] /= a[i][i];
  return true;
}

// The coverages whose print comes nearest to `target` (L*a*b*), from `start`.
Inks Nearest(const Vec3& target, Inks x) {
  double lambda = 1e-2;
  Vec3 at = Lab(Printed(x));
  double cost = Distance(at, target);
  for (int step = 0; step < 100 && cost > 1e-3; ++step) {
    std::array<Vec3, 4> jacobian{};
    for (size_t j = 0; j < 4; ++j) {
      Inks moved = x;
      const double h = moved[j] > 0.5 ? -1e-5 : 1e-5;
      moved[j] += h;
      const Vec3 there = Lab(Printed(moved));
      for (size_t i = 0; i < 3; ++i) jacobian[j][i] = (there[i] - at[i]) / h;
    }
    std::array<std::array<double, 4>, 4> normal{};
    Inks gradient{};
    for (size_t j = 0; j < 4; ++j) {
      for (size_t k = 0; k < 4; ++k)
        for (size_t i = 0; i < 3; ++i) normal[j][k] += jacobian[j][i] * jacobian[k][i];
      for (size_t i = 0; i < 3; ++i) gradient[j] += jacobian[j][i] * (target[i] - at[i]);
    }
    for (size_t j = 0; j < 4; ++j) normal[j][j] += lambda * (normal[j][j] + 1);
    if (!Solve(normal, gradient)) break;
    Inks next = x;
    for (size_t j = 0; j < 4; ++j) next[j] = std::clamp(x[j] + gradient[j], 0.0, 1.0);
    const Vec3 nextAt = Lab(Printed(next));
    const double nextCost = Distance(nextAt, target);
    if (nextCost < cost) {
      x = next;
      at = nextAt;
      cost = nextCost;
      lambda = std::max(lambda / 3, 1e-7);
    } else {
      lambda *= 4;
      if (lambda > 1e7) break;
    }
  }
  return x;
}

// The printable colour nearest to the colour's screen colour.
Vec3 NearestPrintable(const ColorRecord& color, double* difference) {
  RGBColor16 rgb{};
  CurrentHost().procs().GetColorRGB(&color, &rgb);
  const Vec3 linear = {Linear(rgb.red / 65535.0), Linear(rgb.green / 65535.0), Linear(rgb.blue / 65535.0)};
  const Vec3 target = Lab(linear);
  // From the simple separation (all the grey in black) and from plain
  // process colour, the better of the two.
  const double r = rgb.red / 65535.0, g = rgb.green / 65535.0, b = rgb.blue / 65535.0;
  const double k = 1 - std::max({r, g, b});
  const Inks separated =
      k >= 1 ? Inks{0, 0, 0, 1} : Inks{(1 - r - k) / (1 - k), (1 - g - k) / (1 - k), (1 - b - k) / (1 - k), k};
  Vec3 best{};
  double bestDifference = INFINITY;
  for (const Inks& start : {separated, Inks{1 - r, 1 - g, 1 - b, 0}}) {
    const Vec3 printed = Printed(Nearest(target, start));
    const double d = Distance(Lab(printed), target);
    if (d < bestDifference) {
      bestDifference = d;
      best = printed;
    }
  }
  if (difference != nullptr) *difference = bestDifference;
  return best;
}

int32_t IsColorInGamut(const ColorRecord* color) {
  if (color == nullptr) return 0;
  double difference = 0;
  NearestPrintable(*color, &difference);
  return difference <= kGamutDifference ? 1 : 0;
}

void ClampColorToGamut(ColorRecord* color) {
  if (color == nullptr) return;
  double difference = 0;
  const Vec3 printable = NearestPrintable(*color, &difference);
  if (difference <= kGamutDifference) return;
  auto component = [](double linear) { return uint16_t(std::lround(Encoded(linear) * 65535)); };
  const RGBColor16 rgb{component(printable[0]), component(printable[1]), component(printable[2])};
  CurrentHost().procs().SetColorRGB(&rgb, color);
}

}  // namespace

void InstallGamutProcs(HostProcs& procs) {
  procs.IsColorInGamut = IsColorInGamut;
  procs.ClampColorToGamut = ClampColorToGamut;
}

}  // namespace lm::host
