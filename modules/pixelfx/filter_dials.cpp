#include "filter_dials.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi.h"

namespace lm::pixelfx {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

DialPoint Along(const DialFrame& f, double length, double radians) {
  return {int32_t(std::trunc(f.cx + length * std::cos(radians))),
          int32_t(std::trunc(f.cy - length * std::sin(radians)))};
}

void Ring(platform::HDC dc, DialPoint p, int32_t lo, int32_t hi) {
  platform::Ellipse(dc, p.x - lo, p.y - lo, p.x + hi, p.y + hi);
}

void Line(platform::HDC dc, DialPoint from, DialPoint to) {
  platform::MoveToEx(dc, from.x, from.y, nullptr);
  platform::LineTo(dc, to.x, to.y);
}

// The dial's cross hairs: through the item's middle, one unit in from its edges.
void CrossHairs(platform::HDC dc, const Rect16& item) {
  const int32_t row = (item.top + item.bottom) >> 1, column = (item.left + item.right) >> 1;
  Line(dc, {item.left + 1, row}, {item.right - 1, row});
  Line(dc, {column, item.top + 1}, {column, item.bottom - 1});
}

// Selects the pen and brush for a drawing and puts the previous ones back.
class DialPens {
 public:
  explicit DialPens(platform::HDC dc)
      : dc_(dc),
        pen_(platform::GetCurrentObject(dc, platform::OBJ_PEN)),
        brush_(platform::GetCurrentObject(dc, platform::OBJ_BRUSH)) {}
  ~DialPens() {
    platform::SelectObject(dc_, pen_);
    platform::SelectObject(dc_, brush_);
    if (made_ != nullptr) platform::DeleteObject(made_);
  }
  DialPens(const DialPens&) = delete;
  DialPens& operator=(const DialPens&) = delete;
  // A pen of our own; the one made before is deleted.
  void Pen(int style, int width, platform::COLORREF color) {
    platform::HGDIOBJ made = platform::CreatePen(style, width, color);
    platform::SelectObject(dc_, made);
    if (made_ != nullptr) platform::DeleteObject(made_);
    made_ = made;
  }
  void Stock(int object) { platform::SelectObject(dc_, platform::GetStockObject(object)); }

 private:
  platform::HDC dc_;
  platform::HGDIOBJ pen_, brush_;
  platform::HGDIOBJ made_ = nullptr;
};

struct PolarValue {
  int32_t length;  // 1..: `scale` on the rim
  int32_t angle;   // 0..359 degrees (the turn taken as 6.28)
};
PolarValue PolarValueAt(const Rect16& item, Point16 point, int32_t scale);

}  // namespace

DialFrame DialFrameOf(const Rect16& item) {
  const int32_t left = item.left + 3, top = item.top + 3, right = item.right - 3;
  const int32_t radius = (right - left) >> 1;
  return {radius, left + radius, top + radius};
}

namespace {

PolarValue PolarValueAt(const Rect16& item, Point16 point, int32_t scale) {
  const DialFrame f = DialFrameOf(item);
  const int32_t dx = point.h - f.cx, dy = point.v - f.cy;
  const int32_t length =
      std::max(int32_t(std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy) * scale / std::max(f.radius, 1))), 1);
  int32_t angle = int32_t(std::trunc(std::trunc(std::atan2(double(-dy), double(dx)) * 360) / 6.28));
  if (angle < 0) angle += 360;
  return {length, angle};
}

}  // namespace

MotionDialValue MotionDialValueAt(const Rect16& item, Point16 point) {
  const DialFrame f = DialFrameOf(item);
  const auto dx = int16_t(point.h - f.cx), dy = int16_t(f.cy - point.v);
  const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
  const int32_t distance = std::clamp(int32_t(std::trunc(length * 999 / std::max(f.radius, 1))), 1, 999);
  double t = 0;
  if (int32_t(dx) * dy < 0) {
    t = std::atan2(double(dy), double(dx));
    if (t > M_PI / 2) t -= M_PI;
  } else {
    t = std::atan2(std::abs(double(dy)), std::abs(double(dx)));
  }
  return {distance, int32_t(std::trunc(t * kDegreesPerRadian))};
}

DialPoint MotionDialPoint(const Rect16& item, int32_t distance, double degrees) {
  const DialFrame f = DialFrameOf(item);
  return Along(f, std::trunc(double(distance + 7) * f.radius / 1000), degrees * kRadiansPerDegree);
}

void DrawMotionDial(void* target, const Rect16& item, int32_t distance, int32_t direction) {
  auto* dc = static_cast<platform::HDC>(target);
  DialPens pens(dc);
  const DialPoint c = MotionDialPoint(item, -7, 0);
  pens.Pen(platform::PS_SOLID, 2, platform::RGB(0, 0, 0));
  pens.Stock(platform::WHITE_BRUSH);
  platform::Ellipse(dc, item.left - 2, item.top - 2, item.right + 2, item.bottom + 2);
  pens.Pen(platform::PS_DOT, 0, platform::RGB(150, 150, 150));
  Ring(dc, c, 9, 9);
  CrossHairs(dc, item);
  pens.Stock(platform::BLACK_PEN);
  const DialPoint handle = MotionDialPoint(item, distance, direction);
  Line(dc, c, handle);
  Ring(dc, handle, 4, 4);
  pens.Stock(platform::BLACK_BRUSH);
  Ring(dc, MotionDialPoint(item, 999, direction), 3, 3);
}

EmbossDialValue EmbossDialValueAt(const Rect16& item, Point16 point) {
  const PolarValue v = PolarValueAt(item, point, 32);
  return {v.length, v.angle};
}

DialPoint EmbossDialPoint(const Rect16& item, double height, double degrees) {
  const DialFrame f = DialFrameOf(item);
  return Along(f, double((int32_t(height) + 7) * f.radius / 39), degrees * 6.28 / 360);
}

void DrawEmbossDial(void* target, const Rect16& item, double height, double angle) {
  auto* dc = static_cast<platform::HDC>(target);
  DialPens pens(dc);
  const DialPoint c = EmbossDialPoint(item, -7, 0);
  pens.Stock(platform::NULL_PEN);
  pens.Stock(platform::WHITE_BRUSH);
  platform::Ellipse(dc, item.left - 1, item.top - 1, item.right + 2, item.bottom + 2);
  pens.Pen(platform::PS_SOLID, 1, platform::RGB(0xC8, 0xC8, 0xC8));
  pens.Stock(platform::LTGRAY_BRUSH);
  Ring(dc, c, 7, 7);
  CrossHairs(dc, item);
  pens.Stock(platform::BLACK_PEN);
  const DialPoint handle = EmbossDialPoint(item, height, angle);
  Line(dc, c, handle);
  Ring(dc, handle, 2, 3);
  pens.Stock(platform::BLACK_BRUSH);
  Ring(dc, EmbossDialPoint(item, 32, angle), 2, 2);
}

BevelLightValue BevelLightValueAt(const Rect16& item, Point16 point) {
  const PolarValue v = PolarValueAt(item, point, 50);
  return {v.length, v.angle};
}

DialPoint BevelLightPoint(const Rect16& item, int32_t width, double degrees) {
  const int32_t left = item.left + 8, top = item.top + 8, right = item.right - 8;
  const int32_t radius = (right - left) / 2;
  const DialFrame f{radius, left + radius, top + radius};
  return Along(f, std::trunc((width + 7) * radius / (50 + 7.0)), degrees * kRadiansPerDegree);
}

void DrawBevelLight(void* target, const Rect16& item, int32_t direction) {
  auto* dc = static_cast<platform::HDC>(target);
  DialPens pens(dc);
  pens.Stock(platform::NULL_PEN);
  pens.Stock(platform::WHITE_BRUSH);
  platform::Ellipse(dc, item.left - 1, item.top - 1, item.right + 2, item.bottom + 2);
  const DialPoint c = BevelLightPoint(item, -7, 0);
  pens.Pen(platform::PS_SOLID, 1, platform::RGB(200, 200, 200));
  pens.Stock(platform::LTGRAY_BRUSH);
  platform::Rectangle(dc, c.x - 5, c.y - 5, c.x + 5, c.y + 5);
  pens.Stock(platform::BLACK_PEN);
  pens.Stock(platform::WHITE_BRUSH);
  const DialPoint rim = BevelLightPoint(item, 50, direction);
  Line(dc, c, rim);
  Ring(dc, rim, 7, 7);
}

int32_t SpinDisplayAngleAt(const Rect16& item, Point16 point) {
  const DialFrame f = DialFrameOf(item);
  const int32_t dx = point.h - f.cx, dy = f.cy - point.v;
  if (dy == 0) return 0;
  return std::clamp(int32_t(std::trunc(std::atan2(double(dy), double(dx)) * kDegreesPerRadian)), 0, 100);
}

DialPoint SpinDisplayPoint(const Rect16& item, int32_t length, int32_t spin) {
  const DialFrame f = DialFrameOf(item);
  return Along(f, std::trunc(double(length + 7) * f.radius / 107), std::clamp(spin, 1, 100) * kRadiansPerDegree);
}

void DrawSpinDisplay(void* target, const Rect16& item, int32_t spin) {
  auto* dc = static_cast<platform::HDC>(target);
  DialPens pens(dc);
  pens.Pen(platform::PS_SOLID, 2, platform::RGB(0, 0, 0));
  pens.Stock(platform::WHITE_BRUSH);
  platform::Ellipse(dc, item.left - 2, item.top - 2, item.right + 2, item.bottom + 2);
  pens.Stock(platform::BLACK_PEN);
  pens.Stock(platform::BLACK_BRUSH);
  // The wedge starts on the horizontal through the middle.
  const DialPoint end = SpinDisplayPoint(item, 100, spin);
  platform::Pie(dc, item.left - 1, item.top - 1, item.right + 1, item.bottom + 1, item.right,
                (item.top + item.bottom) / 2, end.x, end.y);
}

}  // namespace lm::pixelfx
