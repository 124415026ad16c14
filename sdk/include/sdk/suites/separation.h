// The host's separation suite: "QZX LM Separation Suite", version 1. While
// the host writes a page as PostScript (GetOutputMode answers
// kOutputComposite) it tells which plate is written.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr const char* kSeparationSuiteName = "QZX LM Separation Suite";
inline constexpr int32_t kSeparationSuiteVersion = 1;

// A plate of separated output.
struct SeparationPlate {
  int32_t plate;  // 0 black, 1 yellow, 2 magenta, 3 cyan, 4 a custom colour
  char name[32];  // "Cyan", "Magenta", "Yellow", "Black" or the colour's name
};

struct SeparationSuite {
  // 0 and the plate being written; -1 while the output is composite or no
  // PostScript is written.
  int32_t (*GetSeparationPlate)(SeparationPlate* plate);
  // 1 when custom colours are printed as their CMYK on the process plates
  // (and get no plates of their own), else 0.
  int32_t (*PrintsCustomColorsAsProcess)();
};

}  // namespace lm
