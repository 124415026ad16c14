// The five export formats of the graphics filter kit, in their order.
#pragma once

#include <cstdint>

namespace lm::exporter {

struct FormatRow {
  uint32_t reserved[2];
  char extension[5];
  char typeName[32];
  char pattern[8];
  char filterFile[259];
  uint32_t creator;
  uint32_t type;
  uint32_t flag;
  int32_t formatId;
};
static_assert(sizeof(FormatRow) == 328);

inline constexpr int32_t kFormatCount = 5;
// Format ids: the host hands the id of the chosen type back in FileRecord +16.
inline constexpr int32_t kFormatIllustrator = 1;
inline constexpr int32_t kFormatDraw = 4;
inline constexpr int32_t kFormatHpgl = 8;
inline constexpr int32_t kFormatWordPerfect = 15;
inline constexpr int32_t kFormatIges = 16;

// The row `index` (0..4); an index out of range is reported and gives null.
const FormatRow* FilterRow(int32_t index);
// The row of the format id, -1 when none has it.
int32_t FindFormatRow(int32_t formatId);

}  // namespace lm::exporter
