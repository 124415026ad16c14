// The pixel field's geometry, painting and tools.
#include "pixel_field.h"

#include <algorithm>
#include <utility>

#include "bitmap_convert.h"
#include "platform/cursors.h"

namespace lm::iconsmith {

using namespace platform;

namespace {

constexpr DWORD kStaticEdge = 0x00020000;  // an extended style, kept
constexpr COLORREF kGridLineColor = 0xA0A0A0;

// A drag's distance in whole cells: half a cell or more counts as one.
int CellsMoved(int pixels, int cell) {
  const int half = pixels < 0 ? -(cell / 2) : cell / 2;
  return (pixels + half) / cell;
}

}  // namespace

CField::CField(HBITMAP bitmap, CColors& colors) : grid_(ReadBitmap(bitmap)), undo_(grid_), colors_(colors) {}

bool CField::Place(const RECT& rect, CWnd* parent, int id) {
  const LPCSTR className = RegisterWndClass(CS_OWNDC | CS_DBLCLKS);
  if (!CreateEx(kStaticEdge, className, "", WS_CHILD | WS_VISIBLE, rect, parent, UINT(id))) return false;
  RECT client;
  GetClientRect(&client);
  cellWidth_ = std::max<int>(1, (client.right - client.left) / grid_.width());
  cellHeight_ = std::max<int>(1, (client.bottom - client.top) / grid_.height());
  SetWindowPos(nullptr, 0, 0, grid_.width() * cellWidth_ - 1, grid_.height() * cellHeight_ - 1,
               SWP_NOMOVE | SWP_NOZORDER);
  return true;
}

bool CField::CellAt(POINT point, int* x, int* y) const {
  if (point.x < 0 || point.y < 0 || point.x >= grid_.width() * cellWidth_ - 1 ||
      point.y >= grid_.height() * cellHeight_ - 1)
    return false;
  *x = int(point.x) / cellWidth_;
  *y = int(point.y) / cellHeight_;
  return true;
}

void CField::Repaint() {
  Invalidate(FALSE);
  UpdateWindow();
}

void CField::Undo() {
  std::swap(grid_, undo_);
  Repaint();
}

void CField::Delete() {
  undo_ = grid_;
  grid_.Fill(255);
  Repaint();
}

void CField::OnPaint() {
  CPen line(PS_SOLID, 1, kGridLineColor);
  CPaintDC dc(this);
  dc.SelectObject(&line);
  const int right = grid_.width() * cellWidth_ - 1, bottom = grid_.height() * cellHeight_ - 1;
  for (int k = 1; k < grid_.width(); ++k) {
    dc.MoveTo(k * cellWidth_ - 1, 0);
    dc.LineTo(k * cellWidth_ - 1, bottom);
  }
  for (int k = 1; k < grid_.height(); ++k) {
    dc.MoveTo(0, k * cellHeight_ - 1);
    dc.LineTo(right, k * cellHeight_ - 1);
  }
  for (int y = 0; y < grid_.height(); ++y) {
    for (int x = 0; x < grid_.width(); ++x) {
      const RECT cell{x * cellWidth_, y * cellHeight_, x * cellWidth_ + cellWidth_ - 1,
                      y * cellHeight_ + cellHeight_ - 1};
      dc.FillSolidRect(&cell, CBmpColors::Color(grid_.GetPixel(x, y)));
    }
  }
}

void CField::ButtonDown(POINT point, bool right) {
  int x = 0, y = 0;
  if (!CellAt(point, &x, &y)) return;
  const uint8_t index = right ? colors_.right() : colors_.left();
  switch (tool_) {
    case Tool::kDraw:
    case Tool::kFrame:
    case Tool::kRectangle:
      undo_ = grid_;
      SetCapture();
      drawing_ = true;
      startX_ = x, startY_ = y;
      dragIndex_ = index;
      grid_.SetPixel(x, y, index);
      Repaint();
      break;
    case Tool::kMove:
      if (right) return;
      undo_ = grid_;
      SetCapture();
      moving_ = true;
      start_ = point;
      break;
    case Tool::kFill:
      undo_ = grid_;
      grid_.FloodFill(x, y, index);
      Repaint();
      break;
    case Tool::kEyeDropper:
      if (right) {
        colors_.SetRight(uint8_t(grid_.GetPixel(x, y)));
      } else {
        colors_.SetLeft(uint8_t(grid_.GetPixel(x, y)));
      }
      colors_.UpdateWindow();
      break;
  }
}

void CField::OnMouseMove(UINT, POINT point) {
  if (moving_) {
    grid_ = undo_;
    grid_.MoveCyclic(CellsMoved(int(point.x - start_.x), cellWidth_), CellsMoved(int(point.y - start_.y), cellHeight_));
    Repaint();
    return;
  }
  int x = 0, y = 0;
  if (!drawing_ || !CellAt(point, &x, &y)) return;
  if (tool_ == Tool::kDraw) {
    grid_.SetPixel(x, y, dragIndex_);
  } else {
    grid_ = undo_;
    if (tool_ == Tool::kFrame) {
      grid_.DrawFrame(startX_, startY_, x, y, dragIndex_);
    } else {
      grid_.FillRect(startX_, startY_, x, y, dragIndex_);
    }
  }
  Repaint();
}

void CField::ButtonUp() {
  if (!drawing_ && !moving_) return;
  drawing_ = moving_ = false;
  ReleaseCapture();
}

BOOL CField::OnSetCursor(CWnd*, UINT, UINT) {
  uint32_t id = kDrawCursor;
  switch (tool_) {
    case Tool::kDraw: id = kDrawCursor; break;
    case Tool::kMove: id = kMoveCursor; break;
    case Tool::kFill: id = kFillCursor; break;
    case Tool::kFrame:
    case Tool::kRectangle: id = kShapeCursor; break;
    case Tool::kEyeDropper: id = kEyeDropperCursor; break;
  }
  SetCursor(LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
  return TRUE;
}

}  // namespace lm::iconsmith
