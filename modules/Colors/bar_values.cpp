// The value bars' numbers.
#include "bar_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "color_state.h"

namespace lm::colors {

BarModel BarModelOfPane(int32_t pane) {
  switch (pane) {
    case kPaneRgbBars: return BarModel::kRgb;
    case kPaneHslBars: return BarModel::kHsl;
    case kPaneGrayscale: return BarModel::kGrey;
    default: return BarModel::kCmyk;
  }
}

int32_t RescaleValue(double full, uint16_t component, int32_t max) {
  return int32_t(std::lround(double(component) / full * double(max)));
}

int32_t BarFieldMaximum(BarModel model, int32_t bar) {
  switch (model) {
    case BarModel::kRgb:
    case BarModel::kGrey: return 255;
    case BarModel::kHsl: return bar == 0 ? 360 : 100;
    default: return 100;
  }
}

uint16_t BarFieldToComponent(BarModel model, int32_t bar, int32_t value) {
  switch (model) {
    case BarModel::kRgb:
    case BarModel::kGrey: return uint16_t(value * 257);
    case BarModel::kHsl: {
      const double scale = bar == 0 ? 0.7083333 : 2.55;
      return uint16_t(std::min<long>(255, std::lround(value * scale)) * 257);
    }
    default: return uint16_t(std::min(65535.0, std::floor(value * 655.35 + 1e-9)));
  }
}

uint16_t BarFieldToComponent8(BarModel model, int32_t bar, int32_t value) {
  const double scale = model == BarModel::kHsl && bar == 0 ? 0.7083333 : 2.55;
  return uint16_t(std::min<long>(255, std::lround(value * scale)) * 256);
}

int32_t BarComponentToField(BarModel model, int32_t bar, uint16_t component) {
  return RescaleValue(65535.0, component, BarFieldMaximum(model, bar));
}

int32_t ReadClampedField(const char* text, int32_t minimum, int32_t maximum) {
  const std::string first(text, strnlen(text, 10));  // a field reads at most ten characters
  // Ten digits may pass what 32 bits hold: read wider, then clamp.
  const long long value = std::strtoll(first.c_str(), nullptr, 10);
  return int32_t(std::clamp<long long>(value, minimum, maximum));
}

int32_t ReadBarField(const char* text, int32_t maximum) { return ReadClampedField(text, 0, maximum); }

std::string WebSafeText(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", unsigned((std::clamp(value, 0, 255) + 25) / 51 * 51));
  return text;
}

int64_t ReadWebSafeField(const char* text) {
  char digits[9] = "00000000";
  const size_t length = std::min<size_t>(std::strlen(text), 8);
  std::memcpy(digits + 8 - length, text, length);
  uint32_t number = 0;
  for (char c : std::string(digits)) {
    uint32_t digit = 0;
    if (c >= '1' && c <= '9') digit = uint32_t(c - '0');
    if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
    number = number << 4 | digit;
  }
  // Eight digits fill a signed 32-bit word: past 7FFFFFFF the number reads negative.
  return int64_t(int32_t(number));
}

double BarThumbPercent(BarModel model, int32_t bar, int32_t value, bool tintBar) {
  if (tintBar && model == BarModel::kGrey) return 100.0 - value / 2.55;
  if (model == BarModel::kHsl && bar == 0) return value / 3.6;
  if (model == BarModel::kRgb) return value / 2.55;
  return value;
}

int32_t BarDragValue(BarModel model, int32_t bar, int32_t x, int32_t width, bool tintBar) {
  if (width <= 0) return 0;
  const double at = double(std::clamp(x, 0, width)) / width;
  if (model == BarModel::kHsl && bar == 0) return int32_t(std::lround(at * 360));
  if (model == BarModel::kRgb) return int32_t(std::lround(at * 255));
  if (tintBar && model == BarModel::kGrey) return int32_t(std::lround(255 - at * 255));
  return int32_t(std::lround(at * 100));
}

}  // namespace lm::colors
