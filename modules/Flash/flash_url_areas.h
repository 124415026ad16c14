// The buttons that make an exported object's links clickable: one invisible
// button over each hot area the URL engine gives for the object.
#pragma once

#include <cstdint>
#include <vector>

#include "flash_paths.h"
#include "flash_urls.h"

namespace lm::swf {
class SwfMovie;
}

namespace lm::flash {

class UrlAreaButtons {
 public:
  virtual ~UrlAreaButtons() = default;
  // Document points to movie points.
  void SetScale(double scale) { scale_ = scale; }
  // One button per area of `object`'s links, in the areas' order; an area
  // of fewer than three points gets none. False with `error` set when the
  // links could not be read: the object then gets no button.
  bool AddObjectAreas(lm::swf::SwfMovie& movie, lm::ObjectRef object, ShapeContext& context, UrlError* error);
  // A web button showing its pictures (kNoPicture where one is missing):
  // one button per area of its links, or, without links, one whose hit area
  // is its normal picture. Links that cannot be read leave it none.
  bool AddRolloverButton(lm::swf::SwfMovie& movie, lm::ObjectRef object, uint16_t normalId, uint16_t rolloverId,
                         uint16_t pressedId, ShapeContext& context, UrlError* error);

 private:
  // One button per link area, with the three pictures.
  void AddAreaButtons(lm::swf::SwfMovie& movie, const std::vector<UrlEntry>& links, const uint16_t ids[3],
                      ShapeContext& context) const;

  double scale_ = 1.0;
};

}  // namespace lm::flash
