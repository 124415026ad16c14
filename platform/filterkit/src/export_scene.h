// What a drawing of the export side looks like once its calls are played:
// the attributes in force and the shapes, texts and images they paint, in
// document points (y downwards, the page's top left at 0, 0). The writers
// of real formats (HP-GL/2, the PDF-compatible Illustrator file) draw from it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "filterkit/export_table.h"
#include "rgb.h"

namespace filterkit::detail {

struct PathOp {
  enum Kind : uint8_t { kMove, kLine, kCurve, kClose } kind;
  double x[3];
  double y[3];
};

struct ScenePattern {
  int32_t columns = 0, rows = 0;
  std::vector<uint8_t> cells;  // packed RGB rows, top row first
};

struct SceneItem {
  enum Kind : uint8_t { kPath, kText, kImage, kClipBegin, kClipEnd } kind = kPath;
  std::vector<PathOp> ops;  // paths and clips
  bool fill = false;
  bool stroke = false;
  Rgb fillColour, strokeColour;
  double width = 0;  // points; 0 is the thinnest line
  int16_t lineType = 1;
  // Text: at (x, y) on its baseline, turned by `angle` (radians, clockwise
  // on the page).
  std::string text, font;
  double x = 0, y = 0, height = 0, angle = 0;
  // Image: the first cell at P, the first row towards R, the last cell at Q;
  // `cells` packed RGB rows.
  double px = 0, py = 0, qx = 0, qy = 0, rx = 0, ry = 0;
  int32_t columns = 0, rows = 0;
  std::vector<uint8_t> cells;
  // A closed path filled with a pattern, repeated every patternWidth x
  // patternHeight points from (patternX, patternY); shared by the items of
  // one definition.
  std::shared_ptr<const ScenePattern> pattern;
  double patternWidth = 0, patternHeight = 0, patternX = 0, patternY = 0;
};

struct Scene {
  double width = 612, height = 792;
  std::array<Rgb, 256> table{};
  std::vector<SceneItem> items;
  std::string title, author, creator;
  int32_t preview = 0;  // the Illustrator header's preview item

  struct Pen {
    int16_t type = 1;
    double width = 1;
    Rgb colour;
  } line, edge;
  bool edgeVisible = true;
  int32_t interior = 4;
  Rgb fillColour;
  // Pattern interiors (interior style 2): the defined patterns, the one in
  // force, its size and the fill reference point, in points.
  std::map<int16_t, std::shared_ptr<const ScenePattern>> patterns;
  int16_t patternIndex = 0;
  double patternWidth = 0, patternHeight = 0, referenceX = 0, referenceY = 0;
  Rgb textColour;
  std::string font;
  double textHeight = 12;
  double textAngle = 0;

  int figureDepth = 0;
  std::vector<PathOp> figure;
  int regionDepth = 0;
  std::vector<PathOp> region;
  int clipsOpen = 0;
  SceneItem cellArray;
  bool cellArrayOpen = false;
};

// The colour a value names in the selection mode.
Rgb ResolveColour(const Scene& scene, int16_t mode, const KitColour& colour);

// The primitives; points in kit cells.
void ScenePolyline(Scene& scene, const KitPoint* points, int count, bool closed);
void SceneBezier(Scene& scene, const KitPoint* points, int count);
void SceneRectangle(Scene& scene, const KitPoint* corners, double radiusX, double radiusY);
void SceneEllipse(Scene& scene, double cx, double cy, double ax, double ay, double bx, double by);
void SceneText(Scene& scene, const KitPoint& at, const char* text);
void SceneBeginFigure(Scene& scene);
void SceneEndFigure(Scene& scene);
void SceneBeginRegion(Scene& scene);
void SceneEndRegion(Scene& scene);
void SceneRegionIndicator(Scene& scene, int16_t value);
void SceneEndPicture(Scene& scene);

// The two real writers: the file's bytes, or false when it cannot be made.
bool WriteHpgl(const Scene& scene, std::string& out);
bool WriteIllustrator(const Scene& scene, std::string& out);

}  // namespace filterkit::detail
