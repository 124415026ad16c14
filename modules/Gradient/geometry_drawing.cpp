// The geometry preview's picture, drawn with the device context's pens and
// brushes in the item's own coordinates, so that every handle lies where
// the preview's arithmetic finds a press on it.
#include "editor_drawing.h"
#include "geometry_preview.h"
#include "platform/gdi.h"

namespace lm::gradient {
namespace {

using platform::COLORREF;
using platform::HDC;

constexpr COLORREF kRed = platform::RGB(255, 0, 0);
constexpr COLORREF kGrey = platform::RGB(159, 159, 159);

// A rectangle or an ellipse outlined in `colour`, filled with it unless hollow.
void Shape(HDC dc, bool ellipse, int left, int top, int right, int bottom, COLORREF colour, bool hollow,
           COLORREF fill) {
  platform::HPEN pen = platform::CreatePen(platform::PS_SOLID, 1, colour);
  platform::HBRUSH brush = hollow ? nullptr : platform::CreateSolidBrush(fill);
  platform::HGDIOBJ oldPen = platform::SelectObject(dc, pen);
  platform::HGDIOBJ oldBrush =
      platform::SelectObject(dc, hollow ? platform::GetStockObject(platform::NULL_BRUSH) : brush);
  if (ellipse) {
    platform::Ellipse(dc, left, top, right, bottom);
  } else {
    platform::Rectangle(dc, left, top, right, bottom);
  }
  platform::SelectObject(dc, oldBrush);
  platform::SelectObject(dc, oldPen);
  if (brush != nullptr) platform::DeleteObject(brush);
  platform::DeleteObject(pen);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  platform::HPEN pen = platform::CreatePen(platform::PS_SOLID, 1, colour);
  platform::HGDIOBJ old = platform::SelectObject(dc, pen);
  platform::MoveToEx(dc, x1, y1, nullptr);
  platform::LineTo(dc, x2, y2);
  platform::SelectObject(dc, old);
  platform::DeleteObject(pen);
}

}  // namespace

void DrawGeometryPreview(void* target, const Rect16& rect, const GradientInk& source) {
  const HDC dc = static_cast<HDC>(target);
  GradientInk ink = source;
  platform::RECT r{rect.left, rect.top, rect.right, rect.bottom};
  platform::DrawEdge(dc, &r, platform::BDR_SUNKENOUTER, platform::BF_RECT);
  const platform::RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  platform::HBRUSH ground = platform::CreateSolidBrush(platform::RGB(212, 208, 200));
  platform::FillRect(dc, &face, ground);
  platform::DeleteObject(ground);
  const int x0 = rect.left, y0 = rect.top;
  const PreviewSize size{rect.right - rect.left, rect.bottom - rect.top};
  const ShownGeometry shown = ShownPreviewGeometry(ink, size);
  platform::RECT inner = face;
  if (shown.handles) {
    inner = platform::RECT{face.left + 5, face.top + 5, face.right - 5, face.bottom - 5};
    Shape(dc, false, inner.left, inner.top, inner.right, inner.bottom, 0, true, 0);
  }
  const int midX = (inner.left + inner.right) / 2, midY = (inner.top + inner.bottom) / 2;
  Line(dc, inner.left, midY, inner.right, midY, kGrey);
  Line(dc, midX, inner.top, midX, inner.bottom, kGrey);
  const int saved = platform::SaveDC(dc);
  platform::IntersectClipRect(dc, inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1);
  if (shown.handles) {
    const int cx = x0 + shown.centre.h, cy = y0 + shown.centre.v;
    const int ex = x0 + shown.end.h, ey = y0 + shown.end.v;
    if (ink.header.kind == kGradientDirectional) {
      Shape(dc, true, inner.left + 1, inner.top + 1, inner.right - 2, inner.bottom - 2, kGrey, true, 0);
    } else {
      const int radius = size.width * 35 / 100 - 5;
      Shape(dc, true, cx - radius, cy - radius, cx + radius, cy + radius, kGrey, true, 0);
    }
    Line(dc, cx, cy, ex, ey, kRed);
    Shape(dc, true, cx - 3, cy - 3, cx + 4, cy + 4, kRed, false, platform::RGB(255, 255, 255));
    Shape(dc, true, ex - 3, ey - 3, ex + 4, ey + 4, kRed, false, kRed);
  } else if (shown.boxed) {
    const PreviewBox& b = shown.box;
    const bool elliptical = ink.header.kind == kGradientElliptical;
    Shape(dc, false, x0 + b.left, y0 + b.top, x0 + b.right, y0 + b.bottom,
          elliptical ? platform::RGB(255, 191, 255) : kRed, true, 0);
    if (elliptical) Shape(dc, true, x0 + b.left, y0 + b.top, x0 + b.right, y0 + b.bottom, kRed, true, 0);
    Shape(dc, false, x0 + b.right - 4, y0 + b.bottom - 4, x0 + b.right, y0 + b.bottom, kRed, false, kRed);
  }
  platform::RestoreDC(dc, saved);
}

}  // namespace lm::gradient
