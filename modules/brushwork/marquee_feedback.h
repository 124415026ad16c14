// The marquee's shape drawn over the host's window while it is dragged:
// rectangles, rows and columns as four one-pixel edges, ellipses as their
// outline, all in XOR, so drawing a shape twice takes it off again; the
// Lasso's outline as line segments.
#pragma once

#include <cstdint>

#include "platform/windows_types.h"
#include "sdk/image_records.h"

namespace lm::brushwork {

class MarqueeFeedback {
 public:
  // On the main window, for shapes of `kind` (0 rectangle, 1 ellipse, 2 row,
  // 3 column, 4 segments) of the image whose view the record holds.
  MarqueeFeedback(const ImageRecord& record, int32_t kind);
  ~MarqueeFeedback();
  MarqueeFeedback(const MarqueeFeedback&) = delete;
  MarqueeFeedback& operator=(const MarqueeFeedback&) = delete;
  // The shape in image pixels (bottom and right exclusive), inverted.
  void Draw(const Rect32& shape);
  // The segment between two image pixels (horizontal first), inverted;
  // nothing when both fall on one window pixel.
  void DrawSegment(int32_t h1, int32_t v1, int32_t h2, int32_t v2);

 private:
  const ImageRecord& record_;
  int32_t kind_;
  platform::HWND window_ = nullptr;
  platform::HDC dc_ = nullptr;
  int saved_ = 0;
};

}  // namespace lm::brushwork
