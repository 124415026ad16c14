#include "text_def.h"

#include "geometry.h"

namespace lm::import {

TextStyle CTextDef::MakeTextStyle() const {
  TextStyle style{};
  style.font = fontNumber;
  style.face = fontVariant;
  const Fixed size = TruncToFixed(fontSize);
  style.size = int16_t(size >> 16);
  style.sizeFraction = uint16_t(size & 0xFFFF);
  return style;
}

ParagraphFormat CTextDef::MakeParagraphRecord() const { return ParagraphFormat{}; }

}  // namespace lm::import
