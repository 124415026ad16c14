// Points and rectangles of the plug-in interface. Points are vertical first;
// rectangles are top, left, bottom, right.
#pragma once

#include <cstdint>

namespace lm {

using Fixed = int32_t;  // 16.16
using Fract = int32_t;  // 2.30

struct FixedPoint {
  Fixed v;
  Fixed h;
  friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};
static_assert(sizeof(FixedPoint) == 8);

struct FixedRect {
  Fixed top;
  Fixed left;
  Fixed bottom;
  Fixed right;
  friend bool operator==(const FixedRect&, const FixedRect&) = default;
};
static_assert(sizeof(FixedRect) == 16);

struct Point16 {
  int16_t v;
  int16_t h;
  friend bool operator==(const Point16&, const Point16&) = default;
};
static_assert(sizeof(Point16) == 4);

struct Rect16 {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
  friend bool operator==(const Rect16&, const Rect16&) = default;
};
static_assert(sizeof(Rect16) == 8);

struct RGBColor16 {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};
static_assert(sizeof(RGBColor16) == 6);

}  // namespace lm
