// The numbers of the value bars: a field's whole number and the colour
// component (0..65535) it stands for, by model; the web-safe levels in
// hexadecimal; where a bar's thumb sits and what a drag along it gives.
#pragma once

#include <cstdint>
#include <string>

namespace lm::colors {

enum class BarModel { kCmyk, kRgb, kHsl, kGrey };

// The model of a bars pane (or pane 10's tint bar); kCmyk for the rest.
BarModel BarModelOfPane(int32_t pane);

// A component shown on a scale of 0..max, the nearest whole number.
int32_t RescaleValue(double full, uint16_t component, int32_t max);

// The largest value of a bar's field: 100 %, 255, 360 degrees for the hue.
int32_t BarFieldMaximum(BarModel model, int32_t bar);
// A field's value, already within its range, as a component.
uint16_t BarFieldToComponent(BarModel model, int32_t bar, int32_t value);
uint16_t BarFieldToComponent8(BarModel model, int32_t bar, int32_t value);  // the ramp's x 256 form
int32_t BarComponentToField(BarModel model, int32_t bar, uint16_t component);

// What a field's typed text reads as: its whole number (not a number: 0),
// clamped to 0..maximum.
int32_t ReadBarField(const char* text, int32_t maximum);
// The same reading of at most ten characters, clamped to minimum..maximum.
int32_t ReadClampedField(const char* text, int32_t minimum, int32_t maximum);

// The web-safe level nearest below-or-at a 0..255 value, as "%x" writes it.
std::string WebSafeText(int32_t value);
// A web-safe field's text as a number: its first eight characters, right
// aligned in "00000000", read as hexadecimal where anything but 1-9, A-F
// and a-f counts 0.
int64_t ReadWebSafeField(const char* text);

// The thumb's place in percent of the bar for a field value; `tintBar` is
// pane 10's grey bar, which runs from white (255) to black (0).
double BarThumbPercent(BarModel model, int32_t bar, int32_t value, bool tintBar);
// The field value of a thumb dragged to x of a bar `width` pixels wide.
int32_t BarDragValue(BarModel model, int32_t bar, int32_t x, int32_t width, bool tintBar);

}  // namespace lm::colors
