// The texts a dimension shows: the measured length or angle in the working
// format's units and precision (decimals, sixteenths, feet and inches), its
// unit suffix, the radius or diameter symbol and the tolerances.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/geometry.h"

namespace lm::calipers {

// Symbol, value, upper and lower tolerance; any of them may be empty. Each
// is at most 255 characters, as the length-prefixed texts they become.
struct DimTexts {
  std::string symbol;
  std::string value;
  std::string upper;
  std::string lower;
};

// The four texts of `value` (a length in points, or degrees for tool 12)
// under the working format.
DimTexts BuildDimTexts(Fixed value, int16_t tool);

// The value text of a length: blanks around the number and the suffix.
std::string FormatLength(Fixed length, const std::string& suffix);
// An angle in the working format's angle notation; empty for an unknown one.
std::string FormatAngle(Fixed degrees, int32_t multiplier);
// The number with as many decimals as the multiplier (1 .. 10000) has zeros.
std::string FormatDecimal(double value, int32_t multiplier);
// Whole part and sixteenths, reduced ("2 1/2", "-3/4", "0").
std::string FormatFraction(double value);
// Feet and inches of a display value in inches (" 5' 3 1/2\" ") or in feet
// (" 5'-3\" ").
std::string FormatInchesAsFeet(double inches);
std::string FormatFeetValue(double feet);
// The Latin abbreviation of a half-width katakana unit suffix, in place;
// true when the suffix was one the table knows.
bool LatinUnitSuffix(std::string& suffix);

}  // namespace lm::calipers
