#include "section_record.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/guide_service.h"
#include "shell/module_globals.h"

namespace lm::guides {
namespace {

// Two widths or gutters this close count as equal.
constexpr double kEqualWidthTolerance = 0.005;

// Step 1 of loading: the fields of the section that are not its columns.
int32_t ReadSectionFields(PageRef page, int32_t index, ColumnGuidesRecord& record) {
  GuideService& guides = *Services().guide;
  char name[kSectionNameSize] = {};
  int32_t count = 0;
  FixedRect rect{};
  int16_t flow = 1;
  int32_t status = guides.GetSectionName(page, index, name);
  if (status == 0) status = guides.GetColumnCount(page, index, &count);
  if (status == 0) status = guides.GetSectionRect(page, index, &rect);
  if (status == 0) status = guides.GetSectionTextFlow(page, index, &flow);
  if (status == 0) status = guides.GetSectionOption(page, index, &record.option);
  if (status == 0) status = guides.GetSectionFixedWidths(page, index, &record.fixedWidths);
  if (status == 0) status = guides.GetSectionFixedGutters(page, index, &record.fixedGutters);
  if (status == 0) status = guides.GetSectionVertical(page, index, &record.vertical);
  if (status != 0) return status;
  record.deleteRequested = 0;
  std::memcpy(record.name, name, sizeof record.name);
  record.name[kSectionNameSize - 1] = 0;
  record.sectionIndex = index;
  record.applyTo = kApplyThisPage;
  record.left = FixedToDouble(rect.left);
  record.top = FixedToDouble(rect.top);
  record.width = FixedToDouble(rect.right - rect.left);
  record.height = FixedToDouble(rect.bottom - rect.top);
  record.textFlow = flow;
  record.equalWidths = 1;
  record.currentColumn = 1;
  return 0;
}

void SetOneColumn(ColumnGuidesRecord& record) {
  record.columnCount = 1;
  record.entries()[0] = {0, 0};
  record.entries()[1] = {record.extent(), 0};
}

// The stored columns as widths and gutters; -1 with the entries unchanged
// when a read fails. `fits` false when they cannot be the section's.
int32_t ReadColumns(PageRef page, int32_t index, ColumnGuidesRecord& record, int32_t n, bool& fits) {
  GuideService& guides = *Services().guide;
  ColumnEntry* entries = record.entries();
  Fixed start = 0, end = 0;
  int32_t status = guides.GetColumnEdges(page, index, 1, &start, &end);
  for (int32_t c = 2; c <= n && status == 0; ++c) {
    Fixed nextStart = 0, nextEnd = 0;
    status = guides.GetColumnEdges(page, index, c, &nextStart, &nextEnd);
    if (status != 0) break;
    entries[c - 1] = {FixedToDouble(end - start), FixedToDouble(nextStart - end)};
    start = nextStart;
    end = nextEnd;
  }
  if (status != 0) return status;
  entries[n] = {FixedToDouble(end - start), 0};
  entries[0] = {0, 0};
  const double extent = record.extent();
  fits = true;
  for (int32_t c = 1; c <= n; ++c)
    fits = fits && entries[c].width >= 0 && entries[c].gutter >= 0 && entries[c].gutter <= extent;
  return 0;
}

bool AllEqual(const ColumnGuidesRecord& record) {
  const ColumnEntry* entries = record.entries();
  const int32_t n = record.columnCount;
  for (int32_t c = 2; c <= n; ++c)
    if (std::fabs(entries[c].width - entries[1].width) > kEqualWidthTolerance) return false;
  for (int32_t c = 2; c <= n - 1; ++c)
    if (std::fabs(entries[c].gutter - entries[1].gutter) > kEqualWidthTolerance) return false;
  return true;
}

}  // namespace

int32_t LoadSectionRecord(PageRef page, int32_t index, ColumnGuidesRecord** block) {
  GuideService& guides = *Services().guide;
  int32_t present = 0, sections = 0, n = 0;
  if (guides.HasPageSections(page, &present, 1) != 0 || present == 0) return -1;
  if (guides.GetSectionCount(page, &sections) != 0 || sections < index || index < 1) return -1;
  int32_t status = guides.GetColumnCount(page, index, &n);
  if (status != 0) return status;
  if (n < 0 || n > kMaxSectionColumns) n = -1;  // refused below, with the record of one column
  MemBlock memory = nullptr;
  if (Host().NewMemBlock(&memory, ColumnGuidesRecordSize(n > 1 ? n : 1)) != 0 || memory == nullptr) return -108;
  auto* record = static_cast<ColumnGuidesRecord*>(memory);
  *block = record;
  status = ReadSectionFields(page, index, *record);
  if (status != 0) return status;
  bool fits = n >= 0;
  if (n >= 1 && fits) {
    record->columnCount = n;
    status = ReadColumns(page, index, *record, n, fits);
    if (status != 0) return status;
  }
  if (n < 1 || !fits) {
    if (n != 0)
      std::fprintf(stderr, "Guides: section \"%s\" keeps columns that do not fit it; it opens with one column\n",
                   record->name);
    SetOneColumn(*record);
  } else if (n > 1 && !AllEqual(*record)) {
    record->equalWidths = 0;
  }
  return 0;
}

int32_t WriteSectionColumns(PageRef page, ColumnGuidesRecord** block) {
  GuideService& guides = *Services().guide;
  const ColumnGuidesRecord& record = **block;
  const int32_t index = record.sectionIndex, n = record.columnCount;
  const FixedRect rect{DoubleToFixed(record.top), DoubleToFixed(record.left), DoubleToFixed(record.top + record.height),
                       DoubleToFixed(record.left + record.width)};
  int32_t token = 0, old = 0;
  int32_t status = guides.BeginSectionUpdate(page, index, &token);
  const bool begun = status == 0;
  if (status == 0) status = guides.GetColumnCount(page, index, &old);
  // New columns keep the mark the old ones all had.
  bool allMarked = old > 0;
  for (int32_t c = 1; c <= old && allMarked && status == 0; ++c) {
    int32_t mark = 0;
    allMarked = guides.GetColumnMark(page, index, c, &mark) == 0 && mark != 0;
  }
  if (status == 0) status = guides.SetSectionName(page, index, record.name);
  if (status == 0) status = guides.SetSectionRect(page, index, &rect);
  if (status == 0) status = guides.SetSectionTextFlow(page, index, record.textFlow);
  if (status == 0) status = guides.SetSectionOption(page, index, record.option);
  if (status == 0) status = guides.SetSectionFixedGutters(page, index, record.fixedGutters);
  if (status == 0) status = guides.SetSectionFixedWidths(page, index, record.fixedWidths);
  if (status == 0) status = guides.SetSectionVertical(page, index, record.vertical);
  const ColumnEntry* entries = record.entries();
  Fixed pos = DoubleToFixed(entries[0].gutter);
  for (int32_t c = 1; c <= n && status == 0; ++c) {
    const Fixed w = DoubleToFixed(entries[c].width);
    if (c <= old) {
      status = guides.SetColumnEdges(page, index, c, pos, pos + w);
    } else {
      int32_t added = 0;
      status = guides.AddColumn(page, index, pos, pos + w, &added);
    }
    pos += w + DoubleToFixed(entries[c].gutter);
  }
  for (int32_t c = old; c > n && status == 0; --c) status = guides.DeleteColumn(page, index, c);
  if (status == 0) status = guides.CommitSectionColumns(page, index, 0);
  for (int32_t c = old + 1; c <= n && allMarked && status == 0; ++c) status = guides.SetColumnMark(page, index, c, 1);
  if (begun) guides.EndSectionUpdate(token);
  return status;
}

}  // namespace lm::guides
