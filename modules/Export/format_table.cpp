#include "format_table.h"

#include "checks.h"
#include "sdk/fourcc.h"

namespace lm::exporter {
namespace {

constexpr FormatRow kRows[kFormatCount] = {
    {{0, 0}, "DRW", "Micrografx Draw DRW", "*.DRW", "EMDRW2.FLT", FourCC("<><>"), FourCC("TEXT"), 1, kFormatDraw},
    {{0, 0},
     "AI",
     "Adobe Illustrator  AI",
     "*.AI",
     "EMPS_2.FLT",
     FourCC("ART5"),
     FourCC("TEXT"),
     1,
     kFormatIllustrator},
    {{0, 0},
     "WPG",
     "Word Perfect Graphics WPG",
     "*.WPG",
     "EMWPG2.FLT",
     FourCC("WPC2"),
     FourCC("WPGf"),
     1,
     kFormatWordPerfect},
    {{0, 0}, "HGL", "HPGL", "*.HGL", "EMHGL2.FLT", FourCC("<><>"), FourCC("TEXT"), 1, kFormatHpgl},
    {{0, 0}, "IGS", "IGES IGS", "*.IGS", "EMIGS2.FLT", FourCC("<><>"), FourCC("TEXT"), 1, kFormatIges},
};

}  // namespace

const FormatRow* FilterRow(int32_t index) {
  if (index < 0 || index >= kFormatCount) {
    EXPORT_REPORT("Filter Reference out of range");
    return nullptr;
  }
  return &kRows[index];
}

int32_t FindFormatRow(int32_t formatId) {
  for (int32_t row = 0; row < kFormatCount; ++row)
    if (kRows[row].formatId == formatId) return row;
  return -1;
}

}  // namespace lm::exporter
