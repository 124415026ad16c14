// Number texts shared by the converters: parsing and writing with the host's
// decimal separator, independent of the C locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lm::host {

// The number `text` starts with (leading blanks skipped; `separator` is the
// decimal point); 0 when it starts with none.
double ParseDecimal(std::string_view text, char separator);
// The whole number `text` starts with, saturated to 32 bits; 0 when none.
int32_t ParseWhole(std::string_view text);

// `value` with exactly `decimals` decimals; "-0" never appears.
std::string FormatDecimals(double value, int decimals, char separator);

// Writes `text` as a length-prefixed text into `out` (256 bytes), cut at 255.
void StoreLengthPrefixed(std::string_view text, uint8_t* out);
// The characters of a length-prefixed text; empty for none.
std::string_view LengthPrefixedView(const uint8_t* text);

}  // namespace lm::host
