// The dialog's arithmetic: the displacement as distance and angle, and the
// memory the shadow images of the selection take.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/suites/shadow.h"

namespace lm::shadow {

// The dialog's bounds of the resolution (pixels per inch) and of the blur.
inline constexpr int32_t kLowestResolution = 6;
inline constexpr int32_t kLargestBlur = 250;

struct Polar {
  double distance;
  double angle;  // degrees in [0, 360)
};

// Compass angles run clockwise from straight up; mathematical ones
// counter-clockwise from the right. The vertical offset grows downwards.
Polar OffsetToPolar(double x, double y, bool mathematical);
void PolarToOffset(double distance, double angle, bool mathematical, double& x, double& y);
// Whether the current document measures angles mathematically.
bool DocumentUsesMathematicalAngles();

// Pixels the blur spreads beyond an object's edge on each side.
int32_t BlurMargin(int32_t blurRadius);

struct ShadowEstimate {
  double bytes = 0;             // all shadow images of the selection
  int32_t largestPpi = 0;       // the resolution at which the largest side reaches 30,000 pixels
  bool overImageLimit = false;  // more than the host makes in one image
};
// The estimate for the selection's objects at the settings' resolution and mode.
ShadowEstimate EstimateShadowImage(const ShadowParams& params);
// Bytes of one image of `width` × `height` points.
double ShadowImageBytes(double width, double height, const ShadowParams& params);

// "%5.1f MB", "%5.1f KB", "%5.0f bytes" or "1 byte", with the host's unit strings.
std::string FormatByteSize(double bytes);

}  // namespace lm::shadow
