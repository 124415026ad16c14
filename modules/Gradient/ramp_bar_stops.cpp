// The ramp bar's stop editing, on the gradient's decoded form.
#include "ramp_bar_stops.h"

#include <algorithm>
#include <cmath>

#include "gradient_steps.h"
#include "ink_data.h"

namespace lm::gradient {
namespace {

constexpr int32_t kRampInset = 5;
constexpr float kHitSlack = 4.0f;

int32_t Count(const GradientInk& ink) { return int32_t(ink.stops.size()); }

void Stale(GradientInk& ink) { ink.header.flags &= ~uint32_t(kGradientTableValid); }

void SelectAt(const GradientInk& ink, int32_t barWidth, int32_t x, int32_t& selected) {
  const int32_t hit = HitTestStop(ink, barWidth, x);
  if (hit >= 0) selected = hit;
  if (selected < 0 || selected >= Count(ink)) selected = 0;
}

}  // namespace

float RampUsableWidth(int32_t barWidth) { return float(barWidth - 11); }

int32_t HitTestStop(const GradientInk& ink, int32_t barWidth, int32_t x) {
  const int32_t xx = x - kRampInset;
  if (xx < 1) return 0;
  const float usable = RampUsableWidth(barWidth);
  if (float(xx) >= usable) return Count(ink) - 1;
  for (int32_t i = 0; i < Count(ink); ++i) {
    const float c = float(ink.stops[size_t(i)].position) * usable * 0.01f;
    if (c - kHitSlack <= float(xx) && float(xx) <= c + kHitSlack) return i;
  }
  return -1;
}

bool PressOnStop(const GradientInk& ink, int32_t barWidth, int32_t x, int32_t& selected) {
  const int32_t i = HitTestStop(ink, barWidth, x);
  if (i >= 0 && i < Count(ink)) selected = i;
  return i > 0 && i < Count(ink) - 1;
}

DragStep DragStopTo(GradientInk& ink, int32_t index, int32_t barWidth, int32_t x, int32_t& selected) {
  const float usable = std::max(RampUsableWidth(barWidth), 1.0f);
  const double at = std::trunc(double(x - kRampInset) * 100.0 / usable);
  const int32_t position = int32_t(std::clamp(at, 0.0, 100.0));
  ink.stops[size_t(index)].position = position;
  Stale(ink);
  selected = index;
  SortGradientStops(ink, &selected);
  return {selected, position};
}

void FinishStopDrag(GradientInk& ink, DragStep last, int32_t barWidth, int32_t x, int32_t& selected) {
  if (last.position == 0) ink.stops[size_t(last.index)] = ink.stops[0];
  NormalizeGradientStops(ink);
  SelectAt(ink, barWidth, x, selected);
}

int32_t InsertStopAt(GradientInk& ink, int32_t barWidth, int32_t x, int32_t& selected) {
  Stale(ink);
  SortGradientStops(ink, &selected);
  GradientSteps steps;
  if (const int32_t error = BuildGradientSteps(ink, 256, steps, false)) return error;
  if (Count(ink) >= kGradientRecordMaxColors || steps.entries.empty()) return kResultRefused;
  const float t = std::clamp(float(x - kRampInset) / std::max(RampUsableWidth(barWidth), 1.0f), 0.0f, 1.0f);
  GradientStop stop{};
  // The stop sits at a whole percent: it takes the ramp's colour there, so
  // that the ramp does not change.
  stop.position = int32_t(t * 100.0);
  const int32_t step = int32_t(std::lround(stop.position * 2.56));
  stop.color = steps.entries[size_t(std::clamp(step, 0, int32_t(steps.entries.size()) - 1))].color;
  selected = Count(ink);
  ink.stops.push_back(stop);
  ink.header.stopCount = Count(ink);
  SortGradientStops(ink, &selected);
  NormalizeGradientStops(ink);
  SelectAt(ink, barWidth, x, selected);
  return 0;
}

bool RemoveStopAt(GradientInk& ink, int32_t barWidth, int32_t x, int32_t& selected) {
  const int32_t i = HitTestStop(ink, barWidth, x);
  if (i <= 0 || i >= Count(ink) - 1) return false;
  ink.stops[size_t(i)] = ink.stops[size_t(i - 1)];
  Stale(ink);
  selected = 0;
  NormalizeGradientStops(ink);
  return true;
}

}  // namespace lm::gradient
