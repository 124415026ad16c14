// The working record of the Column Guides dialog: one section of a page as
// the dialog edits it, read from the host's guide store and written back.
#pragma once

#include <cstdint>

#include "column_arithmetic.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/guide_service.h"

namespace lm::guides {

// "Apply to": the pages a section's change reaches.
enum ApplyTo : int32_t {
  kApplyThisPage = 1,
  kApplyAllPages = 2,
  kApplyLeftPage = 3,
  kApplyRightPage = 4,
  kApplyAllLeftPages = 5,
  kApplyAllRightPages = 6,
};

// One host memory block: these fields, then columnCount + 1 entries.
struct ColumnGuidesRecord {
  int32_t deleteRequested;
  char name[kSectionNameSize];
  int32_t sectionIndex;
  int32_t applyTo;
  double left, top;
  double width, height;
  int16_t textFlow;  // 1 left to right, 2 right to left
  int32_t columnCount;
  int32_t equalWidths;
  int32_t option;
  int32_t fixedGutters;
  int32_t fixedWidths;
  int32_t vertical;
  int32_t currentColumn;

  ColumnEntry* entries() { return reinterpret_cast<ColumnEntry*>(this + 1); }
  const ColumnEntry* entries() const { return reinterpret_cast<const ColumnEntry*>(this + 1); }
  double extent() const { return vertical != 0 ? height : width; }
};

inline uint32_t ColumnGuidesRecordSize(int32_t count) {
  return uint32_t(sizeof(ColumnGuidesRecord) + sizeof(ColumnEntry) * size_t(count + 1));
}

// The code of a step the user cancelled: the host drops its undo group and
// no error is shown.
inline constexpr int32_t kStatusCancelled = -999;

// Reads section `index` of `page` into a new block (*block, the caller's to
// free). -1 for a page without that section; a stored section whose columns
// do not fit it (more than the record takes, negative widths or gutters, a
// gutter past the section) is read as one column over the whole section,
// told in one line.
int32_t LoadSectionRecord(PageRef page, int32_t index, ColumnGuidesRecord** block);
// Writes the record's name, rectangle, flags and columns to its section.
int32_t WriteSectionColumns(PageRef page, ColumnGuidesRecord** block);

}  // namespace lm::guides
