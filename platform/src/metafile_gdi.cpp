// PlayEnhMetaFile: the player's primitives drawn with the DC's own calls,
// so that a recording DC logs them like any other drawing.
#include <cmath>
#include <mutex>

#include "metafile_internal.h"
#include "platform/system.h"

namespace platform {
namespace {

POINT Round(MetaPoint p) { return {LONG(std::lround(p.x)), LONG(std::lround(p.y))}; }

class DCSink : public MetafileSink {
 public:
  explicit DCSink(HDC dc) : dc_(dc) {}

  void Shape(const MetaShape& shape) override {
    if (shape.fill) Fill(shape);
    if (shape.stroke) Stroke(shape);
  }

  void Text(const MetaText& text) override {
    HFONT font = CreateFontA(-std::max(1, int(std::lround(text.height))), 0, 0, 0, text.weight, text.italic, 0, 0, 0, 0,
                             0, 0, 0, text.face.c_str());
    HGDIOBJ old = SelectObject(dc_, font);
    const COLORREF color = SetTextColor(dc_, text.color);
    const int mode = SetBkMode(dc_, TRANSPARENT);
    const UINT align = SetTextAlign(dc_, text.align);
    const POINT at = Round(text.at);
    TextOutA(dc_, at.x, at.y, text.text.data(), int(text.text.size()));
    SetTextAlign(dc_, align);
    SetBkMode(dc_, mode);
    SetTextColor(dc_, color);
    SelectObject(dc_, old);
    DeleteObject(font);
  }

  void Image(const MetaImage& image) override {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.columns;
    info.bmiHeader.biHeight = -image.rows;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // 0x00RRGGBB words are the blue, green, red bytes of a 32-bit DIB.
    std::vector<uint8_t> bits(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      bits[i * 4] = uint8_t(image.pixels[i]);
      bits[i * 4 + 1] = uint8_t(image.pixels[i] >> 8);
      bits[i * 4 + 2] = uint8_t(image.pixels[i] >> 16);
    }
    const POINT a = Round(image.topLeft), b = Round(image.bottomRight);
    StretchDIBits(dc_, a.x, a.y, b.x - a.x, b.y - a.y, 0, 0, image.columns, image.rows, bits.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
  }

 private:
  // All figures as one polygon: each figure is joined to the first one's
  // start there and back, so the joins cancel out under either fill rule.
  void Fill(const MetaShape& shape) {
    std::vector<POINT> outline;
    size_t at = 0;
    for (const int count : shape.counts) {
      if (count <= 0) continue;
      for (int i = 0; i < count; ++i) outline.push_back(Round(shape.points[at + size_t(i)]));
      outline.push_back(Round(shape.points[at]));
      if (at != 0) outline.push_back(Round(shape.points[0]));
      at += size_t(count);
    }
    if (outline.size() < 3) return;
    HBRUSH brush = CreateSolidBrush(shape.fillColor);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
    const int mode = SetPolyFillMode(dc_, shape.winding ? WINDING : ALTERNATE);
    Polygon(dc_, outline.data(), int(outline.size()));
    SetPolyFillMode(dc_, mode);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(brush);
  }

  void Stroke(const MetaShape& shape) {
    HPEN pen = CreatePen(PS_SOLID, std::max(1, int(std::lround(shape.penWidth))), shape.penColor);
    HGDIOBJ old = SelectObject(dc_, pen);
    size_t at = 0;
    for (size_t f = 0; f < shape.counts.size(); ++f) {
      const int count = shape.counts[f];
      if (count <= 0) continue;
      std::vector<POINT> line;
      for (int i = 0; i < count; ++i) line.push_back(Round(shape.points[at + size_t(i)]));
      if (shape.closed[f]) line.push_back(line.front());
      if (line.size() >= 2) Polyline(dc_, line.data(), int(line.size()));
      at += size_t(count);
    }
    SelectObject(dc_, old);
    DeleteObject(pen);
  }

  HDC dc_;
};

std::mutex countsLock;
MetafilePlayCounts lastCounts;

}  // namespace

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  if (dc == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DCSink sink(dc);
  const int saved = SaveDC(dc);
  const std::optional<MetafilePlayCounts> counts = PlayEnhMetaFileTo(metafile, {double(rect->left), double(rect->top)},
                                                                     {double(rect->right), double(rect->bottom)}, sink);
  RestoreDC(dc, saved);
  if (!counts) return FALSE;
  std::lock_guard guard(countsLock);
  lastCounts = *counts;
  return TRUE;
}

MetafilePlayCounts LastMetafilePlayCounts() {
  std::lock_guard guard(countsLock);
  return lastCounts;
}

}  // namespace platform
