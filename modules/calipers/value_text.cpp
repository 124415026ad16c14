#include "value_text.h"

#include <cmath>

#include "dim_settings.h"
#include "platform/strings.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

enum ValueTextString : uint32_t {
  kStrPlusMinus = 132,
  kStrPlus = 133,
  kStrMinus = 134,
  kStrRadius = 135,
  kStrZero = 137,
  kStrDiameter = 138,
  kStrMinutes = 168,
  kStrSeconds = 169,
};

constexpr size_t kMaxText = 255;
// Display values from here on are formatted in double precision.
constexpr double kWideValue = 32767.0;

std::string ModuleString(uint32_t id) {
  char text[kMaxText] = {};
  platform::LoadStringA(ModuleInstance, id, text, sizeof text);
  return text;
}

std::string Capped(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

std::string LengthPrefixed(const uint8_t* text, size_t capacity) {
  const size_t length = std::min<size_t>(text[0], capacity - 1);
  return std::string(reinterpret_cast<const char*>(text + 1), length);
}

const DimFormat& ValueTextFormat() { return Working().workingFormat; }

// The displayed number of a length in points.
double DisplayValue(Fixed length) {
  const DimFormat& format = ValueTextFormat();
  const double scale = format.unitScale != 0 ? FixedToDouble(format.unitScale) : 1.0;
  return FixedToDouble(length) / scale * FixedToDouble(format.unitFactor);
}

// A tolerance in display units back into points, added to `value`.
Fixed PlusDisplayUnits(Fixed value, Fixed tolerance) {
  const DimFormat& format = ValueTextFormat();
  const double factor = format.unitFactor != 0 ? FixedToDouble(format.unitFactor) : 1.0;
  return DoubleToFixed(FixedToDouble(value) + FixedToDouble(tolerance) * FixedToDouble(format.unitScale) / factor);
}

int DigitsOf(int32_t multiplier) {
  int digits = 0;
  for (int32_t m = multiplier / 10; m > 0; m /= 10) ++digits;
  return digits;
}

// Whole part and count of the multiplier's parts, with the carry of a
// rounded-up fraction; 16.16 below the wide values, double from there.
void SplitDecimal(double magnitude, int32_t multiplier, int64_t& whole, int64_t& parts) {
  if (magnitude < kWideValue) {
    const Fixed fixed = DoubleToFixed(magnitude);
    whole = fixed >> 16;
    parts = (int64_t(fixed & 0xFFFF) * multiplier + 0x8000) >> 16;
  } else {
    whole = int64_t(int32_t(magnitude));
    parts = int64_t(std::floor((magnitude - double(whole)) * multiplier + 0.5));
  }
  if (parts >= multiplier) {
    ++whole;
    parts -= multiplier;
  }
}

// Sixteenths of a magnitude, halves up, wide enough for every display value.
int64_t Sixteenths(double magnitude) {
  if (magnitude < kWideValue) return (int64_t(DoubleToFixed(magnitude)) * 16 + 0x8000) >> 16;
  return int64_t(std::floor(magnitude * 16 + 0.5));
}

// "whole rest/denominator" of a count of sixteenths; empty for 0.
std::string SixteenthsText(int64_t count) {
  int64_t whole = count / 16, rest = count % 16, denominator = 16;
  while (rest != 0 && rest % 2 == 0) rest /= 2, denominator /= 2;
  std::string text;
  if (whole != 0) text = std::to_string(whole);
  if (rest != 0) {
    if (whole != 0) text += ' ';
    text += std::to_string(rest) + "/" + std::to_string(denominator);
  }
  return text;
}

// The inches of a feet-and-inch text: " 3 1/2\" "; empty when they round to 0.
std::string InchFraction(double inches) {
  int64_t count = Sixteenths(std::fabs(inches));
  if (count < 0 || count > INT32_MAX) count = 32767;
  if (count == 0) return "";
  return std::string(inches < 0 ? " -" : " ") + SixteenthsText(count) + "\" ";
}

void EndWithBlank(std::string& text) {
  if (text.empty() || text.back() != ' ') text += ' ';
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string FormatDecimal(double value, int32_t multiplier) {
  // Sixteenths have no decimals; a tolerance under them shows two.
  if (multiplier <= 0) multiplier = 100;
  int64_t whole = 0, parts = 0;
  SplitDecimal(std::fabs(value), multiplier, whole, parts);
  std::string text = value < 0 ? ModuleString(kStrMinus) + std::to_string(whole) : std::to_string(whole);
  if (const int digits = DigitsOf(multiplier); digits > 0) {
    std::string fraction = std::to_string(parts);
    const std::string zero = ModuleString(kStrZero);
    while (int(fraction.size()) < digits) fraction = zero + fraction;
    text += ModuleHostGlobals->decimalSeparator;
    text += fraction;
  }
  return text;
}

std::string FormatFraction(double value) {
  if (value == 0) return "0";
  const std::string digits = SixteenthsText(Sixteenths(std::fabs(value)));
  if (digits.empty()) return "0";
  return (value < 0 ? ModuleString(kStrMinus) : std::string()) + digits;
}

std::string FormatInchesAsFeet(double inches) {
  const bool negative = inches < 0;
  const double feetValue = std::fabs(inches) / 12;
  int64_t feet = int64_t(feetValue);
  double rest = feetValue - double(feet);
  if (std::floor(rest * 12 * 16 + 0.5) / 16 >= 12.0) ++feet, rest = 0;
  std::string inchText;
  if (rest != 0) {
    const double restInches = negative && feet == 0 ? -rest * 12 : rest * 12;
    inchText = InchFraction(restInches);
    if (inchText.empty() && feet == 0) return " 0\" ";
  }
  std::string text;
  if (feet != 0) text = std::string(negative ? " -" : " ") + std::to_string(feet) + "'";
  if (inchText.size() >= 3) text += inchText;
  return text;
}

std::string FormatFeetValue(double feetValue) {
  const bool negative = feetValue < 0;
  const double magnitude = std::fabs(feetValue);
  int64_t feet = int64_t(magnitude);
  int64_t inches = int64_t(std::floor((magnitude - double(feet)) * 12 + 0.5));
  if (inches >= 12) inches = 0, ++feet;
  if (feet == 0 && inches == 0) return " 0' ";
  std::string text = negative ? " -" : " ";
  if (feet != 0) text += std::to_string(feet) + "'-";
  return text + std::to_string(inches) + "\" ";
}

std::string FormatLength(Fixed length, const std::string& suffix) {
  const int32_t multiplier = PrecisionMultiplier(int16_t(ValueTextFormat().precision));
  if (multiplier == 0 && suffix == "\"") return length == 0 ? " 0\" " : FormatInchesAsFeet(DisplayValue(length));
  if (multiplier == 0 && suffix == "'") return length == 0 ? " 0' " : FormatFeetValue(DisplayValue(length));
  const double shown = DisplayValue(length);
  std::string text = " " + (multiplier == 0 ? FormatFraction(shown) : FormatDecimal(shown, multiplier));
  EndWithBlank(text);
  text += suffix;
  EndWithBlank(text);
  return Capped(text);
}

std::string FormatAngle(Fixed degrees, int32_t multiplier) {
  const DimFormat& format = ValueTextFormat();
  const std::string suffix = LengthPrefixed(format.unitSuffix, sizeof format.unitSuffix);
  switch (format.units) {
    case 1: return Capped(FormatDecimal(FixedToDouble(degrees), multiplier) + suffix);
    case 2:
    case 3: {
      const int32_t whole = degrees >> 16;
      const int64_t minuteParts = int64_t(degrees & 0xFFFF) * 60;  // minutes in 16.16
      std::string text = std::to_string(whole) + suffix + std::to_string(minuteParts >> 16) + ModuleString(kStrMinutes);
      if (format.units == 3) text += std::to_string(((minuteParts & 0xFFFF) * 60) >> 16) + ModuleString(kStrSeconds);
      return Capped(text);
    }
    case 4: {
      const Fixed radians = Fixed(int64_t(degrees) * kFixedPi / IntToFixed(180));
      return Capped(FormatDecimal(FixedToDouble(radians), multiplier) + suffix);
    }
    default: return "";
  }
}

bool LatinUnitSuffix(std::string& suffix) {
  if (suffix.empty()) return false;
  const auto first = uint8_t(suffix[0]);
  struct Row {
    uint8_t byte;
    const char* latin;
  };
  static constexpr Row kRows[] = {
      {0xB2, "in."}, {0xB7, "km."},  {0xBE, "cm."}, {0xCA, "pica"}, {0xCB, "pixel"},
      {0xCC, "ft."}, {0xCF, "mile"}, {0xD0, "mm."}, {0xD2, "m."},   {0xDF, "\xB0"},
  };
  for (const Row& row : kRows) {
    if (first == row.byte) {
      suffix = row.latin;
      return true;
    }
  }
  if (first == 0x81 && suffix.size() > 1 && uint8_t(suffix[1]) == 0x7D) {
    suffix = "\xB1";
    return true;
  }
  return first == '\'' || first == 'c';
}

DimTexts BuildDimTexts(Fixed value, int16_t tool) {
  const DimFormat& format = ValueTextFormat();
  const HostContext& context = *ModuleHostGlobals->hostContext;
  const bool fontAvailable = Host().IsFontAvailable(context.drawState->font) != 0;
  std::string suffix;
  if (format.customUnits != 0) {
    suffix = LengthPrefixed(format.unitSuffix, sizeof format.unitSuffix);
  } else {
    uint8_t name[32] = {};
    Host().GetDocumentUnitName(name);
    suffix = LengthPrefixed(name, sizeof name);
  }
  if (ModuleHostGlobals->doubleByteText != 0 && !fontAvailable) LatinUnitSuffix(suffix);
  if (!suffix.empty() && IsAsciiLetter(suffix[0])) suffix.insert(0, " ");

  DimTexts texts;
  if (format.rdSymbols == 2 || format.rdSymbols == 3)
    texts.symbol = ModuleString(tool == kDimRadial ? kStrRadius : kStrDiameter);
  const int32_t multiplier = PrecisionMultiplier(int16_t(format.precision));
  if (format.toleranceMode != 4)
    texts.value = tool == kDimAngular ? FormatAngle(value, multiplier) : FormatLength(value, suffix);
  switch (format.toleranceMode) {
    case 2:
      // The double-byte fonts' own sign is not in the string table: the
      // Western sign serves them too.
      texts.upper =
          Capped(ModuleString(kStrPlusMinus) + FormatDecimal(FixedToDouble(format.toleranceUpper), multiplier));
      break;
    case 3: {
      auto deviation = [&](Fixed tolerance) {
        const std::string number = FormatDecimal(FixedToDouble(tolerance), multiplier);
        return Capped(tolerance >= 0 ? ModuleString(kStrPlus) + number : number);
      };
      texts.upper = deviation(format.toleranceUpper);
      texts.lower = deviation(format.toleranceLower);
      break;
    }
    case 4:
      texts.upper = FormatLength(PlusDisplayUnits(value, format.toleranceUpper), suffix);
      texts.lower = FormatLength(PlusDisplayUnits(value, format.toleranceLower), suffix);
      break;
    default: break;
  }
  return texts;
}

}  // namespace lm::calipers
