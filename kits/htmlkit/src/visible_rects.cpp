#include "htmlkit/visible_rects.h"

#include <cstring>

#include <algorithm>
#include "sdk/sdk.h"
#include "sdk/services/object_service.h"
#include "shell/module_globals.h"

namespace lm::htmlkit {
namespace {

Fixed Width(const FixedRect& r) { return r.right - r.left; }
Fixed Height(const FixedRect& r) { return r.bottom - r.top; }

bool InteriorsMeet(const FixedRect& a, const FixedRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void AddIfNotEmpty(std::vector<FixedRect>& out, const FixedRect& r) {
  if (r.right > r.left && r.bottom > r.top) out.push_back(r);
}

// The parts of `piece` outside `cut` (which lies inside it).
void CutPiece(const FixedRect& piece, const FixedRect& cut, int32_t preference, std::vector<FixedRect>& out) {
  const bool left = cut.left > piece.left, right = cut.right < piece.right;
  const bool above = cut.top > piece.top, below = cut.bottom < piece.bottom;
  // Total length of the cut lines of either way.
  const int64_t verticalFirst = int64_t(left + right) * Height(piece) + int64_t(above + below) * Width(cut);
  const int64_t horizontalFirst = int64_t(above + below) * Width(piece) + int64_t(left + right) * Height(cut);
  const bool vertical =
      preference == kSplitVertical || (preference != kSplitHorizontal && verticalFirst < horizontalFirst);
  if (vertical) {
    AddIfNotEmpty(out, {piece.top, piece.left, piece.bottom, cut.left});
    AddIfNotEmpty(out, {piece.top, cut.right, piece.bottom, piece.right});
    AddIfNotEmpty(out, {piece.top, cut.left, cut.top, cut.right});
    AddIfNotEmpty(out, {cut.bottom, cut.left, piece.bottom, cut.right});
  } else {
    AddIfNotEmpty(out, {piece.top, piece.left, cut.top, piece.right});
    AddIfNotEmpty(out, {cut.bottom, piece.left, piece.bottom, piece.right});
    AddIfNotEmpty(out, {cut.top, piece.left, cut.bottom, cut.left});
    AddIfNotEmpty(out, {cut.top, cut.right, cut.bottom, piece.right});
  }
}

bool JoinSideBySide(const FixedRect& a, FixedRect& b) {
  if (a.top != b.top || a.bottom != b.bottom || (a.right != b.left && b.right != a.left)) return false;
  b.left = std::min(a.left, b.left);
  b.right = std::max(a.right, b.right);
  return true;
}

bool JoinAboveBelow(const FixedRect& a, FixedRect& b) {
  if (a.left != b.left || a.right != b.right || (a.bottom != b.top && b.bottom != a.top)) return false;
  b.top = std::min(a.top, b.top);
  b.bottom = std::max(a.bottom, b.bottom);
  return true;
}

// One pass: a piece that joins a later one is taken into it.
void JoinNeighbours(std::vector<FixedRect>& pieces, int32_t preference) {
  std::vector<FixedRect> kept;
  for (size_t i = 0; i < pieces.size(); ++i) {
    bool joined = false;
    for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
      joined = preference == kSplitVertical
                   ? JoinAboveBelow(pieces[i], pieces[j]) || JoinSideBySide(pieces[i], pieces[j])
                   : JoinSideBySide(pieces[i], pieces[j]) || JoinAboveBelow(pieces[i], pieces[j]);
    }
    if (!joined) kept.push_back(pieces[i]);
  }
  pieces.swap(kept);
}

}  // namespace

std::vector<FixedRect> VisibleRects(const FixedRect& rect, const std::vector<FixedRect>& covers, int32_t preference) {
  std::vector<FixedRect> pieces{rect};
  for (auto cover = covers.rbegin(); cover != covers.rend() && !pieces.empty(); ++cover) {
    std::vector<FixedRect> next;
    for (const FixedRect& piece : pieces) {
      if (!InteriorsMeet(piece, *cover)) {
        next.push_back(piece);
        continue;
      }
      const FixedRect cut{std::max(piece.top, cover->top), std::max(piece.left, cover->left),
                          std::min(piece.bottom, cover->bottom), std::min(piece.right, cover->right)};
      CutPiece(piece, cut, preference, next);
    }
    pieces.swap(next);
  }
  if (!pieces.empty()) JoinNeighbours(pieces, preference);
  return pieces;
}

int32_t SplitVisibleRect(const FixedRect* rect, MemBlock objects, MemBlock* pieces, int32_t preference) {
  if (pieces != nullptr) *pieces = nullptr;
  if (rect == nullptr) return 0;
  std::vector<FixedRect> covers;
  if (objects != nullptr) {
    const auto* words = static_cast<const uint8_t*>(objects);
    uint32_t count = 0;
    std::memcpy(&count, words, 4);
    count = std::min<uint32_t>(count, (Host().GetBlockSize(objects) - 4) / 4);
    for (uint32_t i = 0; i < count; ++i) {
      ObjectRef object = 0;
      std::memcpy(&object, words + 4 + 4 * i, 4);
      FixedRect bounds{};
      if (Services().object->GetObjectRect(object, &bounds) == 0) covers.push_back(bounds);
    }
  }
  const std::vector<FixedRect> visible = VisibleRects(*rect, covers, preference);
  if (visible.empty()) return 0;
  if (visible.size() == 1 && visible[0] == *rect) return 1;
  MemBlock block = nullptr;
  if (pieces == nullptr || Host().NewMemBlock(&block, uint32_t(visible.size() * 16)) != 0 || block == nullptr) return 0;
  auto* out = static_cast<uint8_t*>(block);
  for (size_t i = 0; i < visible.size(); ++i) {
    const FixedRect& r = visible[i];
    const int32_t values[4] = {r.top, r.left, r.bottom, r.right};
    std::memcpy(out + 16 * i, values, 16);
  }
  *pieces = block;
  return int32_t(visible.size()) + 1;
}

}  // namespace lm::htmlkit
