// The pixel field: the grid drawn as zoomed cells with grid lines, edited
// with the mouse by the current tool.
#pragma once

#include "bmp_data.h"
#include "colors_control.h"
#include "editor_ids.h"
#include "platform/app_classes.h"

namespace lm::iconsmith {

class CField : public platform::CWnd {
 public:
  // The grid from the caller's bitmap (only read); the undo grid a copy.
  CField(platform::HBITMAP bitmap, CColors& colors);

  // Made at `rect` of `parent` (client coordinates) with id `id`, then
  // resized so that its cells fill the client area exactly.
  bool Place(const platform::RECT& rect, platform::CWnd* parent, int id);

  BmpData& grid() { return grid_; }
  const BmpData& grid() const { return grid_; }
  const BmpData& undoGrid() const { return undo_; }
  Tool tool() const { return tool_; }
  void SetTool(Tool tool) { tool_ = tool; }
  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }
  // The current and undo grids change places.
  void Undo();
  // The current grid is kept for undo and filled with 255.
  void Delete();

 protected:
  void OnPaint() override;
  void OnLButtonDown(platform::UINT, platform::POINT point) override { ButtonDown(point, false); }
  void OnRButtonDown(platform::UINT, platform::POINT point) override { ButtonDown(point, true); }
  void OnLButtonUp(platform::UINT, platform::POINT) override { ButtonUp(); }
  void OnRButtonUp(platform::UINT, platform::POINT) override { ButtonUp(); }
  void OnMouseMove(platform::UINT, platform::POINT point) override;
  platform::BOOL OnSetCursor(platform::CWnd*, platform::UINT, platform::UINT) override;

 private:
  // The cell under a point of the client area; false outside the cells.
  bool CellAt(platform::POINT point, int* x, int* y) const;
  void ButtonDown(platform::POINT point, bool right);
  void ButtonUp();
  void Repaint();

  BmpData grid_;
  BmpData undo_;
  CColors& colors_;
  int cellWidth_ = 1;
  int cellHeight_ = 1;
  Tool tool_ = Tool::kDraw;
  bool drawing_ = false;
  bool moving_ = false;
  platform::POINT start_{};
  int startX_ = 0, startY_ = 0;
  uint8_t dragIndex_ = 0;
};

}  // namespace lm::iconsmith
