// Painting databases and records into a recording port: the far-to-near
// order, caps and hidden facets, contours, wireframe and framed facets,
// interruption, and the part order and failures of a whole record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_fixture.h"
#include "extrusion_record.h"
#include "host/draw_recording.h"
#include "model_cache.h"
#include "module_state.h"
#include "object_db.h"
#include "record_builders.h"
#include "render_record.h"
#include "sdk/services/document_service.h"

namespace {

using namespace lm::extrude;
using lm::host::DrawCall;
using lm::host::RecordingPort;

constexpr lm::Fixed RenderF(double v) { return lm::Fixed(v * 65536.0); }

// A view of the unit cube scaled to 100 x 80 x 30 from the eye on the z
// axis, turned by `ax` degrees about x.
ViewTransforms ViewOf(double ax) {
  ViewTransforms view = ViewTransforms::Initial();
  MatrixIdentity(view.orientation);
  PostRotate(view.orientation, ax, 0, 0);
  view.size = {100, 80, 30};
  view.referenceSize = view.currentSize = {100, 80};
  view.centre = {200, 150};
  view.BuildViewMatrix(4000, 270, 0, 2000);
  return view;
}

ObjectDBSpec Spec(uint32_t kind, int32_t surfaces, std::vector<Vector3> points, std::vector<int32_t> contours = {},
                  double ax = 0) {
  ObjectDBSpec spec;
  spec.kindFlags = kind;
  spec.surfaceCount = surfaces;
  spec.points = std::move(points);
  spec.hasContours = !contours.empty();
  spec.contourCounts = std::move(contours);
  spec.setup.recordPartCount = 1;
  spec.setup.view = ViewOf(ax);
  return spec;
}

const std::vector<Vector3> kSquare{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};

std::vector<lm::DoublePoint> PointsOf(const ObjectDB& db, const Polygon3D& polygon, bool close) {
  std::vector<lm::DoublePoint> out;
  for (const VertexRef& ref : polygon.refs) {
    const lm::FixedPoint p = db.DocumentPoint(db.data->vertices[size_t(ref.vertex)]);
    out.push_back({lm::FixedToDouble(p.h), lm::FixedToDouble(p.v)});
  }
  if (close) out.push_back(out.front());
  return out;
}

// The polygon calls the painting made, in order.
std::vector<DrawCall> Polygons(const RecordingPort& port) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : port.calls()) {
    if (c.proc == "DrawPolygon" || c.proc == "DrawPolyPolygon") out.push_back(c);
  }
  return out;
}

class Painting : public EngineFixture {};

TEST_F(Painting, CapsAroundTheSidesFarFirstAndHiddenFacetsLeftOut) {
  auto db = CreateObjectDB(Spec(kPartExtruded, 3, kSquare), true);
  ASSERT_NE(db, nullptr);
  auto& surfaces = db->data->surfaces;
  // Every facet shown but one side, so the order alone is tested.
  for (auto& s : surfaces)
    for (auto& p : s.polygons) p.visible = true;
  surfaces[0].polygons[1].visible = false;
  RecordingPort port(false);
  ASSERT_TRUE(db->RenderTheObject());
  const std::vector<DrawCall> calls = Polygons(port);
  ASSERT_EQ(calls.size(), 5u);  // two caps and three of the four sides
  // Head-on the front cap (local z = -1) is the far one.
  EXPECT_EQ(calls.front().points, PointsOf(*db, surfaces[1].polygons[0], true));
  EXPECT_EQ(calls.back().points, PointsOf(*db, surfaces[2].polygons[0], true));
  for (const DrawCall& c : calls) EXPECT_EQ(c.flags, lm::kVerbFillFrame);
}

TEST_F(Painting, SidesGoFarToNear) {
  // Tilted, the side facets lie at different depths.
  auto db = CreateObjectDB(Spec(kPartExtruded, 1, kSquare, {}, 35), true);
  ASSERT_NE(db, nullptr);
  RecordingPort port(false);
  ASSERT_TRUE(db->RenderTheObject());
  const std::vector<DrawCall> calls = Polygons(port);
  // Without caps every side is painted, facing the eye or not.
  ASSERT_EQ(calls.size(), 4u);
  std::vector<double> depths;
  for (const DrawCall& c : calls) {
    for (const auto& polygon : db->data->surfaces[0].polygons) {
      if (PointsOf(*db, polygon, true) != c.points) continue;
      double z = -1e300;
      for (const VertexRef& r : polygon.refs) z = std::max(z, db->data->vertices[size_t(r.vertex)].world.z);
      depths.push_back(z);
    }
  }
  ASSERT_EQ(depths.size(), 4u);
  EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
}

TEST_F(Painting, FlaggedCapsDrawAsContoursQuadsAsOnePolygon) {
  // Contours of 3 and 2 points: a 5-vertex cap flagged at 3 and 5.
  const std::vector<Vector3> points{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {-0.5, 0, 0}, {0.5, 0, 0}};
  auto db = CreateObjectDB(Spec(kPartExtruded, 3, points, {3, 2}), true);
  ASSERT_NE(db, nullptr);
  for (auto& s : db->data->surfaces)
    for (auto& p : s.polygons) p.visible = true, p.hidden = false;
  RecordingPort port(false);
  ASSERT_TRUE(db->RenderTheObject());
  size_t quads = 0, caps = 0;
  for (const DrawCall& c : Polygons(port)) {
    if (c.proc == "DrawPolyPolygon") {
      ++caps;
      EXPECT_EQ(c.counts, (std::vector<int32_t>{3, 2}));
    } else {
      ++quads;
      EXPECT_EQ(c.points.size(), 5u);
    }
  }
  EXPECT_EQ(caps, 2u);
  EXPECT_EQ(quads, 4u);
}

TEST_F(Painting, WireframeAndFramedFacetsDrawOutlines) {
  auto wire = CreateObjectDB(Spec(kPartPolyline | kPartWireframe, 1, kSquare), true);
  ASSERT_NE(wire, nullptr);
  wire->data->surfaces[0].polygons[0].visible = true;
  {
    RecordingPort port(false);
    ASSERT_TRUE(wire->RenderTheObject());
    const auto calls = Polygons(port);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].flags, lm::kVerbFrame);
  }
  auto db = CreateObjectDB(Spec(kPartExtruded, 3, kSquare, {}, 35), true);
  ASSERT_NE(db, nullptr);
  lm::DrawState& state = *host.globals().hostContext->drawState;
  state.penWidth = RenderF(2.5);
  state.penHeight = RenderF(1.5);
  Module().frameFacets = 1;
  RecordingPort port(false);
  ASSERT_TRUE(db->RenderTheObject());
  Module().frameFacets = 0;
  const auto calls = Polygons(port);
  ASSERT_FALSE(calls.empty());
  for (const DrawCall& c : calls) EXPECT_EQ(c.flags, lm::kVerbFrame);
  EXPECT_EQ(port.Of("ResetPen").size(), calls.size());
  EXPECT_EQ(state.penWidth, RenderF(2.5));
  EXPECT_EQ(state.penHeight, RenderF(1.5));
}

int32_t Interrupted() { return 1; }

TEST_F(Painting, AnInterruptedRedrawPaintsNoSide) {
  auto db = CreateObjectDB(Spec(kPartExtruded, 3, kSquare), true);
  ASSERT_NE(db, nullptr);
  for (auto& s : db->data->surfaces)
    for (auto& p : s.polygons) p.visible = true;
  lm::DocumentService& documents = *host.services().document;
  const auto original = documents.IsRedrawInterrupted;
  documents.IsRedrawInterrupted = &Interrupted;
  RecordingPort port(false);
  EXPECT_TRUE(db->RenderTheObject());
  documents.IsRedrawInterrupted = original;
  // The caps are painted; the sides, asked about first, are not.
  EXPECT_EQ(Polygons(port).size(), 2u);
}

TEST(PartOrder, EqualDepthsKeepTheirStoredOrder) {
  std::vector<PartDepthEntry> entries(4);
  const double depths[] = {2.0, 0.5, 0.5, 1.0};
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].maxZ = depths[i];
    entries[i].part.offset = uint32_t(i);
  }
  SortPartsByDepth(entries);
  std::vector<uint32_t> order;
  for (const auto& e : entries) order.push_back(e.part.offset);
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 0}));
}

class RecordRendering : public EngineFixture {
 protected:
  // A record of `n` square parts, each its own unit of the record's box.
  std::vector<uint8_t> Record(int n) {
    void* record = nullptr;
    EXPECT_EQ(NewExtrusionRecord(&record), 0);
    const lm::FixedPoint points[] = {{0, 0}, {0, RenderF(10)}, {RenderF(10), RenderF(10)}, {RenderF(10), 0}, {0, 0}};
    for (int i = 0; i < n; ++i) {
      void* part = MakeSinglePart(points, 5, 3);
      EXPECT_NE(part, nullptr);
      EXPECT_TRUE(AppendPart(&record, part));
      procs().FreeMemBlock(part);
    }
    auto* bytes = static_cast<uint8_t*>(record);
    ExtrusionHeader h = LoadHeader(bytes);
    h.view = ViewOf(30);
    StoreHeader(bytes, h);
    std::vector<uint8_t> copy(bytes, bytes + procs().GetBlockSize(record));
    procs().FreeMemBlock(record);
    return copy;
  }
};

TEST_F(RecordRendering, AllPartsOrNothing) {
  std::vector<uint8_t> five = Record(5);
  {
    RecordingPort port(false);
    EXPECT_TRUE(RenderObjectParts({five.data(), uint32_t(five.size())}));
    EXPECT_FALSE(Polygons(port).empty());
  }
  // The third part's kind is unknown: no database, so nothing is drawn.
  std::vector<PartSpan> spans;
  ASSERT_TRUE(WalkParts(five.data(), uint32_t(five.size()), lm::ByteOrder::Little,
                        [&](const PartSpan& s) { spans.push_back(s); }));
  ASSERT_EQ(spans.size(), 5u);
  PartHeader third = LoadPart(five.data() + spans[2].offset);
  third.kindFlags = 0;
  StorePart(five.data() + spans[2].offset, third);
  RecordingPort port(false);
  EXPECT_FALSE(RenderObjectParts({five.data(), uint32_t(five.size())}));
  EXPECT_TRUE(Polygons(port).empty());

  std::vector<uint8_t> none = Record(0);
  EXPECT_FALSE(RenderObjectParts({none.data(), uint32_t(none.size())}));
}

// The polygons a record's drawing paints, point by point.
std::vector<std::vector<lm::DoublePoint>> Painted(std::vector<uint8_t>& record) {
  RecordingPort port(false);
  EXPECT_TRUE(RenderObjectParts({record.data(), uint32_t(record.size())}));
  std::vector<std::vector<lm::DoublePoint>> out;
  for (const DrawCall& call : Polygons(port)) out.push_back(call.points);
  return out;
}

// A redraw sees the model kept from the last one: turned, it paints exactly
// what a fresh build paints, and a changed outline is never drawn as the old.
TEST_F(RecordRendering, AKeptModelIsSeenAsAFreshOne) {
  for (int parts : {1, 2}) {
    SCOPED_TRACE(parts);
    std::vector<uint8_t> record = Record(parts);
    ForgetObjectModels();
    const auto first = Painted(record);
    ExtrusionHeader h = LoadHeader(record.data());
    h.view = ViewOf(75);
    StoreHeader(record.data(), h);
    const auto turnedKept = Painted(record);
    ForgetObjectModels();
    const auto turnedFresh = Painted(record);
    EXPECT_NE(first, turnedKept);
    EXPECT_EQ(turnedKept, turnedFresh);

    // Move one corner of the last part's outline.
    std::vector<PartSpan> spans;
    ASSERT_TRUE(WalkParts(record.data(), uint32_t(record.size()), lm::ByteOrder::Little,
                          [&](const PartSpan& s) { spans.push_back(s); }));
    ASSERT_EQ(spans.size(), size_t(parts));
    uint8_t* corner = record.data() + spans.back().offset + spans.back().vertexStart + kVertexSize;
    const double moved = 0.25;
    std::memcpy(corner, &moved, sizeof moved);
    const auto movedKept = Painted(record);
    ForgetObjectModels();
    const auto movedFresh = Painted(record);
    EXPECT_NE(turnedFresh, movedKept);
    EXPECT_EQ(movedKept, movedFresh);
  }
}

}  // namespace
