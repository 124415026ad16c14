// The export driver as the SVG writer builds it: paths of one subpath that
// the framework's driver offers whole go to the shape recognition, which
// hands rectangles, circles, ellipses, lines, polygons and polylines to shape
// operations; the driver walks the rest into path data. Clip paths collected
// while clipping stay open for the writer's clip group.
#pragma once

#include <cstdint>

#include "exportkit/export_driver.h"
#include "svg_recognize.h"

namespace lm::vectorweb {

class SvgExFilter : public lm::exportkit::ExFilter {
 public:
  int32_t TakeSinglePath(int32_t mode, int32_t curved, int32_t flags, const lm::DoublePoint* points, int32_t count,
                         const lm::Matrix* matrix) override;
  int32_t PaintWalkedPath(int32_t mode, int32_t closeFlag) override;
  int32_t BeginClip(int32_t* state) override;

  // Nonzero when a shape operation took the path. `matrix` null: the points are final.
  virtual int32_t RecognizeShape(const Point* points, int32_t count, const lm::Matrix* matrix, int32_t curved,
                                 int32_t close, int32_t flags);
  // The shape operations answer nonzero when they wrote the shape.
  virtual int32_t ShapeRect(double /*x0*/, double /*y0*/, double /*x1*/, double /*y1*/, double /*angle*/,
                            int32_t /*flags*/) {
    return 0;
  }
  virtual int32_t ShapeCircle(const Point& /*centre*/, double /*r*/, int32_t /*flags*/) { return 0; }
  virtual int32_t ShapeEllipse(const Point& /*centre*/, double /*rx*/, double /*ry*/, double /*angle*/,
                               int32_t /*flags*/) {
    return 0;
  }
  virtual int32_t ShapeLine(const Point& /*a*/, const Point& /*b*/, int32_t /*flags*/) { return 0; }
  virtual int32_t ShapePolygon(const Point* /*points*/, int32_t /*count*/, int32_t /*flags*/) { return 0; }
  virtual int32_t ShapePolyline(const Point* /*points*/, int32_t /*count*/, int32_t /*flags*/) { return 0; }
  virtual int32_t SupportsShapes() { return 0; }

  int32_t PaintWithFlags(int32_t flags, int32_t close);
  int32_t PaintForMode(int32_t mode, int32_t close);
  int32_t ClipIfClipping();

 protected:
  // The number of the open clip group (the writer's running number).
  int32_t clipNumber_ = 0;
  // The close flag of the path being painted.
  int32_t pathClose_ = 0;
};

}  // namespace lm::vectorweb
