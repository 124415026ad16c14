#include "marquee_feedback.h"

#include <cmath>

#include "paint_matrix.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kOvalKind = 1;
constexpr int32_t kSegmentKind = 4;

Matrix ViewOf(const ImageRecord& record) {
  Matrix out{};
  for (int i = 0; i < 9; ++i) out.m[i] = record.viewMatrix[i / 3][i % 3];
  return out;
}

platform::POINT ToWindow(const Matrix& view, int32_t h, int32_t v) {
  double point[2] = {double(h), double(v)};
  TransformPointByMatrix(point, view);
  return {platform::LONG(std::trunc(point[0])), platform::LONG(std::trunc(point[1]))};
}

// One edge from `from` to `to`: a strip one pixel thick below a level edge
// (above it when it runs up) and right of a steep one (left when it runs left).
void DrawEdge(platform::HDC dc, platform::POINT from, platform::POINT to) {
  const platform::LONG cx = from.x, cy = from.y, x = to.x, y = to.y;
  platform::POINT strip[5];
  if (std::abs(x - cx) >= std::abs(y - cy)) {
    const platform::LONG s = y >= cy ? 1 : -1;
    strip[0] = {cx, cy}, strip[1] = {x, y}, strip[2] = {x, y + s}, strip[3] = {cx, cy + s};
  } else {
    const platform::LONG s = x >= cx ? 1 : -1;
    strip[0] = {cx, cy}, strip[1] = {x, y}, strip[2] = {x + s, y}, strip[3] = {cx + s, cy};
  }
  strip[4] = strip[0];
  platform::Polygon(dc, strip, 5);
}

}  // namespace

MarqueeFeedback::MarqueeFeedback(const ImageRecord& record, int32_t kind) : record_(record), kind_(kind) {
  window_ = Host().GetMainWindow();
  dc_ = window_ != nullptr ? platform::GetDC(window_) : nullptr;
  if (dc_ == nullptr) return;
  saved_ = platform::SaveDC(dc_);
  platform::SetROP2(dc_, platform::R2_XORPEN);
  platform::SetBkColor(dc_, 0xFFFFFF);
  if (kind_ == kOvalKind || kind_ == kSegmentKind) {
    platform::SelectObject(dc_, platform::GetStockObject(platform::WHITE_PEN));
    platform::SelectObject(dc_, platform::GetStockObject(platform::NULL_BRUSH));
  } else {
    platform::SelectObject(dc_, platform::GetStockObject(platform::NULL_PEN));
    platform::SelectObject(dc_, platform::GetStockObject(platform::WHITE_BRUSH));
  }
}

MarqueeFeedback::~MarqueeFeedback() {
  if (dc_ == nullptr) return;
  platform::RestoreDC(dc_, saved_);
  platform::ReleaseDC(window_, dc_);
}

void MarqueeFeedback::DrawSegment(int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
  if (dc_ == nullptr) return;
  const Matrix view = ViewOf(record_);
  const platform::POINT a = ToWindow(view, h1, v1), b = ToWindow(view, h2, v2);
  if (a.x == b.x && a.y == b.y) return;
  platform::MoveToEx(dc_, int(a.x), int(a.y), nullptr);
  platform::LineTo(dc_, int(b.x), int(b.y));
}

void MarqueeFeedback::Draw(const Rect32& shape) {
  if (dc_ == nullptr || shape.left >= shape.right || shape.top >= shape.bottom) return;
  const Matrix view = ViewOf(record_);
  const platform::POINT topLeft = ToWindow(view, shape.left, shape.top);
  const platform::POINT bottomRight = ToWindow(view, shape.right, shape.bottom);
  if (kind_ == kOvalKind) {
    platform::Ellipse(dc_, int(topLeft.x), int(topLeft.y), int(bottomRight.x), int(bottomRight.y));
    return;
  }
  const platform::POINT topRight = ToWindow(view, shape.right, shape.top);
  const platform::POINT bottomLeft = ToWindow(view, shape.left, shape.bottom);
  DrawEdge(dc_, topLeft, topRight);
  DrawEdge(dc_, topRight, bottomRight);
  DrawEdge(dc_, bottomRight, bottomLeft);
  DrawEdge(dc_, bottomLeft, topLeft);
}

}  // namespace lm::brushwork
