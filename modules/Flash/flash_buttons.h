// Buttons of the movie: a DefineButton2 whose up, over and down states show
// an object's pictures (or nothing, for a link's invisible button), whose
// hit area is the link's hot-area polygon, and which opens the link when the
// pointer is released over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flash_paths.h"

namespace lm::swf {
class SwfDefineShape3;
class SwfMovie;
}  // namespace lm::swf

namespace lm::flash {

// A state without a picture.
inline constexpr uint16_t kNoPicture = 0xFFFF;
// A hot area keeps at most this many points; longer polygons are thinned
// evenly, their first and last points kept.
inline constexpr size_t kMaxHotAreaPoints = 4096;

class TamboraButton {
 public:
  TamboraButton(std::string url, uint16_t upId, uint16_t overId, uint16_t downId)
      : url_(std::move(url)), upId_(upId), overId_(overId), downId_(downId) {}
  virtual ~TamboraButton() = default;

  // The hot area as one contour, in points of the movie. Fewer than three
  // points leave no hot area.
  void SetHotArea(std::vector<Point> polygon);
  bool HasHotArea() const { return !hotArea_.empty(); }
  // The hot area's shape (white fill, red line, the contour not closed by an
  // extra edge), null without a hot area.
  lm::swf::SwfDefineShape3* BuildHotAreaShape() const;
  // Adds the hot-area shape, the button and its placement at the next depth
  // to `target`. False, with nothing added, when the movie has no character
  // id or depth left for them.
  bool Emit(lm::swf::SwfMovie& target, ShapeContext& context) const;

 private:
  std::string url_;
  std::vector<Point> hotArea_;
  uint16_t upId_, overId_, downId_;
};

}  // namespace lm::flash
