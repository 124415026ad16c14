#include "editor_changes.h"

#include <cmath>

#include "geometry_preview.h"
#include "sdk/fixed.h"

namespace lm::gradient {
namespace {

constexpr int32_t kSweepKindA = 33, kSweepKindB = 34;

Fixed Fraction(double f) { return Fixed(std::lround(f * 65536.0)); }

}  // namespace

bool IsAngleKind(int32_t kind) {
  return kind <= kGradientDirectional || kind == kGradientSpiral || kind == kSweepKindA || kind == kSweepKindB;
}

bool OffersFullTurn(int32_t kind) { return kind == kGradientRadial || kind == kGradientSpiral; }

bool ChooseStyle(GradientInk& ink, int32_t kind) {
  GradientInkHeader& h = ink.header;
  if (kind == h.kind) return false;
  const bool fromAngle = IsAngleKind(h.kind);
  if (IsAngleKind(kind)) {
    const Fixed angle = fromAngle ? GetGradientAngle(ink) : 0;
    h.kind = kind;
    h.startPoint = {Fraction(0.5), Fraction(0.5)};
    SetGradientAngle(ink, angle);
  } else {
    h.kind = kind;
    if (fromAngle) {
      h.startPoint = {Fraction(0.4), Fraction(0.4)};
      h.endPoint = {Fraction(0.6), Fraction(0.6)};
    }
  }
  h.flags &= ~uint32_t(kGradientTableValid);
  return true;
}

double EnterAngle(GradientInk& ink, double degrees) {
  double v = std::isfinite(degrees) ? degrees : 0.0;
  if (v < 0) v = 0;
  // Whole turns come off: 360 is 0, and 359.5 stays as it is.
  v = std::fmod(v, 360.0);
  SetGradientAngle(ink, Fixed(std::lround(v * 65536.0)));
  return v;
}

void SetFlag(GradientInk& ink, uint32_t flag, bool on) {
  if (on) {
    ink.header.flags |= flag;
  } else {
    ink.header.flags &= ~flag;
  }
  ink.header.flags &= ~uint32_t(kGradientTableValid);
}

void SetRainbow(GradientInk& ink, bool on, bool clockwiseRadio) {
  SetFlag(ink, kGradientRainbow, on);
  SetFlag(ink, kGradientHueClockwise, on && clockwiseRadio);
}

void SetFullTurn(GradientInk& ink, bool on) {
  SetFlag(ink, kGradientFullTurn, on);
  if (!on) SetFlag(ink, kGradientCounterClockwise, false);
}

}  // namespace lm::gradient
