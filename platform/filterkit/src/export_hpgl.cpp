// The HPGL filter's output: HP-GL/2 text from the scene. Plotter units are
// 1/1016 inch with y upwards; pens take the scene's colours as a palette;
// filled shapes go through polygon mode, strokes as pen-down polylines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "export_scene.h"

namespace filterkit::detail {
namespace {

constexpr double kUnitsPerPoint = 1016.0 / 72.0;
constexpr int kCurveSteps = 16;
// A raster fill's cells are the plotter's dots; a pattern is laid out at
// this resolution, at most kMaxRasterSide dots a side (the format's limit).
constexpr double kRasterDotsPerPoint = 300.0 / 72.0;
constexpr int kMaxRasterSide = 255;
// Pattern colours are taken to six levels a primary, so that a tile of
// many colours needs at most 216 pens.
constexpr int kRasterLevels = 6;

class Plot {
 public:
  explicit Plot(const Scene& scene) : scene_(scene) {}

  int Pen(const Rgb& colour) {
    for (size_t i = 0; i < pens_.size(); ++i)
      if (pens_[i] == colour) return int(i) + 1;
    pens_.push_back(colour);
    return int(pens_.size());
  }
  const std::vector<Rgb>& pens() const { return pens_; }

  std::string Point(double x, double y) const {
    char text[48];
    std::snprintf(text, sizeof text, "%ld,%ld", std::lround(x * kUnitsPerPoint),
                  std::lround((scene_.height - y) * kUnitsPerPoint));
    return text;
  }

  // The path as contours of points, curves cut into short lines.
  std::vector<std::vector<std::pair<double, double>>> Contours(const std::vector<PathOp>& ops) const {
    std::vector<std::vector<std::pair<double, double>>> contours;
    double cx = 0, cy = 0, sx = 0, sy = 0;
    for (const PathOp& op : ops) {
      switch (op.kind) {
        case PathOp::kMove:
          contours.emplace_back();
          contours.back().emplace_back(op.x[0], op.y[0]);
          cx = sx = op.x[0];
          cy = sy = op.y[0];
          break;
        case PathOp::kLine:
          if (contours.empty()) contours.emplace_back(1, std::pair{cx, cy});
          contours.back().emplace_back(op.x[0], op.y[0]);
          cx = op.x[0];
          cy = op.y[0];
          break;
        case PathOp::kCurve:
          if (contours.empty()) contours.emplace_back(1, std::pair{cx, cy});
          for (int i = 1; i <= kCurveSteps; ++i) {
            const double t = double(i) / kCurveSteps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            contours.back().emplace_back(a * cx + b * op.x[0] + c * op.x[1] + d * op.x[2],
                                         a * cy + b * op.y[0] + c * op.y[1] + d * op.y[2]);
          }
          cx = op.x[2];
          cy = op.y[2];
          break;
        case PathOp::kClose:
          if (!contours.empty()) contours.back().emplace_back(sx, sy);
          cx = sx;
          cy = sy;
          break;
      }
    }
    return contours;
  }

 private:
  const Scene& scene_;
  std::vector<Rgb> pens_;
};

std::string PenDown(const Plot& plot, const std::vector<std::pair<double, double>>& contour) {
  std::string text = "PU" + plot.Point(contour[0].first, contour[0].second) + ";PD";
  for (size_t i = 1; i < contour.size(); ++i)
    text += (i > 1 ? "," : "") + plot.Point(contour[i].first, contour[i].second);
  if (contour.size() == 1) text += plot.Point(contour[0].first, contour[0].second);
  return text + ";";
}

uint8_t Level(uint8_t value) {
  const int step = (value * (kRasterLevels - 1) + 127) / 255;
  return uint8_t(step * 255 / (kRasterLevels - 1));
}

// A user-defined raster fill of one pattern: its index and the size in dots
// it was last defined at.
struct RasterSlot {
  int index = 0;
  int width = 0, height = 0;
};
// The item's raster fill: its definition (the cells as pens, one pattern
// width laid out in dots) when the slot does not hold it at that size yet,
// and its use (anchored at the pattern's origin). Nothing for a pattern
// that cannot be laid out.
struct Raster {
  std::string definition, use;
};
Raster RasterFill(Plot& plot, const SceneItem& item, RasterSlot& slot) {
  const ScenePattern& cells = *item.pattern;
  if (cells.columns <= 0 || cells.rows <= 0 || cells.cells.size() < size_t(cells.columns) * size_t(cells.rows) * 3 ||
      !(item.patternWidth > 0) || !(item.patternHeight > 0))
    return {};
  const int width = std::clamp(int(std::lround(item.patternWidth * kRasterDotsPerPoint)), 1, kMaxRasterSide);
  const int height = std::clamp(int(std::lround(item.patternHeight * kRasterDotsPerPoint)), 1, kMaxRasterSide);
  const std::string index = std::to_string(slot.index);
  // The pattern's top left is its first cell; the plot's y runs upwards.
  Raster raster{"", "AC" + plot.Point(item.patternX, item.patternY) + ";FT11," + index + ";"};
  if (width == slot.width && height == slot.height) return raster;
  slot.width = width;
  slot.height = height;
  std::string text = "RF" + index + "," + std::to_string(width) + "," + std::to_string(height);
  for (int y = 0; y < height; ++y) {
    const size_t row = size_t(int64_t(y) * cells.rows / height);
    for (int x = 0; x < width; ++x) {
      const uint8_t* c = &cells.cells[(row * size_t(cells.columns) + size_t(int64_t(x) * cells.columns / width)) * 3];
      text += ',';
      text += std::to_string(plot.Pen(Rgb{Level(c[0]), Level(c[1]), Level(c[2])}));
    }
  }
  raster.definition = text + ";";
  return raster;
}

std::string LineType(int16_t type) {
  switch (type) {
    case 2: return "LT2,4;";
    case 3: return "LT1,2;";
    case 4: return "LT4,4;";
    case 5: return "LT6,4;";
    case 9: return "LT2,4;";
    default: return "LT;";
  }
}

std::string Width(double points) {
  char text[32];
  std::snprintf(text, sizeof text, "PW%.3f;", std::max(points, 0.1) * 25.4 / 72.0);
  return text;
}

// Labels end at the terminator; characters of the control range go as blanks.
std::string Label(const std::string& text) {
  std::string out;
  for (const char c : text) out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
  return out;
}

}  // namespace

bool WriteHpgl(const Scene& scene, std::string& out) {
  Plot plot(scene);
  std::string body;
  // Raster fills by pattern, each defined once for the items sharing it;
  // the fill in force ("" solid) changes only where an item needs another.
  std::map<const ScenePattern*, RasterSlot> rasters;
  std::string fillInForce;
  for (const SceneItem& item : scene.items) {
    if (item.kind == SceneItem::kPath) {
      const auto contours = plot.Contours(item.ops);
      if (contours.empty()) continue;
      if (item.fill) {
        Raster raster;
        if (item.pattern != nullptr) {
          auto [slot, added] = rasters.try_emplace(item.pattern.get());
          if (added) slot->second.index = int(rasters.size());
          raster = RasterFill(plot, item, slot->second);
          if (!raster.definition.empty()) {
            body += raster.definition;
            fillInForce.clear();  // a new definition is used anew
          }
        }
        if (raster.use != fillInForce) {
          body += raster.use.empty() ? "FT1;" : raster.use;
          fillInForce = raster.use;
        }
        body += "SP" + std::to_string(plot.Pen(item.fillColour)) + ";";
        body += "PU" + plot.Point(contours[0][0].first, contours[0][0].second) + ";PM0;";
        for (size_t c = 0; c < contours.size(); ++c) {
          if (c > 0) body += "PM1;";
          body += PenDown(plot, contours[c]);
        }
        body += "PU;PM2;FP;";
      }
      if (item.stroke) {
        body += "SP" + std::to_string(plot.Pen(item.strokeColour)) + ";" + Width(item.width) + LineType(item.lineType);
        for (const auto& contour : contours) body += PenDown(plot, contour);
        body += "PU;\n";
      }
    } else if (item.kind == SceneItem::kText) {
      // The label's cap height is the character height; a character cell is
      // about 0.6 of it wide.
      const double height = item.height * 2.54 / 72.0;
      char size[64];
      std::snprintf(size, sizeof size, "SI%.3f,%.3f;DI%.4f,%.4f;", height * 0.6, height, std::cos(item.angle),
                    -std::sin(item.angle));
      body += "SP" + std::to_string(plot.Pen(item.fillColour)) + ";" + size;
      body += "PU" + plot.Point(item.x, item.y) + ";LB" + Label(item.text) + "\x03;PU;\n";
    }
    // Clips and images: HP-GL/2 plots neither.
  }
  char head[128];
  const long width = std::lround(scene.width * kUnitsPerPoint), height = std::lround(scene.height * kUnitsPerPoint);
  // The plot's size is the page's, its first corner the page's lower left.
  std::snprintf(head, sizeof head, "IN;PS%ld,%ld;WU0;FT1;", height, width);
  out = head;
  out += "NP" + std::to_string(std::max<size_t>(plot.pens().size(), 1)) + ";";
  for (size_t i = 0; i < plot.pens().size(); ++i) {
    const Rgb& c = plot.pens()[i];
    out += "PC" + std::to_string(i + 1) + "," + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
           std::to_string(c.b) + ";";
  }
  out += "\n" + body + "SP0;PG;\n";
  return true;
}

}  // namespace filterkit::detail
