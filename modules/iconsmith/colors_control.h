// The palette control: 16 x 16 cells of the palette, and swatches of the
// colours the left and right mouse buttons paint with.
#pragma once

#include <cstdint>

#include "platform/app_classes.h"

namespace lm::iconsmith {

class CColors : public platform::CWnd {
 public:
  static constexpr int kColumns = 16;
  static constexpr int kPitch = 9;
  static constexpr int kCellSize = 7;
  static constexpr int kTop = 29;

  uint8_t left() const { return left_; }
  uint8_t right() const { return right_; }
  void SetLeft(uint8_t index);
  void SetRight(uint8_t index);
  // The index of the cell under a point of the control, -1 for none.
  static int CellAt(platform::POINT point);

 protected:
  void OnPaint() override;
  void OnLButtonDown(platform::UINT, platform::POINT point) override;
  void OnRButtonDown(platform::UINT, platform::POINT point) override;
  platform::BOOL OnSetCursor(platform::CWnd*, platform::UINT, platform::UINT) override;

 private:
  uint8_t left_ = 0;
  uint8_t right_ = 255;
};

}  // namespace lm::iconsmith
