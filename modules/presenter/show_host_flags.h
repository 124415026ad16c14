// The host's two marks of a slide show, held while a show plays or a
// stand-alone show is built: its playing byte set and the document's views
// out of drawing; both put back as they were.
#pragma once

#include <cstdint>

namespace lm::presenter {

class ShowHostFlags {
 public:
  ShowHostFlags();
  ~ShowHostFlags();
  ShowHostFlags(const ShowHostFlags&) = delete;
  ShowHostFlags& operator=(const ShowHostFlags&) = delete;

 private:
  uint8_t playing_ = 0;
  int16_t views_ = 1;
};

}  // namespace lm::presenter
