// The layout of an EPS file: where its PostScript lies (a plain file, or
// behind the binary DOS EPS header), which preview it carries and where,
// and whether it uses OPI. The result also picks the import dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/epsf_record.h"
#include "sdk/geometry.h"
#include "sdk/procs/files_types.h"

namespace lm::postframe {

enum PreviewType : int16_t {
  kPreviewPict = 0,
  kPreviewMetafile = 1,
  kPreviewTiff = 2,
  kPreviewEpsi = 3,
  kPreviewNone = 4,
};

struct EpsHeaderInfo {
  uint32_t unused = 0;
  uint32_t postScriptOffset = 0;
  uint32_t postScriptLength = 0;
  int16_t previewType = kPreviewNone;
  int32_t mode = 0;  // 3 when OPI comments were met; then the user's choice
  uint32_t previewOffset = 0;
  uint32_t previewLength = 0;
  int32_t epsiSizes[4] = {};       // left, top, right and bottom of the %%BeginPreview values
  std::vector<PlateEntry> plates;  // the colours and plates the comments name
};

// 0, or the file service's status; -1 for a DOS header whose parts lie
// beyond the file.
int16_t ReadEpsHeader(FileSpec spec, EpsHeaderInfo& header);

// A %%BoundingBox value "llx lly urx ury" as the host's rectangle: top = lly,
// left = llx, bottom = ury, right = urx, each pair ordered. Missing numbers
// read as 0, and a number ends at any character other than a digit or '-'.
Rect16 ParseBoundingBox(const char* text);

}  // namespace lm::postframe
