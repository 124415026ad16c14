#include "htmlkit/table_cells.h"

#include <algorithm>
#include <new>

namespace lm::htmlkit {
namespace {

// The sorted distinct edges of one axis, 0 and the extent included.
std::vector<int32_t> Edges(const std::vector<TableCell>& cells, bool columns, int32_t extent) {
  std::vector<int32_t> edges{0, extent};
  for (const TableCell& c : cells) {
    const int32_t from = columns ? c.x : c.y, size = columns ? c.width : c.height;
    edges.push_back(std::clamp(from, 0, extent));
    edges.push_back(std::clamp(from + size, 0, extent));
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

int32_t IndexOf(const std::vector<int32_t>& edges, int32_t value) {
  return int32_t(std::lower_bound(edges.begin(), edges.end(), value) - edges.begin());
}

int32_t Lay(std::vector<TableCell>& cells, int32_t* width, int32_t* height, bool spacers) {
  const int32_t w = std::max(*width, 0), h = std::max(*height, 0);
  const std::vector<int32_t> columns = Edges(cells, true, w), rows = Edges(cells, false, h);
  const size_t columnCount = columns.size() - 1, rowCount = rows.size() - 1;
  std::vector<char> covered(columnCount * rowCount, 0);
  std::vector<TableCell> placed;
  for (TableCell c : cells) {
    const int32_t left = std::clamp(c.x, 0, w), top = std::clamp(c.y, 0, h);
    const int32_t right = std::clamp(c.x + c.width, 0, w), bottom = std::clamp(c.y + c.height, 0, h);
    if (right <= left || bottom <= top) continue;  // nothing of it lies in the table
    c.x = left;
    c.y = top;
    c.width = right - left;
    c.height = bottom - top;
    c.firstColumn = IndexOf(columns, left);
    c.lastColumn = IndexOf(columns, right) - 1;
    c.firstRow = IndexOf(rows, top);
    c.lastRow = IndexOf(rows, bottom) - 1;
    for (int32_t r = c.firstRow; r <= c.lastRow; ++r)
      for (int32_t k = c.firstColumn; k <= c.lastColumn; ++k) covered[size_t(r) * columnCount + size_t(k)] = 1;
    placed.push_back(c);
  }
  // Each uncovered place starts an empty cell as wide as the uncovered run
  // and as tall as the rows below keep that run uncovered.
  for (size_t r = 0; r < rowCount; ++r) {
    for (size_t k = 0; k < columnCount; ++k) {
      if (covered[r * columnCount + k]) continue;
      size_t right = k;
      while (right + 1 < columnCount && !covered[r * columnCount + right + 1]) ++right;
      size_t bottom = r;
      auto rowFree = [&](size_t row) {
        for (size_t i = k; i <= right; ++i)
          if (covered[row * columnCount + i]) return false;
        return true;
      };
      while (bottom + 1 < rowCount && rowFree(bottom + 1)) ++bottom;
      for (size_t row = r; row <= bottom; ++row)
        for (size_t i = k; i <= right; ++i) covered[row * columnCount + i] = 1;
      TableCell gap;
      gap.x = columns[k];
      gap.y = rows[r];
      gap.width = columns[right + 1] - columns[k];
      gap.height = rows[bottom + 1] - rows[r];
      gap.firstColumn = int32_t(k);
      gap.lastColumn = int32_t(right);
      gap.firstRow = int32_t(r);
      gap.lastRow = int32_t(bottom);
      gap.kind = kCellEmpty;
      placed.push_back(gap);
    }
  }
  if (spacers) {
    // A one-pixel column at the right holds each row's height, a one-pixel
    // row at the bottom each column's width.
    const auto spacerColumn = int32_t(columnCount), spacerRow = int32_t(rowCount);
    for (size_t r = 0; r < rowCount; ++r) {
      TableCell s;
      s.x = w;
      s.y = rows[r];
      s.width = 1;
      s.height = rows[r + 1] - rows[r];
      s.firstColumn = s.lastColumn = spacerColumn;
      s.firstRow = s.lastRow = int32_t(r);
      s.kind = kCellSpacer;
      placed.push_back(s);
    }
    for (size_t k = 0; k <= columnCount; ++k) {
      TableCell s;
      s.x = k < columnCount ? columns[k] : w;
      s.y = h;
      s.width = k < columnCount ? columns[k + 1] - columns[k] : 1;
      s.height = 1;
      s.firstColumn = s.lastColumn = int32_t(k);
      s.firstRow = s.lastRow = spacerRow;
      s.kind = kCellSpacer;
      placed.push_back(s);
    }
  }
  std::stable_sort(placed.begin(), placed.end(), [](const TableCell& a, const TableCell& b) {
    return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.firstColumn < b.firstColumn;
  });
  cells = std::move(placed);
  *width = w + (spacers ? 1 : 0);
  *height = h + (spacers ? 1 : 0);
  return 1;
}

}  // namespace

int32_t TabelizeCells(std::vector<TableCell>& cells, int32_t* width, int32_t* height, bool spacers) {
  try {
    return Lay(cells, width, height, spacers);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace lm::htmlkit
