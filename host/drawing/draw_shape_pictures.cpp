// Pictures of drawn shapes, the picture an arrowhead carries: PictureShape
// records as a capture hands them over. The host frames, flips, maps and
// draws them in place, each one a whole memory block of its own, so that no
// operation reads or writes past the picture it was given.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/paint_records.h"
#include "host/picture_format.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

// The shapes of a host block that holds nothing but shape records.
std::optional<std::vector<PictureShapeData>> ShapesOf(const void* picture, std::span<const std::byte>* bytes) {
  const std::span<const std::byte> known = KnownPictureBytes(picture);
  if (known.empty()) return std::nullopt;
  if (bytes != nullptr) *bytes = known;
  return ReadPictureShapes(known.data(), known.size());
}

std::optional<FixedRect> BoundsOf(const std::vector<PictureShapeData>& shapes) {
  std::optional<FixedRect> bounds;
  for (const PictureShapeData& shape : shapes) {
    for (const FixedPoint& p : shape.points) {
      if (!bounds) bounds = FixedRect{p.v, p.h, p.v, p.h};
      bounds = FixedRect{std::min(bounds->top, p.v), std::min(bounds->left, p.h), std::max(bounds->bottom, p.v),
                         std::max(bounds->right, p.h)};
    }
  }
  return bounds;
}

// Maps every point of the picture in place; -1 when it is no picture of shapes.
template <typename Map>
int32_t MapPicture(void* picture, Map map) {
  std::span<const std::byte> bytes;
  std::optional<std::vector<PictureShapeData>> shapes = ShapesOf(picture, &bytes);
  if (!shapes) return kResultRefused;
  const std::optional<FixedRect> bounds = BoundsOf(*shapes);
  if (!bounds) return kResultOk;
  for (PictureShapeData& shape : *shapes) {
    for (FixedPoint& p : shape.points) p = map(p, *bounds);
  }
  WritePictureShapes(*shapes, picture);
  return kResultOk;
}

// Flips keep the frame: each point is mirrored about the frame's middle.
int32_t FlipPictureHorizontal(void* picture) {
  return MapPicture(picture, [](FixedPoint p, const FixedRect& f) { return FixedPoint{p.v, f.left + f.right - p.h}; });
}

int32_t FlipPictureVertical(void* picture) {
  return MapPicture(picture, [](FixedPoint p, const FixedRect& f) { return FixedPoint{f.top + f.bottom - p.v, p.h}; });
}

int32_t TransformPicture(void* picture, const Matrix* matrix) {
  if (matrix == nullptr) return kResultRefused;
  const double* m = matrix->m;
  return MapPicture(picture, [m](FixedPoint p, const FixedRect&) {
    const double x = FixedToDouble(p.h), y = FixedToDouble(p.v);
    return FixedPoint{DoubleToFixed(x * m[1] + y * m[4] + m[7]), DoubleToFixed(x * m[0] + y * m[3] + m[6])};
  });
}

// Each shape goes to the live port with the paint it was recorded with.
int32_t DrawPictureThroughPort(const void* picture, int32_t /*flags*/) {
  const std::optional<std::vector<PictureShapeData>> shapes = ShapesOf(picture, nullptr);
  if (!shapes) return kResultRefused;
  DrawPortProcs& port = CurrentDrawing().port();
  for (const PictureShapeData& shape : *shapes) {
    const std::vector<DoublePoint> points = ToDoubles(shape.points);
    const int32_t count = int32_t(points.size());
    const int32_t paint = shape.flags & (kPathStroke | kPathFill);
    if (shape.flags & kPictureCurves) {
      port.DrawBezierPaths(paint, points.data(), &count, 1);
    } else {
      port.DrawPolygonPaths(paint, points.data(), &count, 1);
    }
  }
  return kResultOk;
}

// The objects' drawing, recorded: one picture of all their path shapes in
// document points. The flags are the host's; nothing is painted meanwhile.
int32_t MakePictureOfObjects(MemBlock* picture, int32_t count, const ObjectRef* objects, int32_t, int32_t, int32_t,
                             int32_t) {
  if (picture == nullptr) return kResultRefused;
  *picture = nullptr;
  if (objects == nullptr || count <= 0) return kResultRefused;
  HostProcs& procs = CurrentHost().procs();
  DrawingCapture capture = procs.NewDrawingCapture(0, 3);
  if (capture == nullptr || procs.BeginDrawingCapture(capture, 1) != kResultOk) return kResultRefused;
  for (int32_t i = 0; i < count; ++i) {
    if (CurrentHost().documents().FindObject(objects[i]) != nullptr) CurrentDrawing().DrawObject(objects[i]);
  }
  procs.EndDrawingCapture(1);
  *picture = procs.GetCapturedDrawing(capture);
  return *picture != nullptr ? kResultOk : kResultRefused;
}

}  // namespace

std::optional<FixedRect> ShapePictureFrame(const void* picture) {
  const std::optional<std::vector<PictureShapeData>> shapes = ShapesOf(picture, nullptr);
  return shapes ? BoundsOf(*shapes) : std::nullopt;
}

void InstallShapePictureProcs(HostProcs& procs) {
  procs.FlipPictureHorizontal = &FlipPictureHorizontal;
  procs.FlipPictureVertical = &FlipPictureVertical;
  procs.TransformPicture = &TransformPicture;
  procs.DrawPictureThroughPort = &DrawPictureThroughPort;
  procs.MakePictureOfObjects = &MakePictureOfObjects;
}

}  // namespace lm::host
