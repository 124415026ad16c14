// The port's inks for one step of a gradient, and the drawing of one step's
// figure, with the second pass a spot colour printed on its own plate needs.
#include <algorithm>
#include <cstring>

#include "drawing_context.h"
#include "gradient_bands.h"
#include "gradient_state.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr uint32_t kSeparating = 0x1;
constexpr uint32_t kSecondPass = 0x8;

bool Spot(const GradientStop& s) { return (s.color.flags & kStopSpotColor) != 0; }

bool Separating() {
  const DrawState* state = CurrentDrawState();
  return (State().separationFlags & kSeparating) != 0 || (state != nullptr && state->plate != 0);
}

struct StopPair {
  size_t lower = 0, upper = 0;
  Fixed fraction = 0;  // percent, 16.16
};

int32_t StartOf(const GradientStop& s, int32_t n) { return int32_t(int64_t(s.position) * n / 100); }

// The stops around a step and how far between them it lies.
StopPair StopsAround(int32_t step, const GradientSteps& steps) {
  const std::vector<GradientStop>& stops = steps.inkCopy.stops;
  const int32_t n = steps.stepCount;
  StopPair pair;
  if (stops.size() < 2) return pair;
  const int32_t position = int32_t(int64_t(step) * 100 / n);
  size_t upper = stops.size() - 1;
  for (size_t k = 1; k < stops.size(); ++k) {
    if (stops[k].position >= position) {
      upper = k;
      break;
    }
  }
  size_t lower = stops[upper].position == position ? upper : upper - 1;
  if (step == 0) lower = 0;
  if (step == n - 1) upper = stops.size() - 1;
  if (lower == upper) {
    if (lower == 0)
      ++upper;
    else
      --lower;
  }
  const int32_t from = StartOf(stops[lower], n), to = StartOf(stops[upper], n);
  pair.lower = lower, pair.upper = upper;
  pair.fraction = Fixed((int64_t(step - from) * 100 << 16) / std::max<int64_t>(to - from + 1, 1));
  return pair;
}

ColorRecord StepColor(int32_t step, const GradientSteps& steps) {
  if (size_t(step) < steps.entries.size()) return steps.entries[size_t(step)].color;
  ColorRecord color{};
  if (steps.greyTable.size() >= kGradientGreyTableSize) {
    const uint16_t grey = uint16_t(steps.greyTable[size_t(step) & 0xFF] * 257);
    const RGBColor16 rgb{grey, grey, grey};
    Host().SetColorRGB(&rgb, &color);
  } else if (steps.rgbTable.size() >= kGradientColorTableSize) {
    const size_t i = size_t(step) & 0xFF;
    const RGBColor16 rgb{uint16_t(steps.rgbTable[i] * 257), uint16_t(steps.rgbTable[256 + i] * 257),
                         uint16_t(steps.rgbTable[512 + i] * 257)};
    Host().SetColorRGB(&rgb, &color);
  }
  return color;
}

void CopyName(const GradientStop& stop, char (&name)[31]) {
  std::memset(name, 0, sizeof name);
  std::memcpy(name, stop.name, std::min(sizeof name - 1, sizeof stop.name));
}

uint16_t ScaleTint(uint32_t tint, Fixed fraction) {
  return uint16_t(std::min<int64_t>((int64_t(tint) * fraction / 100) >> 16, 65535));
}

template <typename Draw>
int32_t DrawStep(int32_t step, const GradientSteps& steps, Draw draw) {
  int32_t error = 0;
  const bool second = SetPortInksForStep(step, steps, false, &error);
  if (error != 0) return error;
  draw();
  if (!second) return 0;
  SetPortInksForStep(step, steps, true, &error);
  uint32_t& flags = State().separationFlags;
  const uint32_t saved = flags;
  flags = saved + kSecondPass;
  draw();
  flags = saved;
  return error;
}

}  // namespace

bool SetPortInksForStep(int32_t step, const GradientSteps& steps, bool secondPass, int32_t* error) {
  const bool empty = steps.entries.empty() && steps.rgbTable.empty() && steps.greyTable.empty();
  if (steps.stepCount <= 0 || empty || steps.inkCopy.stops.empty()) {
    if (error) *error = -108;
    return false;
  }
  step = std::clamp(step, 0, steps.stepCount - 1);
  ColorRecord color = StepColor(step, steps);
  char name[31]{};
  bool named = false, secondDue = false;
  const std::vector<GradientStop>& stops = steps.inkCopy.stops;
  if (Separating() && stops.size() >= 2) {
    const StopPair pair = StopsAround(step, steps);
    const GradientStop &lower = stops[pair.lower], &upper = stops[pair.upper];
    const bool sameSpot = Spot(lower) && Spot(upper) && std::strncmp(lower.name, upper.name, sizeof lower.name) == 0;
    if (!secondPass) {
      if (Spot(lower)) {
        color = lower.color;
        CopyName(lower, name), named = true;
        if (sameSpot) {
          color.tint =
              uint16_t(lower.color.tint + ((int64_t(upper.color.tint) - lower.color.tint) * pair.fraction / 100 >> 16));
        } else {
          color.tint = uint16_t(lower.color.tint - ScaleTint(lower.color.tint, pair.fraction));
          secondDue = true;
        }
      } else if (Spot(upper)) {
        CopyName(upper, name), named = true;
        secondDue = true;
      }
    } else if (Spot(upper)) {
      color = upper.color;
      color.tint = ScaleTint(upper.color.tint, pair.fraction);
      CopyName(upper, name), named = true;
    }
  }
  const DrawPortProcs* port = CurrentPort();
  if (port != nullptr) {
    port->SetPortFill(kInkSolid, &color, named ? name : nullptr);
    port->SetPortPen(kInkSolid, &color, named ? name : nullptr);
  }
  if (error) *error = 0;
  return secondDue;
}

int32_t DrawStepPolygon(int32_t step, const FixedPoint* points, int16_t count, const GradientSteps& steps) {
  return DrawStep(step, steps, [&] {
    if (const DrawPortProcs* port = CurrentPort()) port->DrawPolygon(kVerbFill, points, count);
  });
}

int32_t DrawStepRect(int32_t step, const FixedRect& rect, const GradientSteps& steps) {
  return DrawStep(step, steps, [&] {
    if (const DrawPortProcs* port = CurrentPort()) port->DrawRect(kVerbFill, &rect);
  });
}

}  // namespace lm::gradient
