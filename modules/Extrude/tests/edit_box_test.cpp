// The edit box of 3D edit mode: its wireframe under the exclusive-or pen, the
// face handles under the pointer, the active axis and the drag steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "edit_box_db.h"
#include "engine_fixture.h"
#include "extrusion_record.h"
#include "host/draw_raster.h"
#include "host/draw_recording.h"
#include "host/drawing.h"
#include "object_db.h"

namespace {

using namespace lm::extrude;
using lm::host::RecordingPort;

// The box of a 100 x 80 x 30 object at (200, 150), turned by ax about x and
// ay about y, seen from the eye on the z axis.
std::unique_ptr<EditObjectDB> Box(double ax, double ay) {
  ObjectDBSpec spec;
  spec.kindFlags = kPartExtruded | kPartEditBox | kPartWireframe;
  spec.surfaceCount = 3;
  spec.points = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
  spec.setup.recordPartCount = 1;
  ViewTransforms& view = spec.setup.view;
  MatrixIdentity(view.orientation);
  PostRotate(view.orientation, ax, ay, 0);
  view.size = {100, 80, 30};
  view.referenceSize = view.currentSize = {100, 80};
  view.centre = {200, 150};
  view.BuildViewMatrix(4000, 270, 0, 2000);
  std::unique_ptr<ObjectDB> db = CreateObjectDB(spec, true);
  EXPECT_NE(dynamic_cast<EditObjectDB*>(db.get()), nullptr);
  return std::unique_ptr<EditObjectDB>(dynamic_cast<EditObjectDB*>(db.release()));
}

struct EdgeKey {
  lm::DoublePoint a, b;
  bool operator<(const EdgeKey& o) const {
    const auto t = [](const EdgeKey& e) { return std::tuple(e.a.h, e.a.v, e.b.h, e.b.v); };
    return t(*this) < t(o);
  }
};

class EditBox : public EngineFixture {
 protected:
  lm::WindowPoint Window(const lm::FixedPoint& p) {
    lm::WindowPoint w{};
    procs().DocToWindowPoint(&p, &w);
    return w;
  }
};

TEST_F(EditBox, AShownCornerDrawsEachOfItsNineEdgesOnce) {
  auto box = Box(30, 30);
  RecordingPort port(false);
  ASSERT_TRUE(box->RenderTheObject());
  std::set<EdgeKey> seen;
  const auto lines = port.Of("DrawPolygon");
  for (const auto& call : lines) {
    ASSERT_EQ(call.points.size(), 2u);
    EXPECT_EQ(call.flags, lm::kVerbFrame);
    EdgeKey key{call.points[0], call.points[1]};
    if (std::tuple(key.b.h, key.b.v) < std::tuple(key.a.h, key.a.v)) std::swap(key.a, key.b);
    EXPECT_TRUE(seen.insert(key).second) << "an edge drawn twice";
  }
  // Three faces turned to the eye share three of their twelve edges.
  EXPECT_EQ(lines.size(), 9u);
}

TEST_F(EditBox, TheBoxDrawnTwiceInTheExclusiveOrPenLeavesThePixelsAsTheyWere) {
  auto box = Box(25, -35);
  lm::host::RasterTarget raster(lm::FixedRect{0, 0, 300 << 16, 400 << 16}, 72);
  raster.SetAntialias(false);
  host.drawing().SetRaster(&raster);
  lm::DrawPortProcs& port = *host.globals().hostContext->drawPort;
  // Something under the box, so inverting has colours to work on.
  const lm::FixedRect under{100 << 16, 150 << 16, 200 << 16, 250 << 16};
  port.DrawRect(lm::kVerbFill, &under);
  const auto before = raster.RgbPlane();
  port.SetPenSize(1 << 16, 1 << 16);
  port.SetPenMode(lm::kPenXor);
  ASSERT_TRUE(box->RenderTheObject());
  const auto shown = raster.RgbPlane();
  ASSERT_TRUE(box->RenderTheObject());
  port.SetPenMode(lm::kPenCopy);
  host.drawing().SetRaster(nullptr);
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] == shown[i] ? 0 : 1;
  EXPECT_GT(changed, 100u);
  EXPECT_EQ(raster.RgbPlane(), before);
}

TEST_F(EditBox, FacesAndTheirHandlesUnderThePointer) {
  // Seen head on, the front and back centres fall on one point: the lower
  // face number wins.
  auto front = Box(0, 0);
  lm::FixedPoint c1{}, c2{};
  ASSERT_TRUE(front->GetFaceCentre(1, &c1));
  ASSERT_TRUE(front->GetFaceCentre(2, &c2));
  ASSERT_EQ(Window(c1), Window(c2));
  int32_t face = 0, handle = 0;
  front->HitBoxFace(Window(c1), &face, &handle);
  EXPECT_EQ(face, 1);
  EXPECT_EQ(handle, kFaceHandle);

  // The handle square reaches 3 pixels left and up, but not 3 right or down.
  auto box = Box(20, 30);
  lm::FixedPoint c4{};
  ASSERT_TRUE(box->GetFaceCentre(4, &c4));
  const lm::WindowPoint w = Window(c4);
  struct Case {
    int dh, dv;
    int32_t face;
  };
  for (const Case& c : {Case{0, 0, 4}, Case{-3, 0, 4}, Case{0, -3, 4}, Case{-3, -3, 4}, Case{3, 0, kNoFace},
                        Case{0, 3, kNoFace}, Case{-4, 0, kNoFace}}) {
    box->HitBoxFace({int16_t(w.v + c.dv), int16_t(w.h + c.dh)}, &face, &handle);
    EXPECT_EQ(face, c.face) << c.dh << ", " << c.dv;
    EXPECT_EQ(handle, c.face == kNoFace ? kNoHandle : kFaceHandle) << c.dh << ", " << c.dv;
  }
  // Face -2 and faces out of range hand out nothing.
  int calls = 0;
  for (int32_t f : {kNoFace, 0, 7}) EXPECT_FALSE(box->GetBoxFace(f, [&](int32_t, auto, int32_t) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

TEST_F(EditBox, TheActiveAxisFollowsTheFaceAndIsShownHighlighted) {
  auto box = Box(20, 30);
  EXPECT_EQ(box->GetActiveAxis(), 2);
  const int16_t faces[] = {1, 2, 3, 4, 5, 6, 7, -2};
  const int32_t axes[] = {2, 2, 0, 0, 1, 1, 1, 1};
  for (size_t i = 0; i < 8; ++i) {
    box->SetActiveAxisFromFace(faces[i]);
    EXPECT_EQ(box->GetActiveAxis(), axes[i]) << "face " << faces[i];
  }
  auto& docs = host.documents();
  docs.invalidatedHandles().clear();
  docs.highlightedHandles().clear();
  box->DrawFaceHandles();
  lm::FixedPoint c5{}, c6{};
  box->GetFaceCentre(5, &c5);
  box->GetFaceCentre(6, &c6);
  EXPECT_EQ(docs.highlightedHandles(), (std::vector<lm::FixedPoint>{c5, c6}));
  EXPECT_EQ(docs.invalidatedHandles().size(), 4u);
}

TEST_F(EditBox, TheAxesRunFromTheCentreToThreeFacesInTheirColours) {
  auto box = Box(20, 30);
  RecordingPort port(false);
  box->DrawBoxAxes();
  const auto lines = port.Of("DrawPolygon");
  ASSERT_EQ(lines.size(), 3u);
  lm::FixedPoint centre{};
  box->ProjectBoxCentre(&centre);
  int k = 0;
  for (int32_t f : {2, 4, 5}) {
    lm::FixedPoint end{};
    box->GetFaceCentre(f, &end);
    EXPECT_DOUBLE_EQ(lines[size_t(k)].points[0].h, lm::FixedToDouble(centre.h));
    EXPECT_DOUBLE_EQ(lines[size_t(k)].points[1].v, lm::FixedToDouble(end.v));
    ++k;
  }
  EXPECT_EQ(port.Of("SetPortPen").size(), 3u);
}

double Column(const Matrix4& m, int c, int r) { return m.m[r][c]; }

TEST_F(EditBox, DragStepsTurnAboutTheViewAxisOutsideTheCircleAndTowardTheMovementInside) {
  auto box = Box(20, 30);
  const Matrix4 start = box->view.orientation;
  DragStep step;
  step.active = true;
  step.mode = kDragRotate;
  step.sizeX = 100, step.sizeY = 80, step.sizeZ = 30;
  step.circleRadius = 64;
  step.ballRadius = 64;

  // Outside: only the turn about z; what z was stays.
  step.pointerDistance = 90;
  step.dx = 5, step.dy = 7, step.turnAngle = 30;
  box->ApplyDragStep(&step);
  double along = 0;
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(Column(step.orientation, 2, r), Column(start, 2, r), 1e-12);
    along += Column(step.orientation, 0, r) * Column(start, 0, r);
  }
  // The x axis turned by 30 degrees within the view's plane.
  EXPECT_NEAR(along, std::cos(30 * kPi / 180), 1e-12);

  // Inside, from upright: +z turns toward (dx, dy, r), and a horizontal
  // movement leaves the vertical axis where it was.
  MatrixIdentity(box->view.orientation);
  step.pointerDistance = 10;
  step.dx = 64, step.dy = 0;
  box->ApplyDragStep(&step);
  Vector3 z;
  TransformPoint3D({0, 0, 1}, step.orientation, z);
  EXPECT_NEAR(z.x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(z.y, 0, 1e-12);
  EXPECT_NEAR(z.z, std::sqrt(0.5), 1e-12);
  Vector3 y;
  TransformPoint3D({0, 1, 0}, step.orientation, y);
  EXPECT_NEAR(y.x, 0, 1e-12);
  EXPECT_NEAR(y.y, 1, 1e-12);
  // The model matrix is the size times the orientation.
  EXPECT_NEAR(step.model.m[2][0], 30 * z.x, 1e-9);
  EXPECT_NEAR(step.model.m[1][1], 80, 1e-9);

  // No movement turns nothing; an inactive step does nothing at all.
  const Matrix4 kept = step.orientation;
  step.dx = step.dy = 0;
  box->ApplyDragStep(&step);
  EXPECT_EQ(std::memcmp(&step.orientation, &kept, sizeof kept), 0);
  DragStep idle = step;
  idle.active = false;
  idle.dx = 40;
  box->ApplyDragStep(&idle);
  EXPECT_EQ(std::memcmp(&box->view.orientation, &kept, sizeof kept), 0);
}

TEST_F(EditBox, AScalingStepKeepsTheOrientationAndScalesTheModel) {
  auto box = Box(20, 30);
  const Matrix4 start = box->view.orientation;
  DragStep step;
  step.active = true;
  step.mode = kDragScale;
  step.sizeX = 150, step.sizeY = 80, step.sizeZ = 30;
  box->ApplyDragStep(&step);
  EXPECT_EQ(std::memcmp(&step.orientation, &start, sizeof start), 0);
  Vector3 x;
  TransformPoint3D({1, 0, 0}, step.model, x);
  EXPECT_NEAR(std::sqrt(Dot3(x, x)), 150, 1e-9);
  Vector3 expected;
  TransformPoint3D({150, 0, 0}, start, expected);
  EXPECT_NEAR(x.x, expected.x, 1e-9);
  EXPECT_NEAR(x.z, expected.z, 1e-9);
}

TEST(EditBoxEdges, SameEdgeEitherWayRound) {
  const lm::FixedPoint a{1, 2}, b{3, 4}, c{5, 6};
  const lm::FixedPoint ab[2] = {a, b}, ba[2] = {b, a}, ac[2] = {a, c};
  EXPECT_TRUE(SameEdge(ab, ab));
  EXPECT_TRUE(SameEdge(ab, ba));
  EXPECT_FALSE(SameEdge(ab, ac));
}

}  // namespace
