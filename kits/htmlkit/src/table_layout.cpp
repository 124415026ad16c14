#include "htmlkit/table_layout.h"

#include <algorithm>
#include <new>

namespace lm::htmlkit {
namespace {

constexpr uint16_t kSpacerBit = 0x8000;
constexpr uint32_t kFirstSpacerId = 0x8001;
constexpr uint32_t kLastSpacerId = 0xFFFE;
// A grid larger than this (some 64 MB) is refused rather than allocated: a
// page of scattered boxes would otherwise need the square of their count.
constexpr size_t kMaxGridWords = size_t(32) << 20;

bool IsBox(uint16_t word) { return word != 0 && (word & kSpacerBit) == 0; }
bool IsSpacer(uint16_t word) { return (word & kSpacerBit) != 0; }

struct Grid {
  std::vector<int32_t> xs, ys;  // the column and row cuts, strictly increasing from 0
  size_t columns = 0, rows = 0;
  std::vector<uint16_t> words;  // rows x columns, row after row
  uint16_t& at(size_t row, size_t column) { return words[row * columns + column]; }
};

std::vector<int32_t> SortedCuts(std::vector<int32_t> cuts) {
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

size_t IndexOf(const std::vector<int32_t>& cuts, int32_t value) {
  return size_t(std::lower_bound(cuts.begin(), cuts.end(), value) - cuts.begin());
}

bool Fill(Grid& g, const std::vector<TableCell>& cells, int32_t width, int32_t height, std::string* reason) {
  std::vector<int32_t> xs{0}, ys{0};
  for (const TableCell& c : cells) {
    xs.push_back(c.x);
    xs.push_back(c.x + c.width);
    ys.push_back(c.y);
    ys.push_back(c.y + c.height);
  }
  if (width > 0) xs.push_back(width);
  if (height > 0) ys.push_back(height);
  g.xs = SortedCuts(std::move(xs));
  g.ys = SortedCuts(std::move(ys));
  g.columns = g.xs.size() - 1;
  g.rows = g.ys.size() - 1;
  if (g.columns != 0 && g.rows > kMaxGridWords / g.columns) {
    *reason = "the grid of its boxes' edges would need " + std::to_string(g.columns) + " x " + std::to_string(g.rows) +
              " places";
    return false;
  }
  g.words.assign(g.columns * g.rows, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const TableCell& c = cells[i];
    const size_t c0 = IndexOf(g.xs, c.x), c1 = IndexOf(g.xs, c.x + c.width);
    const size_t r0 = IndexOf(g.ys, c.y), r1 = IndexOf(g.ys, c.y + c.height);
    for (size_t r = r0; r < r1; ++r)
      for (size_t k = c0; k < c1; ++k) g.at(r, k) = uint16_t(i + 1);
  }
  return true;
}

// Sideways growth of the text box `id` whose top row is `row`, starting at
// its first column `first` there.
bool GrowSideways(Grid& g, size_t row, size_t first, uint16_t id, bool toTheRight) {
  size_t source = first;
  if (toTheRight)
    while (source + 1 < g.columns && g.at(row, source + 1) == id) ++source;
  auto nextOf = [&](size_t column, size_t* next) {
    if (toTheRight ? column + 1 >= g.columns : column == 0) return false;
    *next = toTheRight ? column + 1 : column - 1;
    return g.at(row, *next) == 0;
  };
  size_t target = 0;
  bool grew = false;
  if (!nextOf(source, &target)) return false;
  for (;;) {
    size_t r = row;
    while (r < g.rows && g.at(r, source) == id && g.at(r, target) == 0) ++r;
    // The box goes on below where the neighbour is taken: it cannot widen.
    if (r < g.rows && g.at(r, source) == id) break;
    for (size_t k = row; k < r; ++k) g.at(k, target) = id;
    grew = true;
    source = target;
    if (!nextOf(source, &target)) break;
  }
  return grew;
}

bool GrowDown(Grid& g, size_t row, uint16_t id) {
  size_t c = 0;
  while (c < g.columns && g.at(row, c) != id) ++c;
  size_t last = row;
  while (last + 1 < g.rows && g.at(last + 1, c) == id) ++last;
  bool grew = false;
  while (last + 1 < g.rows && g.at(last + 1, c) == 0) {
    size_t k = c;
    while (k < g.columns && g.at(last, k) == id && g.at(last + 1, k) == 0) ++k;
    if (k < g.columns && g.at(last, k) == id) break;
    for (size_t i = c; i < k; ++i) g.at(last + 1, i) = id;
    ++last;
    grew = true;
  }
  return grew;
}

// Text boxes take over empty places in the direction of their alignment
// and below them, so their text keeps the room it had in the drawing.
bool GrowTextCells(Grid& g, const std::vector<TableCell>& cells) {
  std::vector<char> handled(cells.size() + 1, 0);
  bool changed = false;
  for (size_t r = 0; r < g.rows; ++r) {
    size_t c = 0;
    while (c < g.columns) {
      const uint16_t id = g.at(r, c);
      if (id == 0) {
        ++c;
        continue;
      }
      const uint32_t flags = cells[id - 1u].flags;
      if ((flags & kBoxText) != 0 && handled[id] == 0) {
        handled[id] = 1;
        if ((flags & kBoxKeepSize) == 0) {
          if ((flags & kBoxAlignLeft) != 0)
            changed = GrowSideways(g, r, c, id, true) || changed;
          else if ((flags & kBoxAlignRight) != 0)
            changed = GrowSideways(g, r, c, id, false) || changed;
          changed = GrowDown(g, r, id) || changed;
        }
      }
      while (c < g.columns && g.at(r, c) == id) ++c;
      while (c < g.columns && g.at(r, c) == 0) ++c;
    }
  }
  return changed;
}

// Growth can leave neighbouring columns or rows holding the same words:
// each run of them merges into its first.
void RemoveRedundantCuts(Grid& g) {
  std::vector<char> keepColumn(g.columns, 1), keepRow(g.rows, 1);
  bool removed = false;
  for (size_t k = g.columns; k-- > 1;) {
    bool same = true;
    for (size_t r = 0; same && r < g.rows; ++r) same = g.at(r, k) == g.at(r, k - 1);
    if (same) keepColumn[k] = 0, removed = true;
  }
  for (size_t k = g.rows; k-- > 1;) {
    bool same = true;
    for (size_t c = 0; same && c < g.columns; ++c) same = keepColumn[c] == 0 || g.at(k, c) == g.at(k - 1, c);
    if (same) keepRow[k] = 0, removed = true;
  }
  if (!removed) return;
  // A kept column reaches to the cut where the next kept column starts.
  Grid out;
  for (size_t k = 0; k < g.columns; ++k)
    if (keepColumn[k] != 0) out.xs.push_back(g.xs[k]);
  out.xs.push_back(g.xs.back());
  for (size_t k = 0; k < g.rows; ++k)
    if (keepRow[k] != 0) out.ys.push_back(g.ys[k]);
  out.ys.push_back(g.ys.back());
  out.columns = out.xs.size() - 1;
  out.rows = out.ys.size() - 1;
  out.words.reserve(out.columns * out.rows);
  for (size_t r = 0; r < g.rows; ++r)
    for (size_t c = 0; keepRow[r] != 0 && c < g.columns; ++c)
      if (keepColumn[c] != 0) out.words.push_back(g.at(r, c));
  g = std::move(out);
}

// Every horizontal run of empty places gets an id of its own; runs over the
// same columns in neighbouring rows then share the upper one's.
bool AssignSpacerIds(Grid& g, std::string* reason) {
  uint32_t id = kFirstSpacerId;
  for (size_t r = 0; r < g.rows; ++r) {
    for (size_t c = 0; c < g.columns; ++c) {
      if (g.at(r, c) != 0) continue;
      if (c > 0 && IsBox(g.at(r, c - 1))) ++id;
      if (id > kLastSpacerId) {
        *reason = "its empty areas outnumber the spacer ids";
        return false;
      }
      g.at(r, c) = uint16_t(id);
    }
    ++id;
  }
  for (size_t r = 1; r < g.rows; ++r) {
    for (size_t c = 0; c < g.columns;) {
      if (!IsSpacer(g.at(r, c)) || !IsSpacer(g.at(r - 1, c))) {
        ++c;
        continue;
      }
      size_t end = c;
      while (end < g.columns && IsSpacer(g.at(r, end)) && IsSpacer(g.at(r - 1, end))) ++end;
      const bool leftBound = c == 0 || (!IsSpacer(g.at(r, c - 1)) && !IsSpacer(g.at(r - 1, c - 1)));
      const bool rightBound = end == g.columns || (!IsSpacer(g.at(r, end)) && !IsSpacer(g.at(r - 1, end)));
      if (leftBound && rightBound)
        for (size_t k = c; k < end; ++k) g.at(r, k) = g.at(r - 1, k);
      c = end;
    }
  }
  return true;
}

void MakeTableCells(std::vector<TableCell>& cells, Grid& g, std::vector<char>& placed) {
  bool firstRowSpans = false, firstColumnSpans = false;
  for (size_t c = 0; c + 1 < g.columns && g.rows > 0; ++c)
    firstRowSpans = firstRowSpans || (IsBox(g.at(0, c)) && g.at(0, c + 1) == g.at(0, c));
  for (size_t r = 0; r + 1 < g.rows && g.columns > 0; ++r)
    firstColumnSpans = firstColumnSpans || (IsBox(g.at(r, 0)) && g.at(r + 1, 0) == g.at(r, 0));
  for (size_t r = 0; r < g.rows; ++r) {
    for (size_t c = 0; c < g.columns;) {
      const uint16_t v = g.at(r, c);
      if (v == 0) {
        ++c;
        continue;
      }
      size_t index = 0;
      if (IsBox(v)) {
        index = v - 1u;
        placed[index] = 1;
      } else {
        index = cells.size();
        TableCell spacer;
        spacer.kind = kCellSpacer;
        spacer.flags = kBoxSpacer;
        cells.push_back(spacer);
      }
      // Without a spanning box the first row gives every column a cell of
      // its own, the first column every row: they hold the grid's sizes.
      size_t end = c + 1;
      if (r != 0 || firstRowSpans)
        while (end < g.columns && g.at(r, end) == v) ++end;
      size_t bottom = r;
      do {
        for (size_t k = c; k < end; ++k) g.at(bottom, k) = 0;
        ++bottom;
      } while (bottom < g.rows && g.at(bottom, c) == v && (c != 0 || firstColumnSpans));
      TableCell& cell = cells[index];
      cell.firstColumn = int32_t(c + 1);
      cell.lastColumn = int32_t(end);
      cell.firstRow = int32_t(r + 1);
      cell.lastRow = int32_t(bottom);
      cell.x = g.xs[c];
      cell.y = g.ys[r];
      cell.width = g.xs[end] - g.xs[c];
      cell.height = g.ys[bottom] - g.ys[r];
      c = end;
    }
  }
}

void SortCells(std::vector<TableCell>& cells) {
  std::stable_sort(cells.begin(), cells.end(), [](const TableCell& a, const TableCell& b) {
    return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.firstColumn < b.firstColumn;
  });
}

TableCell Definer(int32_t x, int32_t y, int32_t width, int32_t height, int32_t column, int32_t row) {
  TableCell d;
  d.x = x;
  d.y = y;
  d.width = width;
  d.height = height;
  d.firstColumn = d.lastColumn = column;
  d.firstRow = d.lastRow = row;
  d.kind = kCellSpacer;
  d.flags = kBoxDefiner;
  return d;
}

// A one-pixel row on top when a cell of the first row spans columns, and a
// one-pixel column at the left when any cell spans rows: the extra width.
int32_t AddDefiners(std::vector<TableCell>& cells, Grid& g) {
  const bool rowSpan = g.columns >= 2 && std::any_of(cells.begin(), cells.end(), [](const TableCell& c) {
                         return c.firstRow == 1 && c.lastColumn > c.firstColumn;
                       });
  if (rowSpan) {
    for (int32_t& y : g.ys) y += 1;
    g.ys.insert(g.ys.begin(), 0);
    std::vector<TableCell> row;
    for (size_t k = 1; k <= g.columns; ++k)
      row.push_back(Definer(g.xs[k - 1], 0, g.xs[k] - g.xs[k - 1], 1, int32_t(k), 0));
    cells.insert(cells.begin(), row.begin(), row.end());
  }
  const bool columnSpan =
      std::any_of(cells.begin(), cells.end(), [](const TableCell& c) { return c.firstRow < c.lastRow; });
  if (!columnSpan) return 0;
  const int32_t firstRow = cells.front().firstRow;
  for (size_t k = 0; k + 1 < g.ys.size(); ++k)
    cells.push_back(Definer(0, 0, 1, g.ys[k + 1] - g.ys[k], 0, firstRow + int32_t(k)));
  return 1;
}

int32_t Lay(std::vector<TableCell>& cells, int32_t* width, int32_t* height, bool definers, std::string* reason) {
  const int32_t pageWidth = width != nullptr ? *width : 0, pageHeight = height != nullptr ? *height : 0;
  if (cells.empty()) {
    *reason = "it has no boxes";
    return 0;
  }
  if (cells.size() > kMaxTableBoxes) {
    *reason = "it has " + std::to_string(cells.size()) + " boxes, more than " + std::to_string(kMaxTableBoxes);
    return 0;
  }
  auto inRange = [](int64_t from, int64_t size) {
    return from >= 0 && size >= 0 && from + size <= kMaxTableCoordinate;
  };
  if (!inRange(0, pageWidth) || !inRange(0, pageHeight)) {
    *reason = "its size lies outside 0 to " + std::to_string(kMaxTableCoordinate) + " pixels";
    return 0;
  }
  for (const TableCell& c : cells) {
    if (!inRange(c.x, c.width) || !inRange(c.y, c.height)) {
      *reason = "a box lies outside 0 to " + std::to_string(kMaxTableCoordinate) + " pixels";
      return 0;
    }
  }
  Grid g;
  if (!Fill(g, cells, pageWidth, pageHeight, reason)) return 0;
  if (GrowTextCells(g, cells)) RemoveRedundantCuts(g);
  if (!AssignSpacerIds(g, reason)) return 0;
  std::vector<TableCell> laid = cells;
  std::vector<char> placed(cells.size(), 0);
  MakeTableCells(laid, g, placed);
  // A box with no place of its own on the grid has nothing to show.
  size_t kept = 0;
  for (size_t i = 0; i < laid.size(); ++i)
    if (i >= placed.size() || placed[i] != 0) laid[kept++] = laid[i];
  laid.resize(kept);
  SortCells(laid);
  int32_t extra = 0;
  if (definers && !laid.empty()) {
    extra = AddDefiners(laid, g);
    SortCells(laid);
  }
  cells = std::move(laid);
  if (width != nullptr) *width = g.xs.back() + extra;
  if (height != nullptr) *height = g.ys.back();
  return 1;
}

}  // namespace

int32_t LayOutCells(std::vector<TableCell>& cells, int32_t* width, int32_t* height, bool definers,
                    std::string* reason) {
  std::string why;
  int32_t ok = 0;
  try {
    ok = Lay(cells, width, height, definers, &why);
  } catch (const std::bad_alloc&) {
    why = "memory ran out";
  }
  if (reason != nullptr) *reason = ok != 0 ? std::string() : why;
  return ok;
}

}  // namespace lm::htmlkit
