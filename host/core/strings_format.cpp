// Number texts of the converters. std::from_chars / std::to_chars keep them
// independent of the process's C locale; the host's separator is swapped in
// and out by hand.
#include "host/strings_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "sdk/procs/strings_types.h"

namespace lm::host {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

}  // namespace

double ParseDecimal(std::string_view text, char separator) {
  size_t i = SkipBlanks(text, 0);
  std::string number;  // the number with '.' as its point, for from_chars
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) number += text[i++], digits = true;
  if (i < text.size() && text[i] == separator) {
    ++i;
    number += '.';
    while (i < text.size() && IsDigit(text[i])) number += text[i++], digits = true;
  }
  if (!digits) return 0.0;
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
      negativeExponent = text[j] == '-';
      exponent += text[j++];
    }
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
      number += exponent;
    }
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range)
    value = negativeExponent ? 0.0 : DBL_MAX;
  else if (ec != std::errc())
    value = 0.0;
  return negative ? -value : value;
}

int32_t ParseWhole(std::string_view text) {
  size_t i = SkipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
  while (i < text.size() && IsDigit(text[i])) {
    value = std::min(limit, value * 10 + (text[i++] - '0'));
  }
  return int32_t(negative ? -value : value);
}

std::string FormatDecimals(double value, int decimals, char separator) {
  if (!std::isfinite(value)) value = 0.0;
  decimals = std::clamp(decimals, 0, 15);
  char buffer[400];  // the widest double in fixed notation is 309 digits, sign, point, decimals
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  std::string text(buffer, end);
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

void StoreLengthPrefixed(std::string_view text, uint8_t* out) {
  if (out == nullptr) return;
  const size_t length = std::min(text.size(), size_t(kMaxLengthPrefixed));
  out[0] = uint8_t(length);
  std::memcpy(out + 1, text.data(), length);
}

std::string_view LengthPrefixedView(const uint8_t* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
}

}  // namespace lm::host
