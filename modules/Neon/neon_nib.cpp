// The nib editor's geometry: the picture fitted to the pen, its handles hit
// and dragged.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "neon_palette.h"
#include "neon_record.h"
#include "neon_state.h"
#include "sdk/fixed.h"

namespace lm::neon {
namespace {

// Point ranges of the picture: the frame, handles 1 and 2 (arrows), handle 3.
constexpr int32_t kFrameFirst = 0, kHandle1First = 5, kHandle2First = 13, kHandle3First = 21;
constexpr int32_t kLargestNibSide = 25;

double D(Fixed value) { return FixedToDouble(value); }

struct NibCentre {
  double v, h;
};

NibCentre FrameCentre(const FixedPoint* points) {
  // Corners 0 and 2 of the frame are opposite.
  return {(D(points[kFrameFirst].v) + D(points[kFrameFirst + 2].v)) / 2,
          (D(points[kFrameFirst].h) + D(points[kFrameFirst + 2].h)) / 2};
}

void Shift(FixedPoint* points, int32_t first, int32_t count, double dv, double dh) {
  for (int32_t i = first; i < first + count; ++i) {
    points[i].v = DoubleToFixed(D(points[i].v) + dv);
    points[i].h = DoubleToFixed(D(points[i].h) + dh);
  }
}

}  // namespace

double NibAngle(double dx, double dy, int32_t handle, double distance) {
  double angle = 0;
  if (dx != 0 && dy != 0) {
    const double a = std::asin(std::min(std::fabs(dy) / distance, 1.0)) * 180 / std::numbers::pi;
    if (dx < 0 && dy < 0) angle = 180 - a;
    if (dx < 0 && dy > 0) angle = 180 + a;
    if (dx > 0 && dy > 0) angle = 360 - a;
    if (dx > 0 && dy < 0) angle = a;
  } else if (dy == 0) {
    angle = dx < 0 ? 180 : 0;
  } else {
    angle = dy < 0 ? 90 : 270;
  }
  if (handle == 2) angle -= 180;
  if (handle == 3) angle -= 90;
  return angle < 0 ? angle + 360 : angle;
}

void UpdateNibWorkingCopy() {
  NeonState& s = CurrentNeonState();
  FixedPoint* p = s.nibWorking;
  std::copy(s.nib, s.nib + kNibPointCount, p);
  if (s.record == nullptr) return;
  const NeonHeader& h = *Header(s.record);
  const double zoom = D(s.zoom);
  const auto side = [&](Fixed value) { return (value >> 16 > kLargestNibSide ? kLargestNibSide : D(value)) * zoom; };
  const double width = side(h.width), height = side(h.height);
  const NibCentre c = FrameCentre(p);
  // The frame becomes 2 x width wide and 2 x height high; the arrows move
  // with the left and right sides, the diamond with the top.
  const double top = c.v - height, bottom = c.v + height, left = c.h - width, right = c.h + width;
  Shift(p, kHandle1First, 8, 0, right - D(p[2].h));
  Shift(p, kHandle2First, 8, 0, left - D(p[0].h));
  Shift(p, kHandle3First, 5, top - D(p[0].v), 0);
  const FixedPoint frame[5] = {{DoubleToFixed(top), DoubleToFixed(left)},
                               {DoubleToFixed(top), DoubleToFixed(right)},
                               {DoubleToFixed(bottom), DoubleToFixed(right)},
                               {DoubleToFixed(bottom), DoubleToFixed(left)},
                               {DoubleToFixed(top), DoubleToFixed(left)}};
  std::copy(frame, frame + 5, p);
  // Turned counter-clockwise on the screen (the vertical grows downward).
  const double angle = D(h.nibAngle) * std::numbers::pi / 180;
  const double cs = std::cos(angle), sn = std::sin(angle);
  for (int32_t i = 0; i < kNibPointCount; ++i) {
    const double dx = D(p[i].h) - c.h, dy = D(p[i].v) - c.v;
    p[i].h = DoubleToFixed(c.h + dx * cs + dy * sn);
    p[i].v = DoubleToFixed(c.v - dx * sn + dy * cs);
  }
}

int32_t HitNibHandle(double h, double v) {
  const FixedPoint* p = CurrentNeonState().nibWorking;
  const auto hits = [&](int32_t first, int32_t count, double reach) {
    int32_t n = 0;
    for (int32_t i = first; i < first + count; ++i) {
      if (std::hypot(D(p[i].h) - h, D(p[i].v) - v) < reach) ++n;
    }
    return n;
  };
  const int32_t one = hits(kHandle1First, 8, 4), two = hits(kHandle2First, 8, 4), three = hits(kHandle3First, 5, 3);
  if (one > two && one > three) return 1;
  if (two > three) return 2;
  return three > 0 ? 3 : 0;
}

void DragNibHandle(double x, double y, int32_t handle) {
  NeonState& s = CurrentNeonState();
  if (s.record == nullptr) return;
  NeonHeader& h = *Header(s.record);
  const NibCentre c = FrameCentre(s.nibWorking);
  const double dx = x - std::floor(c.h), dy = y - std::floor(c.v);
  const double distance = std::hypot(dx, dy);
  const double angle = NibAngle(dx, dy, handle, distance);
  if (!s.dragStarted) {
    s.dragStarted = true;
    s.lastAngle = D(h.nibAngle);
    s.lastDistance = distance;
  }
  const double zoom = s.zoom > 0 ? D(s.zoom) : 1.0;
  if (distance != s.lastDistance) (handle == 3 ? h.height : h.width) = DoubleToFixed(distance / zoom);
  if (angle != s.lastAngle) h.nibAngle = DoubleToFixed(angle);
  s.lastDistance = distance;
  s.lastAngle = angle;
}

}  // namespace lm::neon
