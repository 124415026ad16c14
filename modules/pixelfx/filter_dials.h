// The round dials of Motion Blur (direction and distance), Emboss (angle
// and height), Bevel (light direction and width) and Radial Blur (the spin
// wedge): where a value sits on the
// dial, which value a pointer picks, and the dial's picture. Each dial is
// the item's rectangle inset by 3, its radius half the inset width.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

// The module's cursors of every dial: over it, moving its handle, turning it.
inline constexpr int32_t kDialPointCursor = 5008;
inline constexpr int32_t kDialDragCursor = 5009;
inline constexpr int32_t kDialTurnCursor = 5010;

struct DialFrame {
  int32_t radius;
  int32_t cx, cy;  // the centre
};
DialFrame DialFrameOf(const Rect16& item);

// A point of the dial, in the item rectangle's coordinates.
struct DialPoint {
  int32_t x, y;
};

// Motion Blur: distance 1..999 along the radius, direction -90..90 (a line
// has no orientation, so opposite points give the same direction).
struct MotionDialValue {
  int32_t distance;
  int32_t direction;
};
MotionDialValue MotionDialValueAt(const Rect16& item, Point16 point);
DialPoint MotionDialPoint(const Rect16& item, int32_t distance, double degrees);
void DrawMotionDial(void* target, const Rect16& item, int32_t distance, int32_t direction);

// Emboss: height 1..32 along the radius (32 on the rim), angle 0..360.
struct EmbossDialValue {
  int32_t height;
  int32_t angle;
};
EmbossDialValue EmbossDialValueAt(const Rect16& item, Point16 point);
DialPoint EmbossDialPoint(const Rect16& item, double height, double degrees);
void DrawEmbossDial(void* target, const Rect16& item, double height, double angle);

// Bevel's light picture: the bevel width 1..50 along the radius (the
// circle inset by 3 from the item), the light direction 0..360.
struct BevelLightValue {
  int32_t width;
  int32_t direction;
};
BevelLightValue BevelLightValueAt(const Rect16& item, Point16 point);
// A point at `width` (-7 the centre, 50 the rim of the circle inset by 8).
DialPoint BevelLightPoint(const Rect16& item, int32_t width, double degrees);
void DrawBevelLight(void* target, const Rect16& item, int32_t direction);

// Radial Blur: the spin 0..100 degrees a pointer picks (0 on the
// horizontal), and the black wedge from the right-hand horizontal
// counter-clockwise to the spin.
int32_t SpinDisplayAngleAt(const Rect16& item, Point16 point);
DialPoint SpinDisplayPoint(const Rect16& item, int32_t length, int32_t spin);
void DrawSpinDisplay(void* target, const Rect16& item, int32_t spin);

}  // namespace lm::pixelfx
