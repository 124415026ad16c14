// The edit box of an object in 3D edit mode: a wireframe unit cube seen
// through the object's own view, so each of its points lands where the
// object's box shows it. It knows its six faces with their centre handles,
// finds the handle under the pointer, draws the handles, the three axes and
// itself in the exclusive-or pen the caller set, and turns one pointer
// movement of a rotation or scaling drag into new model and orientation
// matrices.
#pragma once

#include <cstdint>
#include <functional>

#include "object_db.h"
#include "sdk/procs/pointer_types.h"

namespace lm::extrude {

inline constexpr int32_t kNoFace = -2;
inline constexpr int32_t kNoHandle = -1;
// Every face's handle is its centre, the fifth point a face hands out.
inline constexpr int32_t kFaceHandle = 4;
inline constexpr int16_t kDragScale = 1;
inline constexpr int16_t kDragRotate = 4;

// One pointer movement of a drag.
struct DragStep {
  int32_t axis = 0;
  bool active = false;
  int16_t mode = 0;
  double dx = 0, dy = 0;       // movement since the last step, pixels
  double ballRadius = 0;       // radius of the rotation sphere
  double pointerDistance = 0;  // from the projected box centre, pixels
  double turnAngle = 0;        // degrees about the view axis
  Matrix4 model;               // out
  Matrix4 orientation;         // out
  double sizeX = 0, sizeY = 0, sizeZ = 0;
  double circleRadius = 0;  // of the rotation circle shown
};

// The four corners of a face and then its centre, projected.
using FacePointsVisit = std::function<void(int32_t face, const FixedPoint* points, int32_t count)>;

class EditObjectDB : public ExtrudedObjectDB {
 public:
  EditObjectDB() = default;

  // The box's edges, each edge two visible faces share drawn once, so the
  // exclusive-or pen shows it; false (nothing drawn) for a database that is
  // not a parallel extrusion or when memory runs out.
  bool RenderTheObject() override;

  // 0 without a call for the no-face number, a number outside 1 to 6 or
  // when memory runs out.
  bool GetBoxFace(int32_t face, const FacePointsVisit& visit) const;
  // face -2 and handle -1, or the first face (1 to 6) whose centre lies
  // within 3 pixels (right and bottom edges outside) with handle 4.
  void HitBoxFace(WindowPoint pointer, int32_t* face, int32_t* handle) const;
  void DrawFaceHandles() const;
  void DrawBoxAxes() const;

  int32_t GetActiveAxis() const { return activeAxis_; }
  void SetActiveAxis(int32_t axis) { activeAxis_ = axis; }
  void SetActiveAxisFromFace(int16_t face);

  void ProjectBoxCentre(FixedPoint* out) const;
  bool GetFaceCentre(int32_t face, FixedPoint* out) const;

  void ApplyDragStep(DragStep* step);

 private:
  int32_t activeAxis_ = 2;
};

// Whether both edges join the same two points, either way round.
bool SameEdge(const FixedPoint edge1[2], const FixedPoint edge2[2]);

}  // namespace lm::extrude
