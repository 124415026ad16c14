// Painting and clicks of the palette control.
#include "colors_control.h"

#include "bmp_colors.h"
#include "editor_ids.h"
#include "platform/cursors.h"

namespace lm::iconsmith {

using namespace platform;

int CColors::CellAt(POINT point) {
  if (point.x < 0 || point.y < kTop || point.x >= kColumns * kPitch || point.y >= kTop + kColumns * kPitch) return -1;
  return int((point.y - kTop) / kPitch) * kColumns + int(point.x / kPitch);
}

void CColors::SetLeft(uint8_t index) {
  left_ = index;
  Invalidate();
}

void CColors::SetRight(uint8_t index) {
  right_ = index;
  Invalidate();
}

void CColors::OnPaint() {
  CBrush frame(RGB(0, 0, 0));
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  const RECT back{10, 8, 28, 26}, front{2, 0, 20, 18};
  dc.FillSolidRect(&back, CBmpColors::Color(right_));
  dc.FrameRect(&back, &frame);
  dc.FillSolidRect(&front, CBmpColors::Color(left_));
  dc.FrameRect(&front, &frame);
  for (int index = 0; index < CBmpColors::kCount; ++index) {
    const int c = index % kColumns, r = index / kColumns;
    const RECT cell{c * kPitch, kTop + r * kPitch, c * kPitch + kCellSize, kTop + r * kPitch + kCellSize};
    dc.FillSolidRect(&cell, CBmpColors::Color(index));
  }
}

void CColors::OnLButtonDown(UINT, POINT point) {
  if (const int cell = CellAt(point); cell >= 0) SetLeft(uint8_t(cell));
}

void CColors::OnRButtonDown(UINT, POINT point) {
  if (const int cell = CellAt(point); cell >= 0) SetRight(uint8_t(cell));
}

BOOL CColors::OnSetCursor(CWnd*, UINT, UINT) {
  POINT at{};
  GetCursorPos(&at);
  platform::ScreenToClient(m_hWnd, &at);
  const bool onCell = CellAt(at) >= 0;
  SetCursor(
      LoadCursorA(onCell ? AfxGetResourceHandle() : nullptr, MAKEINTRESOURCEA(onCell ? kEyeDropperCursor : IDC_ARROW)));
  return TRUE;
}

}  // namespace lm::iconsmith
