// Colours as the filter kit gives them (RGB, CMYK or grey, 8 bits a
// component), their comparison, and their host colour records; the colour
// table of a picture; and the text state that the kit's text records set.
#pragma once

#include <cstdint>
#include <map>

#include "sdk/geometry.h"
#include "sdk/records.h"

namespace lm::import {

// The kit's 24-byte colour value: the colour type at +0, components from +20.
inline constexpr uint32_t kKitColorSize = 24;
enum KitColorType : int32_t { kKitRgb = 1, kKitCmyk = 2, kKitGray = 16 };

class CColorDef {
 public:
  enum Model : int32_t { kRgb = 0, kCmyk = 1, kGray = 2 };

  CColorDef() = default;
  virtual ~CColorDef() = default;
  CColorDef(const CColorDef&) = default;
  CColorDef& operator=(const CColorDef&) = default;

  void SetRGB(uint8_t red, uint8_t green, uint8_t blue);
  void SetCMYK(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black);
  void SetGray(uint8_t level);
  // From the kit's colour value; an unknown type leaves the colour as it was.
  void SetFromKit(const uint8_t* kitColor);

  void ToRGB16(uint16_t out[3]) const;
  void ToCMYK16(uint16_t out[4]) const;
  ColorRecord& ToColorRecord(ColorRecord& out) const;
  // Any model as 16-bit RGB (CMYK through the host's conversion).
  RGBColor16 ToRGBColor16() const;
  // Same model: equal values. Otherwise equal 16-bit RGB components.
  bool IsEqual(const CColorDef& other) const;

  int32_t model = kRgb;
  uint32_t value = 0;
};

CColorDef RgbColor(uint8_t red, uint8_t green, uint8_t blue);
CColorDef GrayColor(uint8_t level);

// A picture's colours by index; a missing index reads as RGB black.
class ColorTable : public std::map<int32_t, CColorDef> {
 public:
  CColorDef& FindOrAdd(int32_t index) { return (*this)[index]; }
};

// What the kit's text underline, baseline and fill-and-outline records set.
struct PictureTextState {
  int32_t baselineMode = 0;
  int32_t underlineMode = 0;
  CColorDef secondTextColour;
  int32_t textFillMode = 0;
  int32_t outlineColourMode = 0;
  CColorDef outlineColour;

  // Payload handlers; each reads the record's payload (offsets from its
  // first byte) and returns the answer for the kit.
  int32_t OnTextUnderline(const uint8_t* payload, uint32_t length);
  int32_t OnTextBaseline(const uint8_t* payload, uint32_t length);
  int32_t OnTextFillAndOutline(const uint8_t* payload, uint32_t length);
};

}  // namespace lm::import
