// The font of a run of imported text (the host font, its size, colour and
// underline) and the bullet table entry that carries a bullet's own font.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "color_def.h"

namespace lm::import {

class CFontInfo {
 public:
  virtual ~CFontInfo() = default;

  int16_t fontNumber = 1;
  // 0 plain, 1 bold, 2 italic, 3 bold italic.
  int16_t style = 0;
  std::string name;
  double size = 10.0;
  uint8_t mapped = 0;
  uint8_t vertical = 0;
  CColorDef colour;
  int32_t underlineMode = -1;
  CColorDef secondColour;
};

struct BulletEntry {
  int32_t kind = 0;  // 1: the bullet has a font of its own
  double size = 0.0;
  int32_t firstValue = 0;
  int32_t secondValue = 0;
  CFontInfo font;
  uint8_t character = '-';
};

// Bullet index -> entry; a lookup makes a missing entry with the defaults.
using BulletTable = std::map<int32_t, BulletEntry>;

}  // namespace lm::import
