// The 3D database of one part: the vertices and polygon tables of the three
// kinds, the model with its per-surface vertex copies, normals and the
// visibility test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine_fixture.h"
#include "extrusion_record.h"
#include "object_db.h"

namespace {

using namespace lm::extrude;

std::vector<Vector3> Ring(int n) {
  std::vector<Vector3> points;
  for (int i = 0; i < n; ++i) points.push_back({double(i % 3) - 1, double(i) / n, 0});
  return points;
}

// The corners of a polygon entry as vertex numbers, and its edge flags.
std::vector<int32_t> Corners(const PolygonEntry& e) {
  std::vector<int32_t> out;
  for (const auto& c : e.corners) out.push_back(c.vertex);
  return out;
}
std::vector<int32_t> Flagged(const PolygonEntry& e) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < e.corners.size(); ++i) {
    if (e.corners[i].edge) out.push_back(int32_t(i) + 1);
  }
  return out;
}

template <typename DB>
std::unique_ptr<DB> Tabled(const ObjectDBSpec& spec) {
  auto db = std::make_unique<DB>();
  db->kindFlags = spec.kindFlags;
  db->surfaceCount = spec.surfaceCount;
  db->hasContours = spec.hasContours;
  db->contours = spec.contourCounts;
  EXPECT_TRUE(db->SetupObjVertices(spec));
  EXPECT_TRUE(db->SetupPolySurfaceInfo());
  return db;
}

ObjectDBSpec ExtrusionSpec(int n, std::vector<int32_t> contours = {}) {
  ObjectDBSpec spec;
  spec.kindFlags = kPartExtruded;
  spec.surfaceCount = 3;
  spec.points = Ring(n);
  spec.hasContours = !contours.empty();
  spec.contourCounts = std::move(contours);
  return spec;
}

ObjectDBSpec RevolutionSpec(int n, int steps, bool fullTurn, double end) {
  ObjectDBSpec spec;
  spec.kindFlags = kPartRevolved;
  spec.surfaceCount = fullTurn ? 1 : 3;
  spec.points = Ring(n);
  spec.revolution = {1.0, 0.0, end, 1, steps, fullTurn};
  return spec;
}

TEST(ExtrusionGeometry, CappedPartOfFivePoints) {
  const auto owned = Tabled<ExtrudedObjectDB>(ExtrusionSpec(5));
  const ExtrudedObjectDB& db = *owned;
  ASSERT_EQ(db.vertices.size(), 10u);
  EXPECT_EQ(db.vertices[0].z, -1.0);
  EXPECT_EQ(db.vertices[5].z, 1.0);
  ASSERT_EQ(db.polygonTable.size(), 6u);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(Corners(db.polygonTable[size_t(k - 1)]), (std::vector<int32_t>{k, 5 + k, 6 + k, k + 1}));
    EXPECT_FALSE(db.polygonTable[size_t(k - 1)].hidden);
  }
  EXPECT_EQ(Corners(db.polygonTable[4]), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Corners(db.polygonTable[5]), (std::vector<int32_t>{10, 9, 8, 7, 6}));
  EXPECT_EQ(db.surfacePolygonCounts, (std::vector<int32_t>{4, 1, 1}));

  const auto built = CreateObjectDB(ExtrusionSpec(5), false);
  ASSERT_NE(built, nullptr);
  // Each cap gets its own copy of its five vertices.
  EXPECT_EQ(built->data->vertices.size(), 20u);
  EXPECT_EQ(built->CountPolygons(), 6);
}

TEST(ExtrusionGeometry, TwoContoursHideTheJoinAndFlagTheirEnds) {
  const auto owned = Tabled<ExtrudedObjectDB>(ExtrusionSpec(9, {5, 4}));
  const ExtrudedObjectDB& db = *owned;
  ASSERT_EQ(db.polygonTable.size(), 10u);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(db.polygonTable[size_t(k - 1)].hidden, k == 5) << k;
  const PolygonEntry& front = db.polygonTable[8];
  const PolygonEntry& back = db.polygonTable[9];
  EXPECT_EQ(Corners(back), (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(Flagged(front), (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(Flagged(back), (std::vector<int32_t>{5, 9}));
}

TEST(RevolutionGeometry, FullAndPartialTurns) {
  const auto fullDb = Tabled<SurfaceRevObjectDB>(RevolutionSpec(3, 4, true, 0));
  const SurfaceRevObjectDB& full = *fullDb;
  EXPECT_EQ(full.vertices.size(), 12u);
  ASSERT_EQ(full.polygonTable.size(), 8u);
  // The last strip closes the turn: ring 3 to ring 0.
  EXPECT_EQ(Corners(full.polygonTable[6]), (std::vector<int32_t>{10, 1, 2, 11}));
  EXPECT_EQ(Corners(full.polygonTable[7]), (std::vector<int32_t>{11, 2, 3, 12}));
  for (const Vector3& v : full.vertices) {
    EXPECT_GE(v.x, -1.0 - 1e-12);
    EXPECT_LE(v.z, 1.0 + 1e-12);
  }

  const auto partDb = Tabled<SurfaceRevObjectDB>(RevolutionSpec(3, 2, false, 90));
  const SurfaceRevObjectDB& part = *partDb;
  EXPECT_EQ(part.vertices.size(), 9u);
  ASSERT_EQ(part.polygonTable.size(), 8u);
  EXPECT_EQ(part.surfacePolygonCounts, (std::vector<int32_t>{6, 1, 1}));
  // Strip 1 is there twice.
  EXPECT_EQ(Corners(part.polygonTable[2]), (std::vector<int32_t>{4, 7, 8, 5}));
  EXPECT_EQ(Corners(part.polygonTable[4]), Corners(part.polygonTable[2]));
  EXPECT_EQ(Corners(part.polygonTable[5]), Corners(part.polygonTable[3]));
  EXPECT_EQ(Corners(part.polygonTable[6]), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Corners(part.polygonTable[7]), (std::vector<int32_t>{9, 8, 7}));
}

TEST(RevolutionGeometry, TheProfileMovesAwayFromTheAxisByTheRadius) {
  // Axis 1, r = 1, a profile 2 wide from x = -1: turned half way, its points
  // lie at x' = 1 + x, mirrored to -x' before the whole is fitted to the cube.
  ObjectDBSpec spec = RevolutionSpec(2, 1, false, 180);
  spec.points = {{-1, 0, 0}, {1, 1, 0}};
  SurfaceRevObjectDB db;
  ASSERT_TRUE(db.SetupObjVertices(spec));
  ASSERT_EQ(db.vertices.size(), 4u);
  // Ring 0 at 0 and 2 across x, ring 1 at 0 and -2: fitted, -1..1 becomes x.
  EXPECT_NEAR(db.vertices[0].x, 0.0, 1e-12);
  EXPECT_NEAR(db.vertices[1].x, 1.0, 1e-12);
  EXPECT_NEAR(db.vertices[3].x, -1.0, 1e-12);
}

TEST(ExtrusionGeometry, AMismatchedKindOrNoPointsBuildsNothing) {
  ObjectDBSpec spec = ExtrusionSpec(4);
  spec.kindFlags = 0;
  EXPECT_EQ(CreateObjectDB(spec, false), nullptr);
  spec = RevolutionSpec(3, 4, true, 0);
  spec.points.clear();
  EXPECT_EQ(CreateObjectDB(spec, false), nullptr);
  SurfaceRevObjectDB db;
  db.kindFlags = kPartExtruded;
  EXPECT_FALSE(db.SetupPolySurfaceInfo());
}

// A polyline database seen through an identity model from the eye at +z.
std::unique_ptr<ObjectDB> Polyline(std::vector<Vector3> points) {
  ObjectDBSpec spec;
  spec.kindFlags = kPartPolyline;
  spec.surfaceCount = 1;
  spec.points = std::move(points);
  spec.setup.recordPartCount = 1;
  MatrixIdentity(spec.setup.view.orientation);
  spec.setup.view.size = {1, 1, 1};
  spec.setup.view.BuildViewMatrix(4000, 270, 0, 2000);
  return CreateObjectDB(spec, true);
}

TEST(ObjectDatabase, NormalsSkipACoincidentCorner) {
  const auto db = Polyline({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}});
  ASSERT_NE(db, nullptr);
  // From vertices 1, 3 and 4: (0,0,0), (1,0,0), (1,1,0.5).
  const Vector3 n = db->data->surfaces[0].polygons[0].normal;
  const double length = std::sqrt(0.25 + 1.0);
  EXPECT_NEAR(n.x, 0.0, 1e-12);
  EXPECT_NEAR(n.y, -0.5 / length, 1e-12);
  EXPECT_NEAR(n.z, 1.0 / length, 1e-12);
}

TEST(ObjectDatabase, VisibilityFollowsTheSignAlone) {
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    bool visible;
  };
  const Case cases[] = {
      {"facing away", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false},
      {"reversed", {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, true},
      // In the plane x = 0, which holds the eye on the z axis.
      {"edge-on", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, false},
  };
  for (const Case& c : cases) {
    const auto db = Polyline(c.points);
    ASSERT_NE(db, nullptr) << c.name;
    EXPECT_EQ(db->data->surfaces[0].polygons[0].visible, c.visible) << c.name;
  }
}

TEST(ObjectDatabase, GreatestDepthOverEveryVertex) {
  const auto db = Polyline({{0, 0, -0.5}, {1, 0, 0.25}, {1, 1, 0.75}, {0, 1, 0}});
  ASSERT_NE(db, nullptr);
  EXPECT_DOUBLE_EQ(db->GetObjMaxZInWorldCoords(), 0.75);
}

}  // namespace
