// Text converters of the host. Outputs are length-prefixed texts of at most
// 255 characters, so they never pass the 256-byte buffers callers hand in; the
// in-place conversions only move characters within the text they were given.
#include "host/strings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/strings_format.h"

namespace lm::host {
namespace {

char DecimalSeparator() {
  const char separator = CurrentHost().globals().decimalSeparator;
  return separator != '\0' ? separator : '.';
}

void ToNulTerminatedString(void* text) {
  if (text == nullptr) return;
  auto* bytes = static_cast<uint8_t*>(text);
  const size_t length = bytes[0];
  std::memmove(bytes, bytes + 1, length);
  bytes[length] = '\0';
}

void ToLengthPrefixedString(void* text) {
  if (text == nullptr) return;
  auto* bytes = static_cast<uint8_t*>(text);
  const size_t length = std::min(std::strlen(static_cast<const char*>(text)), size_t(kMaxLengthPrefixed));
  std::memmove(bytes + 1, bytes, length);
  bytes[0] = uint8_t(length);
}

void NumToPascalString(int32_t value, uint8_t* out) { StoreLengthPrefixed(std::to_string(value), out); }

int32_t PascalStringToNum(const uint8_t* text) { return text != nullptr ? ParseWhole(LengthPrefixedView(text)) : 0; }

// The count of decimals a multiplier of 10^d stands for.
int DecimalsOf(int32_t multiplier) {
  int decimals = 0;
  for (int32_t m = multiplier / 10; m > 0; m /= 10) ++decimals;
  return decimals;
}

void FixedToLengthPrefixedText(Fixed value, uint8_t* out, int32_t multiplier) {
  const int decimals = DecimalsOf(multiplier);
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Whole steps of 1/scale, rounded half up by magnitude, in integers so that
  // every 16.16 value is exact.
  const uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
  const uint64_t steps = (magnitude * uint64_t(scale) + 0x8000) >> 16;
  std::string text = std::to_string(steps / uint64_t(scale));
  if (decimals > 0) {
    std::string fraction = std::to_string(steps % uint64_t(scale));
    text += DecimalSeparator();
    text += std::string(size_t(decimals) - fraction.size(), '0') + fraction;
  }
  if (value < 0 && steps != 0) text.insert(0, 1, '-');
  StoreLengthPrefixed(text, out);
}

void FixedToDecimalText(Fixed value, uint8_t* out, int16_t scale) {
  FixedToLengthPrefixedText(value, out, scale);
  std::string text(reinterpret_cast<const char*>(out + 1), out[0]);
  if (text.find(DecimalSeparator()) != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == DecimalSeparator()) text.pop_back();
  }
  if (text == "-0") text = "0";
  StoreLengthPrefixed(text, out);
}

void NumberToText(double value, uint8_t* out) {
  const char separator = DecimalSeparator();
  std::string text = FormatDecimals(value, 4, separator);
  const size_t point = text.find(separator);
  if (point != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == separator) text.pop_back();
  }
  StoreLengthPrefixed(text, out);
}

double TextToNumber(const uint8_t* text) {
  return text != nullptr ? ParseDecimal(LengthPrefixedView(text), DecimalSeparator()) : 0.0;
}

double StringToDouble(const char* text) { return text != nullptr ? ParseDecimal(text, DecimalSeparator()) : 0.0; }

const char* MeasureUnitName(int16_t unit) {
  switch (unit) {
    case kMeasureInches: return "in";
    case kMeasureCentimeters: return "cm";
    case kMeasurePoints: return "pt";
    case kMeasurePicas: return "pc";
    default: return "";
  }
}

void FormatMeasure(double value, int16_t decimals, int16_t unit, uint8_t* out, int32_t /*reserved*/) {
  std::string text = FormatDecimals(value, decimals, DecimalSeparator());
  const char* name = MeasureUnitName(unit);
  if (*name != '\0') text += std::string(" ") + name;
  StoreLengthPrefixed(text, out);
}

}  // namespace

Strings::Strings(Host& host) {
  host.globals().appInstance = &kHostResources;
  HostProcs& procs = host.procs();
  procs.ToNulTerminatedString = &ToNulTerminatedString;
  procs.ToLengthPrefixedString = &ToLengthPrefixedString;
  procs.NumToPascalString = &NumToPascalString;
  procs.PascalStringToNum = &PascalStringToNum;
  procs.FixedToLengthPrefixedText = &FixedToLengthPrefixedText;
  procs.FixedToDecimalText = &FixedToDecimalText;
  procs.NumberToText = &NumberToText;
  procs.TextToNumber = &TextToNumber;
  procs.StringToDouble = &StringToDouble;
  procs.FormatMeasure = &FormatMeasure;
}

}  // namespace lm::host
