// Types used by the maths operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/matrix.h"

namespace lm {

// A rectangle as the window system keeps it: left, top, right, bottom.
struct WinRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  friend bool operator==(const WinRect&, const WinRect&) = default;
};
static_assert(sizeof(WinRect) == 16);

// Colour forms with 16-bit components; a hue of 65536 is one full turn.
struct HSVColor16 {
  uint16_t hue;
  uint16_t saturation;
  uint16_t value;
};
static_assert(sizeof(HSVColor16) == 6);

struct HLSColor16 {
  uint16_t hue;
  uint16_t saturation;
  uint16_t lightness;
};
static_assert(sizeof(HLSColor16) == 6);

struct CMYKColor16 {
  uint16_t cyan;
  uint16_t magenta;
  uint16_t yellow;
  uint16_t black;
};
static_assert(sizeof(CMYKColor16) == 8);

// What GetColorModel answers for a colour record's model.
enum ColorModel : int32_t {
  kColorModelRGB = 1,
  kColorModelCMYK = 2,
  kColorModelLab = 3,
  kColorModelGray = 4,
};

}  // namespace lm
