// The arithmetic that keeps a section's columns consistent: how many fit,
// the gutter and width they take by default, rescaling when the section
// changes size, and the total size they fill.
#pragma once

#include <cstdint>
#include <vector>

namespace lm::guides {

// Entry 0: width 0 and the leading gutter; entry i: column i's width and the
// gutter after it; the last entry's gutter is 0.
struct ColumnEntry {
  double width;
  double gutter;
};

struct ColumnLayout {
  double extent = 0;  // the section's width, or its height when vertical
  bool fixedWidths = false;
  bool fixedGutters = false;
  std::vector<ColumnEntry> entries;  // n + 1 entries
  int32_t count() const { return int32_t(entries.size()) - 1; }
};

// The narrowest a column may be, and the gutter columns take when they fit.
inline constexpr double kMinimumColumnWidth = 4.0;
inline constexpr double kPreferredGutter = 18.0;
inline constexpr double kMinimumGutter = 2.0;

// How many columns of at least `minWidth` fit into `extent`; never below 0.
int32_t MaxColumnCount(double extent, double minWidth);
double DefaultGutter(double extent, int32_t count);
double EqualColumnWidth(double extent, int32_t count, double gutter);
// `count` equal columns with the default gutter and no outer gutters.
void SetEqualColumns(ColumnLayout& layout, int32_t count);
double ColumnsTotal(const ColumnLayout& layout);
// Fits the columns to a new extent as the fixed flags allow.
void ScaleColumns(ColumnLayout& layout, double oldExtent, double newExtent);
// On OK: a total more than 1 % off the extent makes the section as large
// as its columns.
void CorrectTotal(ColumnLayout& layout);

}  // namespace lm::guides
