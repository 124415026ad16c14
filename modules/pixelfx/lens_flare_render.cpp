// The flare: four glows and a ring about the light source, then the table's
// spots, discs and rings along the axis through the area's centre. Every
// layer moves each colour byte toward 255 by its weight times its colour
// (held to 1 after the intensity), so the flare only ever brightens.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "lens_flare.h"

namespace lm::pixelfx {
namespace {

struct ElementDefinition {
  int32_t kind;
  double sizeFactor;
  double axis;  // 0 the centre, -1 the light, +1 its mirror through the centre
  uint8_t colour[3];
};
constexpr ElementDefinition kElements[kFlareElementCount] = {
    {0, 0.027, 0.6699, {0, 14, 113}}, {0, 0.01, 0.2692, {90, 181, 142}}, {0, 0.005, -0.0112, {56, 140, 106}},
    {1, 0.031, 0.649, {9, 29, 19}},   {1, 0.015, 0.4696, {24, 14, 0}},   {1, 0.037, 0.4087, {24, 14, 0}},
    {1, 0.022, -0.2003, {42, 19, 0}}, {1, 0.025, -0.4103, {17, 9, 0}},   {1, 0.058, -0.4503, {10, 4, 0}},
    {1, 0.017, -0.5112, {5, 5, 14}},  {1, 0.2, -1.496, {9, 4, 0}},       {1, 0.5, -1.496, {9, 4, 0}},
    {2, 0.075, 0.4487, {34, 19, 0}},  {2, 0.1, 1.0, {14, 26, 0}},        {2, 0.039, -1.301, {10, 25, 13}},
    {3, 0.19, 1.309, {9, 0, 17}},     {3, 0.195, 1.309, {9, 16, 5}},     {3, 0.2, 1.309, {17, 4, 0}},
    {3, 0.038, -1.301, {17, 4, 0}},
};

struct Layer {
  double reach;
  bool squared;
  uint8_t colour[3];
};
constexpr Layer kGlows[] = {{0.0375, true, {239, 239, 239}},
                            {0.078125, true, {245, 245, 245}},
                            {0.1796875, true, {255, 38, 43}},
                            {0.3359375, false, {69, 59, 64}}};
constexpr double kRingRadius = 0.084375;
constexpr uint8_t kRingColour[3] = {80, 15, 4};

double FlareRadius(int32_t kind, double size) {
  if (kind >= 0 && kind <= 2) return size;
  return kind == 3 ? 1.04 * size : 0.0;
}

struct Geometry {
  double scale;  // the flare's unit: the width times the zoom
  int32_t lightX, lightY;
  int32_t centreX, centreY;
  double intensity;
};

Geometry GeometryOf(const LensFlareSettings& s, const Rect16& f) {
  const int32_t w = f.right - f.left, h = f.bottom - f.top;
  return {w * s.zoom / 100.0,
          int32_t(std::trunc(w * s.x)) + f.left,
          int32_t(std::trunc(h * s.y)) + f.top,
          f.left + w / 2,
          f.top + h / 2,
          s.intensity / 100.0};
}

void Brighten(uint8_t* pixel, int32_t planes, double weight, const double* colour, double intensity) {
  for (int32_t i = 0; i < std::min(planes, 3); ++i) {
    const double k = std::min(1.0, intensity * colour[i]);
    pixel[i] = uint8_t(std::trunc(pixel[i] + (255 - pixel[i]) * weight * k));
  }
}

void Brighten(uint8_t* pixel, int32_t planes, double weight, const uint8_t* colour, double intensity) {
  const double fractions[3] = {colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0};
  Brighten(pixel, planes, weight, fractions, intensity);
}

// The element's weight at distance `dist` from its centre; 0 where it does not draw.
double ElementWeight(const FlareElement& e, double dist) {
  const double v = e.size - dist;
  switch (e.kind) {
    case 0: {
      const double t = v / e.size;
      return t > 0 ? t * t : 0.0;
    }
    case 1: {
      const double t = v / (0.15 * e.size);
      return t > 0 ? std::min(t, 1.0) : 0.0;
    }
    case 2: {
      const double t = v / (0.12 * e.size);
      if (t <= 0) return 0.0;
      return t <= 1 ? t : 1 - 0.12 * t;
    }
    case 3: {
      const double u = std::abs(v / (0.04 * e.size));
      return u < 1 ? u : 0.0;
    }
    default: return 0.0;
  }
}

}  // namespace

void BuildFlareTable(const LensFlareSettings& s, const Rect16& filterRect, FlareTable& table) {
  const Geometry g = GeometryOf(s, filterRect);
  auto whole = [](double v) { return int16_t(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
  for (int32_t i = 0; i < kFlareElementCount; ++i) {
    const ElementDefinition& d = kElements[i];
    FlareElement& e = table.elements[i];
    e.kind = d.kind;
    e.size = g.scale * d.sizeFactor;
    e.x = g.centreX + double(g.centreX - g.lightX) * d.axis;
    e.y = g.centreY + double(g.centreY - g.lightY) * d.axis;
    for (int q = 0; q < 3; ++q) e.colour[q] = d.colour[q] / 255.0;
    // The square reaches trunc(centre + r) itself: a pixel there can still
    // lie within the element, whose distances are taken truncated.
    const double r = std::trunc(FlareRadius(d.kind, e.size)) + 1;
    e.bounds = {whole(e.y - r), whole(e.x - r), whole(std::trunc(e.y + r) + 1), whole(std::trunc(e.x + r) + 1)};
  }
}

void RenderLensFlare(FilterRecord& record, const LensFlareSettings& s, const FlareTable* table, int64_t* visited) {
  const Rect16 in = record.inRect;
  const int32_t planes = record.outHiPlane - record.outLoPlane + 1;
  const int32_t rows = in.bottom - in.top, columns = in.right - in.left;
  if (rows <= 0 || columns <= 0) return;
  const auto* source = static_cast<const uint8_t*>(record.inData);
  auto* out = static_cast<uint8_t*>(record.outData);
  auto pixelAt = [&](int32_t row, int32_t column) {
    return out + int64_t(row - in.top) * record.outRowBytes + int64_t(column - in.left) * planes;
  };
  for (int32_t r = 0; r < rows; ++r)
    std::memcpy(out + int64_t(r) * record.outRowBytes, source + int64_t(r) * record.inRowBytes,
                size_t(columns) * size_t(planes));
  const Geometry g = GeometryOf(s, record.filterRect);
  for (int32_t row = in.top; row < in.bottom; ++row) {
    for (int32_t column = in.left; column < in.right; ++column) {
      const int32_t dy = row - g.lightY, dx = column - g.lightX;
      const double d = std::sqrt(double(dy * dy + dx * dx)) / g.scale;
      uint8_t* pixel = pixelAt(row, column);
      for (const Layer& layer : kGlows) {
        if (d >= layer.reach) continue;
        const double t = (layer.reach - d) / layer.reach;
        Brighten(pixel, planes, layer.squared ? t * t : t, layer.colour, g.intensity);
      }
      const double u = std::abs(d - kRingRadius) / (kRingRadius * 0.07);
      if (u < 1) Brighten(pixel, planes, 1 - u, kRingColour, g.intensity);
    }
  }
  if (table == nullptr) return;
  for (const FlareElement& e : table->elements) {
    const Rect16 area{std::max(e.bounds.top, in.top), std::max(e.bounds.left, in.left),
                      std::min(e.bounds.bottom, in.bottom), std::min(e.bounds.right, in.right)};
    if (area.top >= area.bottom || area.left >= area.right) continue;
    if (visited != nullptr) *visited += int64_t(area.bottom - area.top) * (area.right - area.left);
    for (int32_t row = area.top; row < area.bottom; ++row) {
      for (int32_t column = area.left; column < area.right; ++column) {
        const auto ex = int32_t(std::trunc(e.x - column)), ey = int32_t(std::trunc(e.y - row));
        const double weight = ElementWeight(e, std::sqrt(double(ex * ex + ey * ey)));
        if (weight > 0) Brighten(pixelAt(row, column), planes, weight, e.colour, g.intensity);
      }
    }
  }
}

}  // namespace lm::pixelfx
