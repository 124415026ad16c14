#include "edit_handles.h"

#include <cmath>

#include "distort_handles.h"
#include "envelope_mapping.h"

namespace lm::envelope {
namespace {

bool IsAnchor(size_t i) { return i % 4 == 0 || i % 4 == 3; }

double Distance(double v0, double h0, double v1, double h1) { return std::hypot(v1 - v0, h1 - h0); }

}  // namespace

int32_t HandleAt(const std::vector<FixedPoint>& points, const FixedPoint& at) {
  int32_t best = -1;
  double nearest = kHandleReach;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d =
        Distance(FixedToDouble(points[i].v), FixedToDouble(points[i].h), FixedToDouble(at.v), FixedToDouble(at.h));
    if (d <= nearest) {
      nearest = d;
      best = int32_t(i);
    }
  }
  return best;
}

bool OnOutline(const std::vector<FixedPoint>& points, const FixedPoint& at) {
  constexpr int kSamples = 32;
  const double av = FixedToDouble(at.v), ah = FixedToDouble(at.h);
  for (size_t s = 0; s + 3 < points.size(); s += 4) {
    double pv[4], ph[4];
    for (int k = 0; k < 4; ++k) pv[k] = FixedToDouble(points[s + k].v), ph[k] = FixedToDouble(points[s + k].h);
    for (int i = 0; i <= kSamples; ++i) {
      const double t = double(i) / kSamples, u = 1 - t;
      const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
      const double v = b[0] * pv[0] + b[1] * pv[1] + b[2] * pv[2] + b[3] * pv[3];
      const double h = b[0] * ph[0] + b[1] * ph[1] + b[2] * ph[2] + b[3] * ph[3];
      if (Distance(v, h, av, ah) <= kHandleReach) return true;
    }
  }
  return false;
}

int16_t JointOf(int32_t handle) {
  const int32_t n = handle + 1;
  if (DistortPointClass(n) != 0) return int16_t(n);
  if (n == 1) return 32;
  if (DistortPointClass(n + 1) != 0) return int16_t(n + 1);
  return 0;
}

std::vector<int32_t> JointSelection(int16_t joint) {
  // The joint's own point and its twin, 0-based: point 32 is twinned with 1.
  auto twins = [](int32_t n) { return std::vector<int32_t>{n - 1, n == kDistortOutlinePoints ? 0 : n - 2}; };
  std::vector<int32_t> handles = twins(joint);
  if (DistortPointClass(joint) == 1) {
    const int32_t before = joint == kDistortOutlinePoints ? 29 : joint - 4;
    const int32_t after = joint == kDistortOutlinePoints ? 5 : joint + 4;
    for (int32_t partner : {before, after}) {
      for (int32_t h : twins(partner)) handles.push_back(h);
    }
  }
  return handles;
}

void MoveJoint(int32_t style, int16_t joint, const FixedPoint& now, const std::vector<FixedPoint>& start,
               std::vector<FixedPoint>& live) {
  FixedPoint* s = live.data();
  if (DistortPointClass(joint) == 1) {
    // The corner's two blocks: the one that ends at it and the one that starts there.
    const int32_t before = joint == kDistortOutlinePoints ? 29 : joint - 4;
    const int32_t after = joint == kDistortOutlinePoints ? 1 : joint;
    MoveDistortHandle(style, {s, 6, s + before - 1}, now, joint, start.data());
    MoveDistortHandle(style, {nullptr, 6, s + after - 1}, now, joint, start.data());
    return;
  }
  // A midpoint moves along its axis, with its twin; the sides follow the style.
  const int16_t axis = DragAxis(joint, start[size_t(joint - 1)], now);
  FixedPoint d{now.v - start[size_t(joint - 1)].v, now.h - start[size_t(joint - 1)].h};
  if (axis == 1) d.h = 0;
  if (axis == 2) d.v = 0;
  for (int32_t n : {int32_t(joint), joint - 1})
    live[size_t(n - 1)] = {start[size_t(n - 1)].v + d.v, start[size_t(n - 1)].h + d.h};
  MoveDistortHandle(style, {s, 2, s + joint - 1}, now, joint, start.data());
  MoveDistortHandle(style, {nullptr, 4, s + joint - 1}, now, joint, start.data());
}

void MarkHandle(const std::vector<FixedPoint>& points, int32_t handle, bool on, std::vector<bool>& selected) {
  if (handle < 0 || size_t(handle) >= points.size()) return;
  selected[size_t(handle)] = on;
  if (!IsAnchor(size_t(handle))) return;
  for (size_t i = 0; i < points.size(); ++i) {
    if (IsAnchor(i) && points[i] == points[size_t(handle)]) selected[i] = on;
  }
}

void MoveSelected(const std::vector<bool>& selected, const FixedPoint& by, const std::vector<FixedPoint>& start,
                  std::vector<FixedPoint>& live) {
  for (size_t i = 0; i < start.size() && i < selected.size(); ++i) {
    if (selected[i]) live[i] = {start[i].v + by.v, start[i].h + by.h};
  }
}

}  // namespace lm::envelope
