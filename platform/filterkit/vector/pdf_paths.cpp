#include "pdf_paths.h"

#include <GfxState.h>

#include <utility>

namespace filterkit::detail {

Rectangles PaintedRectangles(int width, int height, size_t most, const std::function<const uint8_t*(int y)>& row) {
  std::vector<CellRectangle> done, open, next;
  for (int y = 0; y < height; ++y) {
    const uint8_t* line = row(y);
    if (line == nullptr) return std::nullopt;
    next.clear();
    size_t carried = 0;
    for (int x = 0; x < width;) {
      if (line[x] == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && line[x] != 0) ++x;
      // Runs of a row come left to right, so a run of the row above that
      // this one repeats is found by walking on from the last one matched.
      while (carried < open.size() && open[carried].left < start) done.push_back(open[carried++]);
      if (carried < open.size() && open[carried].left == start && open[carried].right == x) {
        next.push_back(open[carried++]);
        next.back().bottom = y + 1;
      } else {
        next.push_back({start, y, x, y + 1});
      }
    }
    done.insert(done.end(), open.begin() + long(carried), open.end());
    open.swap(next);
    if (done.size() + open.size() > most) return std::nullopt;
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

std::vector<Piece> PiecesOf(GfxState* state) {
  std::vector<Piece> pieces;
  const GfxPath* path = state->getPath();
  const auto at = [&](const GfxSubpath* sub, int i) {
    Point p{};
    state->transform(sub->getX(i), sub->getY(i), &p.x, &p.y);
    return p;
  };
  for (int s = 0; s < path->getNumSubpaths(); ++s) {
    const GfxSubpath* sub = path->getSubpath(s);
    const int n = sub->getNumPoints();
    if (n < 2) continue;
    Piece piece;
    piece.closed = sub->isClosed();
    piece.chain.push_back(at(sub, 0));
    for (int i = 1; i < n;) {
      if (sub->getCurve(i) && i + 2 < n) {
        piece.chain.push_back(at(sub, i));
        piece.chain.push_back(at(sub, i + 1));
        piece.chain.push_back(at(sub, i + 2));
        piece.curved = true;
        i += 3;
      } else {
        const Point a = piece.chain.back(), b = at(sub, i);
        piece.chain.push_back({a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3});
        piece.chain.push_back({a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3});
        piece.chain.push_back(b);
        ++i;
      }
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::vector<Piece> AreaPieces(GfxState* state) {
  std::vector<Piece> pieces = PiecesOf(state);
  std::erase_if(pieces, [](const Piece& piece) { return piece.chain.size() < 7; });
  return pieces;
}

}  // namespace filterkit::detail
