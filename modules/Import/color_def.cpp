#include "color_def.h"

#include "sdk/byte_order.h"
#include "sdk/procs/maths_types.h"
#include "shell/module_globals.h"

namespace lm::import {

namespace {

uint16_t Wide(uint32_t value, int shift) { return uint16_t(((value >> shift) & 0xFF) * 257); }

}  // namespace

void CColorDef::SetRGB(uint8_t red, uint8_t green, uint8_t blue) {
  model = kRgb;
  value = uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}

void CColorDef::SetCMYK(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black) {
  model = kCmyk;
  value = uint32_t(cyan) | uint32_t(magenta) << 8 | uint32_t(yellow) << 16 | uint32_t(black) << 24;
}

void CColorDef::SetGray(uint8_t level) {
  model = kGray;
  value = uint32_t(level) * 257;
}

void CColorDef::SetFromKit(const uint8_t* kitColor) {
  const int32_t type = int32_t(LoadLE32(kitColor));
  const uint8_t* c = kitColor + 20;
  switch (type) {
    case kKitRgb: SetRGB(c[0], c[1], c[2]); break;
    case kKitCmyk: SetCMYK(c[0], c[1], c[2], c[3]); break;
    case kKitGray: SetGray(c[0]); break;
    default: break;
  }
}

void CColorDef::ToRGB16(uint16_t out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = Wide(value, 8 * i);
}

void CColorDef::ToCMYK16(uint16_t out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = Wide(value, 8 * i);
}

ColorRecord& CColorDef::ToColorRecord(ColorRecord& out) const {
  if (model == kCmyk) {
    uint16_t c[4];
    ToCMYK16(c);
    const CMYKColor16 cmyk{c[0], c[1], c[2], c[3]};
    Host().CmykToColorSpec(&cmyk, &out);
  } else if (model == kGray) {
    Host().ConvertColorRecord(uint16_t(value & 0xFFFF), &out);
  } else {
    uint16_t c[3];
    ToRGB16(c);
    const RGBColor16 rgb{c[0], c[1], c[2]};
    Host().SetColorRGB(&rgb, &out);
  }
  return out;
}

RGBColor16 CColorDef::ToRGBColor16() const {
  if (model == kGray) {
    const uint16_t g = uint16_t(value & 0xFFFF);
    return {g, g, g};
  }
  if (model == kCmyk) {
    ColorRecord record{};
    ToColorRecord(record);
    RGBColor16 rgb{};
    Host().GetColorRGB(&record, &rgb);
    return rgb;
  }
  uint16_t c[3];
  ToRGB16(c);
  return {c[0], c[1], c[2]};
}

bool CColorDef::IsEqual(const CColorDef& other) const {
  if (model == other.model) return value == other.value;
  const RGBColor16 a = ToRGBColor16(), b = other.ToRGBColor16();
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

CColorDef RgbColor(uint8_t red, uint8_t green, uint8_t blue) {
  CColorDef c;
  c.SetRGB(red, green, blue);
  return c;
}

CColorDef GrayColor(uint8_t level) {
  CColorDef c;
  c.SetGray(level);
  return c;
}

// Modes are signed 16-bit values widened with their sign. A payload too
// short for its fields changes nothing.
int32_t PictureTextState::OnTextUnderline(const uint8_t* payload, uint32_t length) {
  if (payload == nullptr || length < 4 + kKitColorSize) return 0;
  underlineMode = int16_t(LoadLE16(payload));
  secondTextColour.SetFromKit(payload + 4);
  return 0;
}

int32_t PictureTextState::OnTextBaseline(const uint8_t* payload, uint32_t length) {
  if (payload == nullptr || length < 2) return 0;
  baselineMode = int16_t(LoadLE16(payload));
  return 0;
}

int32_t PictureTextState::OnTextFillAndOutline(const uint8_t* payload, uint32_t length) {
  if (payload == nullptr || length < 4 + kKitColorSize) return 0;
  textFillMode = int16_t(LoadLE16(payload));
  outlineColourMode = int16_t(LoadLE16(payload + 2));
  outlineColour.SetFromKit(payload + 4);
  return 0;
}

}  // namespace lm::import
