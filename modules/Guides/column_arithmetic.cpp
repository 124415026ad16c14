#include "column_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace lm::guides {

int32_t MaxColumnCount(double extent, double minWidth) {
  const double count = std::trunc((extent - 2.0) / (minWidth + std::max(minWidth, kMinimumColumnWidth)));
  return count > 0 ? int32_t(std::min(count, 1e6)) : 0;
}

double DefaultGutter(double extent, int32_t count) {
  if (MaxColumnCount(extent, kPreferredGutter) >= count) return kPreferredGutter;
  return std::max((extent - 4.0) / (4.0 * count - 1.0), kMinimumGutter);
}

double EqualColumnWidth(double extent, int32_t count, double gutter) {
  return count > 0 ? (extent - (count - 1) * gutter) / count : extent;
}

void SetEqualColumns(ColumnLayout& layout, int32_t count) {
  count = std::max(count, 1);
  const double gutter = DefaultGutter(layout.extent, count);
  const double width = EqualColumnWidth(layout.extent, count, gutter);
  layout.entries.assign(size_t(count) + 1, ColumnEntry{width, gutter});
  layout.entries.front() = {0.0, 0.0};
  layout.entries.back().gutter = 0.0;
}

double ColumnsTotal(const ColumnLayout& layout) {
  double total = 0;
  for (const ColumnEntry& entry : layout.entries) total += entry.width + entry.gutter;
  return total;
}

void ScaleColumns(ColumnLayout& layout, double oldExtent, double newExtent) {
  const double change = newExtent - oldExtent;
  double widths = 0;
  for (size_t i = 1; i < layout.entries.size(); ++i) widths += layout.entries[i].width;
  for (ColumnEntry& entry : layout.entries) {
    if (!layout.fixedWidths && !layout.fixedGutters) {
      if (oldExtent == 0) continue;
      entry.width += change * entry.width / oldExtent;
      entry.gutter += change * entry.gutter / oldExtent;
    } else if (layout.fixedGutters && !layout.fixedWidths) {
      if (widths == 0) continue;
      entry.width = std::max(entry.width + change * entry.width / widths, 0.0);
    } else if (layout.fixedWidths && !layout.fixedGutters) {
      if (oldExtent - widths == 0) continue;
      entry.gutter = std::max(entry.gutter + change * entry.gutter / (oldExtent - widths), 0.0);
    }
  }
  layout.extent = newExtent;
}

void CorrectTotal(ColumnLayout& layout) {
  const double total = ColumnsTotal(layout);
  if (total < layout.extent * 0.99 || total > layout.extent * 1.01) layout.extent = total;
}

}  // namespace lm::guides
