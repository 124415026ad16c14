// The buttons that make an exported object's links clickable: one invisible
// button over each hot area the URL engine gives for the object.
#pragma once

#include <cstdint>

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

 private:
  double scale_ = 1.0;
};

}  // namespace lm::flash
