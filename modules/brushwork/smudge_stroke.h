// The Smudge's paint entry: a finger that takes up the colour under the
// first dab (or starts with the foreground colour), lays what it carries
// into the planes at every dab and takes up part of what it passes over.
#pragma once

#include <cstdint>

#include "retouch_strokes.h"

namespace lm::brushwork {

struct SmudgeStroke : RetouchStroke {
  uint8_t fingerPainting = 0;  // the finger starts with the foreground colour
  uint8_t firstDab = 0;        // 1 until the first step has loaded the finger
  // The finger and the image under the current dab before it: `planes`
  // planes of brush height x width bytes each, from prepare to finish.
  uint8_t* carried = nullptr;
  uint8_t* pickup = nullptr;
  int32_t bufferRowBytes = 0;
  int32_t planeBytes = 0;
};

// `data` points to a word holding the stroke's address.
void SmudgeEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

}  // namespace lm::brushwork
