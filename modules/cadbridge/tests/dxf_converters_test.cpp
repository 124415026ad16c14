// The entity converters on the stand-in host: what each entity becomes
// (kind, points, arc angles, pens, fills) in document points, one drawing
// unit being 72 points with y turned downwards.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_layers.h"
#include "dxf_state.h"
#include "dxf_test_pairs.h"
#include "engine_host.h"
#include "host/documents.h"
#include "sdk/fixed.h"
#include "sdk/services/page_service.h"

namespace lm::cadbridge {
namespace {

using testing::kUnit;
using testing::Pairs;
using testing::Rgb;
using testing::Units;
constexpr Rgb kRed{65535, 0, 0}, kYellow{65535, 65535, 0}, kGreen{0, 65535, 0}, kBlue{0, 0, 65535}, kBlack{0, 0, 0};

class DxfConvertersTest : public ::testing::Test {
 protected:
  // Reads `entities` as the body of an ENTITIES section, on a page whose
  // origin is drawing (0, 0).
  int16_t Read(const std::string& entities) {
    engine.OpenForReading(entities + "0\nENDSEC\n0\nEOF\n", 4096);
    Prepare();
    int16_t stop = 0;
    return ReadEntitiesSection(&stop);
  }
  // The converter itself, with a block's matrix; the name is read already.
  int16_t Convert(int16_t (*convert)(ObjectRef*, const BlockMatrix*), const std::string& groups,
                  const BlockMatrix* matrix, ObjectRef* out) {
    engine.OpenForReading(groups + "0\nEOF\n", 4096);
    Prepare();
    return convert(out, matrix);
  }
  void Prepare() {
    DxfImportState& s = Import();
    s.placementDone = 1;
    s.trackBounds = 1;
    s.arcsToBeziers = beziers ? 1 : 0;
    for (const auto& [name, colour] : layers) AddLayerRecord(name, colour, -1, 1);
    s.drawingBounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  }

  std::vector<const host::DrawingObject*> Objects() { return engine.PageObjects(); }
  const host::DrawingObject& Only() {
    const auto objects = Objects();
    EXPECT_EQ(objects.size(), 1u);
    return *objects.at(0);
  }
  Rgb InkColour(InkRef ink) {
    if (ink == 0) return {1, 1, 1};
    const auto* c = static_cast<const ColorRecord*>(engine.host.procs().GetInkData(ink));
    return {c->components[0], c->components[1], c->components[2]};
  }
  Rgb Pen(const host::DrawingObject& o) { return InkColour(o.header.penInk); }
  Rgb Fill(const host::DrawingObject& o) { return InkColour(o.header.fillInk); }
  double PenWidth(const host::DrawingObject& o) {
    FixedPoint size{};
    int32_t kind = 0;
    engine.host.procs().GetObjectPenSize(o.ref, &size, &kind);
    return FixedToDouble(size.h);
  }
  // An arc's start or sweep; a start the host keeps no field for is 0.
  static double Field(const host::DrawingObject& o, uint32_t selector) {
    const auto found = o.extras().fields.find(selector);
    return found == o.extras().fields.end() ? 0 : FixedToDouble(found->second);
  }

  testing::EngineHost engine;
  bool beziers = true;  // the option "Convert Arcs to Beziers"
  // The LAYER table's layers, by name and colour, of every read.
  std::vector<std::pair<std::string, int16_t>> layers;
};

using Points = std::vector<std::pair<double, double>>;

TEST_F(DxfConvertersTest, LinesBecomeLineObjectsInTheirColours) {
  layers.push_back({"RED", 1});
  const std::string body =
      // A line of no length makes nothing and is not counted.
      Pairs({{0, "LINE"}, {8, "RED"}, {10, "1"}, {20, "1"}, {11, "1"}, {21, "1"}}) +
      Pairs({{0, "LINE"}, {8, "RED"}, {10, "0"}, {20, "2"}, {11, "4"}, {21, "2"}}) +
      Pairs({{0, "LINE"}, {8, "RED"}, {62, "3"}, {10, "3"}, {20, "0"}, {11, "3"}, {21, "5"}});
  ASSERT_EQ(Read(body), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(Import().objectCount, 2);
  EXPECT_EQ(objects[0]->kind(), kObjectLine);
  EXPECT_EQ(Units(objects[0]->points), (Points{{0, 2}, {4, 2}}));
  EXPECT_EQ(Pen(*objects[0]), kRed);
  EXPECT_EQ(Units(objects[1]->points), (Points{{3, 0}, {3, 5}}));
  EXPECT_EQ(Pen(*objects[1]), kGreen);
  EXPECT_EQ(PenWidth(*objects[1]), 0.125);
  // A horizontal line counts one point of height in the extents, a vertical one one point of width.
  struct Case {
    const char *x1, *y1, *x2, *y2;
    double top, left, bottom, right;
  } const lines[] = {{"0", "2", "4", "2", -144, 0, -143, 288}, {"3", "0", "3", "5", -360, 216, 0, 217}};
  for (const Case& c : lines) {
    ASSERT_EQ(Read(Pairs({{0, "LINE"}, {10, c.x1}, {20, c.y1}, {11, c.x2}, {21, c.y2}})), 0);
    const FixedRect& b = Import().drawingBounds;
    EXPECT_EQ(FixedToDouble(b.top), c.top);
    EXPECT_EQ(FixedToDouble(b.left), c.left);
    EXPECT_EQ(FixedToDouble(b.bottom), c.bottom);
    EXPECT_EQ(FixedToDouble(b.right), c.right);
  }
}

TEST_F(DxfConvertersTest, SolidsAreFilledAndTracesOutlined) {
  layers.push_back({"BLUE", 5});
  const auto corners = [](const char* name, int fourthX, int fourthY) {
    return Pairs({{0, name},
                  {8, "BLUE"},
                  {10, "0"},
                  {20, "0"},
                  {11, "10"},
                  {21, "0"},
                  {12, "0"},
                  {22, "10"},
                  {13, std::to_string(fourthX)},
                  {23, std::to_string(fourthY)}});
  };
  ASSERT_EQ(Read(corners("SOLID", 10, 10) + corners("SOLID", 0, 10) + corners("TRACE", 10, 10)), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_EQ(objects[0]->kind(), kObjectPolygon);
  EXPECT_EQ(Units(objects[0]->points), square);
  EXPECT_EQ(Fill(*objects[0]), kBlue);
  EXPECT_EQ(Pen(*objects[0]), kBlue);
  // Fourth corner on the third: a triangle whose last point repeats it.
  EXPECT_EQ(Units(objects[1]->points), (Points{{0, 0}, {10, 0}, {0, 10}, {0, 10}}));
  EXPECT_EQ(Fill(*objects[1]), kBlue);
  EXPECT_EQ(Units(objects[2]->points), square);
  EXPECT_EQ(objects[2]->header.fillInk, 0);
  EXPECT_EQ(Pen(*objects[2]), kBlue);
}

TEST_F(DxfConvertersTest, PolylinesBecomePolygonsLinesOvalsOrSegments) {
  layers.push_back({"RED", 1});
  const auto vertex = [](double x, double y, const char* bulge = "0", const char* extra = nullptr) {
    std::string v = Pairs({{0, "VERTEX"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {42, bulge}});
    return extra ? v + extra : v;
  };
  const std::string seqend = Pairs({{0, "SEQEND"}});
  struct Case {
    const char* what;
    std::string body;
    std::vector<int8_t> kinds;
    int16_t warnings;
  } const cases[] = {
      {"closed, four straight vertices",
       Pairs({{0, "POLYLINE"}, {8, "RED"}, {70, "1"}}) + vertex(0, 0) + vertex(4, 0) + vertex(4, 3) + vertex(0, 3) +
           seqend,
       {kObjectPolygon},
       0},
      {"two vertices on one point", Pairs({{0, "POLYLINE"}}) + vertex(1, 1) + vertex(1, 1) + seqend, {kObjectLine}, 0},
      {"a donut",
       Pairs({{0, "POLYLINE"}, {70, "1"}, {40, "1"}, {41, "1"}}) + vertex(0, 0, "1") + vertex(2, 0, "1") + seqend,
       {kObjectBezier, kObjectBezier},
       0},
      {"bulges 0 and 1 with width 2",
       Pairs({{0, "POLYLINE"}, {40, "2"}, {41, "2"}}) + vertex(0, 0) + vertex(10, 0, "1") + seqend,
       {kObjectOval},
       0},
      {"a mesh flag with the closed flag",
       Pairs({{0, "POLYLINE"}, {70, "129"}}) + vertex(0, 0) + vertex(1, 1) + seqend,
       {},
       kWarn3D},
      {"a 3D polyline",
       Pairs({{0, "POLYLINE"}, {70, "8"}}) + vertex(0, 0) + vertex(1, 1) + vertex(2, 0) + seqend,
       {kObjectPolygon},
       kWarn3D},
      {"bulges 0.01 and 0.02",
       Pairs({{0, "POLYLINE"}}) + vertex(0, 0, "0.01") + vertex(4, 0, "0.02") + vertex(8, 0) + seqend,
       {kObjectLine, kObjectBezier},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
    ASSERT_EQ(Read(c.body), 0);
    std::vector<int8_t> kinds;
    for (const host::DrawingObject* o : Objects()) kinds.push_back(o->kind());
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(Import().warningFlags, c.warnings);
    EXPECT_EQ(Import().objectCount, int32_t(c.kinds.size()));
  }
}

// A drawing of many lines holds one ink a colour and one stroke a pen, not
// one of each a line; a new document gets inks of its own.
TEST_F(DxfConvertersTest, LinesOfOneColourShareTheirInkAndStroke) {
  std::string body;
  for (int i = 0; i < 40; ++i) {
    const std::string y = std::to_string(i);
    body += Pairs({{0, "LINE"}, {62, i % 2 == 0 ? "1" : "5"}, {10, "0"}, {20, y}, {11, "4"}, {21, y}});
  }
  ASSERT_EQ(Read(body), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 40u);
  std::set<InkRef> inks;
  std::set<StrokeRef> strokes;
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(Pen(*objects[i]), i % 2 == 0 ? kRed : kBlue) << i;
    EXPECT_EQ(objects[i]->header.penInk, objects[i % 2]->header.penInk) << i;
    inks.insert(objects[i]->header.penInk);
    strokes.insert(objects[i]->header.stroke);
  }
  EXPECT_EQ(inks.size(), 2u);
  EXPECT_EQ(strokes.size(), 1u);
  EXPECT_NE(*strokes.begin(), 0);

  const InkRef red = objects[0]->header.penInk;
  engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
  ASSERT_EQ(Read(Pairs({{0, "LINE"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "4"}, {21, "0"}})), 0);
  EXPECT_NE(Only().header.penInk, red);
  EXPECT_EQ(Pen(Only()), kRed);
}

TEST_F(DxfConvertersTest, PolylineDetailsFollowTheirVertices) {
  layers.push_back({"RED", 1});
  const std::string closed =
      Pairs({{0, "POLYLINE"}, {8, "RED"}, {70, "1"}}) + Pairs({{0, "VERTEX"}, {10, "0"}, {20, "0"}}) +
      Pairs({{0, "VERTEX"}, {10, "4"}, {20, "0"}}) + Pairs({{0, "VERTEX"}, {10, "4"}, {20, "3"}}) +
      Pairs({{0, "VERTEX"}, {10, "0"}, {20, "3"}}) + Pairs({{0, "SEQEND"}});
  ASSERT_EQ(Read(closed), 0);
  const host::DrawingObject& polygon = Only();
  EXPECT_EQ(Units(polygon.points), (Points{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}));
  // No group 62 on a red layer: colour 7.
  EXPECT_EQ(Pen(polygon), kBlack);

  engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
  ASSERT_EQ(Read(Pairs({{0, "POLYLINE"}, {40, "2"}, {41, "2"}}) + Pairs({{0, "VERTEX"}, {10, "0"}, {20, "0"}}) +
                 Pairs({{0, "VERTEX"}, {10, "10"}, {20, "0"}, {42, "1"}}) + Pairs({{0, "SEQEND"}})),
            0);
  const host::DrawingObject& oval = Only();
  EXPECT_EQ(
      Units({{oval.header.frame.top, oval.header.frame.left}, {oval.header.frame.bottom, oval.header.frame.right}}),
      (Points{{0, 5}, {10, -5}}));
  EXPECT_EQ(PenWidth(oval), 2 * kUnit);

  // A vertex's own colour is its arc's; the straight segment keeps the polyline's.
  engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
  ASSERT_EQ(Read(Pairs({{0, "POLYLINE"}, {62, "2"}}) + Pairs({{0, "VERTEX"}, {10, "0"}, {20, "0"}}) +
                 Pairs({{0, "VERTEX"}, {10, "4"}, {20, "0"}, {42, "0.5"}, {62, "5"}}) +
                 Pairs({{0, "VERTEX"}, {10, "8"}, {20, "0"}}) + Pairs({{0, "SEQEND"}})),
            0);
  const auto segments = Objects();
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(Pen(*segments[0]), kYellow);
  EXPECT_EQ(Pen(*segments[1]), kBlue);

  // The donut's halves have the vertex width as their pen.
  engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
  ASSERT_EQ(
      Read(Pairs({{0, "POLYLINE"}, {70, "1"}}) +
           Pairs({{0, "VERTEX"}, {10, "0"}, {20, "0"}, {40, "1"}, {41, "1"}, {42, "1"}}) +
           Pairs({{0, "VERTEX"}, {10, "2"}, {20, "0"}, {40, "1"}, {41, "1"}, {42, "1"}}) + Pairs({{0, "SEQEND"}})),
      0);
  for (const host::DrawingObject* half : Objects()) EXPECT_EQ(PenWidth(*half), kUnit);
}

TEST_F(DxfConvertersTest, CirclesAndArcsTakeTheirBoxesAndAngles) {
  layers.push_back({"YELLOW", 2});
  layers.push_back({"OTHER", 5});
  beziers = false;
  ASSERT_EQ(Read(Pairs({{0, "LINE"}, {8, "OTHER"}, {11, "1"}}) +
                 Pairs({{0, "CIRCLE"}, {8, "YELLOW"}, {10, "10"}, {20, "10"}, {40, "5"}})),
            0);
  const host::DrawingObject& circle = *Objects().front();  // the YELLOW layer comes first
  EXPECT_EQ(circle.kind(), kObjectOval);
  const FixedRect& f = circle.header.frame;
  EXPECT_EQ(Units({{f.top, f.left}, {f.bottom, f.right}}), (Points{{5, 15}, {15, 5}}));
  EXPECT_EQ(Pen(circle), kYellow);

  struct Case {
    const char* start;
    const char* end;
    double hostStart, hostSweep;
  } const arcs[] = {{"0", "90", 90, -90}, {"350", "10", 100, -20}, {"30.2", "29.9", 60, -1}};
  for (const Case& c : arcs) {
    engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
    ASSERT_EQ(Read(Pairs({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, c.start}, {51, c.end}})), 0);
    const host::DrawingObject& arc = Only();
    EXPECT_EQ(arc.kind(), kObjectArc) << c.start;
    EXPECT_EQ(Field(arc, kFieldArcStart), c.hostStart) << c.start;
    EXPECT_EQ(Field(arc, kFieldArcSweep), c.hostSweep) << c.start;
  }
  // Converted to Beziers (the default), an arc is a path from its start to its end.
  engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
  beziers = true;
  ObjectRef path = -1;
  ASSERT_EQ(Convert(&ReadArcEntity, Pairs({{10, "0"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "90"}}), nullptr, &path),
            0);
  const host::DrawingObject& bezier = Only();
  EXPECT_EQ(bezier.ref, path);
  EXPECT_EQ(bezier.kind(), kObjectBezier);
  const Points ends = Units({bezier.points.front(), bezier.points.back()});
  EXPECT_EQ(ends, (Points{{2, 0}, {0, 2}}));
}

// A block's matrix (a, b / c, d / e, f) stretches, turns and mirrors.
BlockMatrix Insert(double sx, double sy, double degrees) {
  const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r);
  return BlockMatrix{{sx * c, sx * s, 0, -sy * s, sy * c, 0, 0, 0, 1}};
}

TEST_F(DxfConvertersTest, BlockMatricesStretchTurnAndMirrorCirclesAndArcs) {
  const std::string unitCircle = Pairs({{10, "0"}, {20, "0"}, {40, "1"}});
  struct Case {
    const char* what;
    BlockMatrix matrix;
    double width, height;  // of the frame before the turn, drawing units
    int turned;            // whole degrees
  } const circles[] = {
      {"x scale 2", Insert(2, 1, 0), 4, 2, 0},
      {"x scale 2, rotation 30", Insert(2, 1, 30), 4, 2, 30},
      {"x scale 2, rotation 30.6", Insert(2, 1, 30.6), 4, 2, 31},
      {"scale 2, 2, rotation 45", Insert(2, 2, 45), 4, 4, 0},
  };
  for (const Case& c : circles) {
    SCOPED_TRACE(c.what);
    engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
    ObjectRef oval = -1;
    ASSERT_EQ(Convert(&ReadCircleEntity, unitCircle, &c.matrix, &oval), 0);
    const host::DrawingObject& o = Only();
    EXPECT_EQ(o.ref, oval);
    // The host keeps a turned oval's box and the turn as its transform.
    const FixedRect& f = o.header.frame;
    EXPECT_NEAR(FixedToDouble(f.right - f.left) / kUnit, c.width, 1e-3);
    EXPECT_NEAR(FixedToDouble(f.bottom - f.top) / kUnit, c.height, 1e-3);
    const double turn =
        o.extras().transform ? std::atan2(-o.extras().transform->m[1], o.extras().transform->m[0]) * 180 / M_PI : 0;
    EXPECT_NEAR(turn, c.turned, 1e-6);
  }

  beziers = false;
  const std::string quarter = Pairs({{10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}});
  for (const BlockMatrix& m : {Insert(-1, 1, 0), Insert(1, 1, 90)}) {
    engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
    ObjectRef arc = -1;
    ASSERT_EQ(Convert(&ReadArcEntity, quarter, &m, &arc), 0);
    // From 90 to 180 degrees: host start 0 (twelve o'clock), a quarter counter-clockwise.
    EXPECT_EQ(Field(Only(), kFieldArcStart), 0);
    EXPECT_EQ(Field(Only(), kFieldArcSweep), -90);
  }
}

TEST_F(DxfConvertersTest, BadPolylinesAreBadDataAndLeaveNothing) {
  const std::string open = Pairs({{0, "POLYLINE"}}) + Pairs({{0, "VERTEX"}, {10, "0"}, {20, "0"}}) +
                           Pairs({{0, "VERTEX"}, {10, "1"}, {20, "1"}});
  EXPECT_EQ(Read(open), kStatusBadData);  // ENDSEC where SEQEND must stand
  EXPECT_TRUE(Objects().empty());
  // Huge numbers are clamped to the 16.16 range.
  EXPECT_EQ(Read(Pairs({{0, "LINE"}, {10, "1e300"}, {20, "-1e300"}, {11, "1"}, {21, "1"}})), 0);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0]->points[0].h, INT32_MAX);
}

}  // namespace
}  // namespace lm::cadbridge
