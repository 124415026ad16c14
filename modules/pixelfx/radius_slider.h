// The radius slider of the Gaussian filters (radius in tenths of a pixel):
// tenths up to 10 pixels at position 0.3, whole pixels beyond, in three
// straight segments whose last one's scale each filter gives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

inline double SliderOfRadius(int32_t tenths, double lastScale) {
  if (tenths <= 100) return tenths / 334.0;
  if (tenths <= 600) return (tenths - 100) / 1667.0 + 0.3;
  return (tenths - 600) / lastScale + 0.6;
}

inline int32_t RadiusOfSlider(double position, double lastScale, int32_t most) {
  int32_t tenths = 0;
  if (position <= 0.3) {
    tenths = int32_t(std::trunc(position * 334));
  } else {
    const int32_t t = position <= 0.6 ? int32_t(std::trunc((position - 0.3) * 1667 + 100))
                                      : int32_t(std::trunc((position - 0.6) * lastScale + 600));
    tenths = (t + 5) / 10 * 10;
  }
  return std::clamp(tenths, 1, most);
}

// A radius in tenths that the kernels serve.
inline bool IsGaussianRadius(int32_t tenths) { return tenths >= 1 && tenths <= 2500; }

// A radius slider beside its number field in pixels.
struct RadiusItems {
  int32_t slider;
  int32_t field;
  double lastScale;
  int32_t most;      // the slider's largest radius
  double fieldStep;  // pixels
};
// Both items set up (the field from 0.1 to 250.0 pixels, one decimal) and
// showing the radius.
void InitRadiusItems(DialogWindow* window, const RadiusItems& items, int32_t tenths);
// Both items show the radius but `except`.
void ShowRadiusItems(DialogWindow* window, const RadiusItems& items, int32_t tenths, int32_t except);
// When `item` is one of them: the radius it now gives (the field's value
// truncated to tenths, held to 1..2500) into *tenths, its partner moved to
// it and updated; true.
bool RadiusItemChanged(DialogWindow* window, const RadiusItems& items, int32_t item, int16_t* tenths);

}  // namespace lm::pixelfx
