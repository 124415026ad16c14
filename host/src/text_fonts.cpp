// Font numbers <-> names for text that leaves the document. Until the font
// list answers these, a fixed table of the faces every installation has.
#include <array>
#include <string>

#include "host/text.h"

namespace lm::host {
namespace {
constexpr std::array<const char*, 12> kFaces = {
    "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono",
    "Nimbus Sans", "Nimbus Roman", "Nimbus Mono PS",
    "URW Bookman", "C059",         "P052",
    "URW Gothic",  "Z003",         "Standard Symbols PS",
};
}  // namespace

std::string FontNameOfNumber(int16_t font) {
  return font >= 1 && size_t(font) <= kFaces.size() ? kFaces[size_t(font - 1)] : "";
}

int16_t FontNumberOfName(std::string_view name) {
  for (size_t i = 0; i < kFaces.size(); ++i) {
    if (name == kFaces[i]) return int16_t(i + 1);
  }
  return 0;
}

}  // namespace lm::host
