// The columns of an MTEXT: what the entity says of them (in the groups of
// its embedded object, or in its extended data in files before 2013), and
// its text flowed through them, each column a text of the column's width
// that holds what its height takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dxf_geometry.h"
#include "dxf_text.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

// The break "\N" of an MTEXT's text: what follows starts a new column.
constexpr char kColumnBreak = '\f';

struct MTextColumns {
  int16_t type = 0;  // 0 none, 1 static, 2 dynamic
  int16_t count = 0;
  double width = 0, gutter = 0;
  double definedHeight = 0;     // every column's height (0: as high as its text)
  std::vector<double> heights;  // dynamic columns of their own heights; the last one grows
  // Extended data is read as pairs of a key (1070) and its value (1070 or
  // 1040); the heights (key 50) follow their count.
  bool inAcad = false, keyRead = false;
  int16_t key = 0;
};

// The value of a group of the MTEXT's embedded object.
int16_t ReadEmbeddedColumnGroup(int16_t code, MTextColumns* columns);
// The value of an extended-data group (1001 to 1071) of the MTEXT.
int16_t ReadColumnExtendedData(int16_t code, MTextColumns* columns);

// The text of `record` (its column breaks kColumnBreak) in its columns,
// grouped when there are several; without columns one text, its column
// breaks paragraph breaks.
int16_t MakeMTextObjects(DxfTextRecord& record, const MTextColumns& columns, const BlockMatrix* transform,
                         ObjectRef* out);

}  // namespace lm::cadbridge
