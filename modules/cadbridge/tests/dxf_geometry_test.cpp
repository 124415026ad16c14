// Colours, layer names, the arbitrary axis, angles, units and the page
// fitting, on the stand-in host's maths.
#include <gtest/gtest.h>

#include <cmath>

#include "dxf_colors.h"
#include "dxf_geometry.h"
#include "dxf_page_fitting.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_writer_ops.h"
#include "engine_host.h"
#include "host/broker.h"
#include "host/memory.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"

namespace lm::cadbridge {
namespace {

class DxfGeometryTest : public ::testing::Test {
 protected:
  DxfGeometryTest() { ResetDxfState(); }
  testing::EngineHost engine;
};

TEST_F(DxfGeometryTest, HostColoursToDxfNumbers) {
  struct Case {
    RGBColor16 rgb;
    int16_t number;
  } const cases[] = {
      {{0, 0, 0}, 7},     {{65535, 65535, 65535}, 0}, {{65535, 0, 0}, 1}, {{32768, 32768, 32768}, 252},
      {{0, 0, 65535}, 5}, {{5461, 5461, 5461}, 250},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColorToDxfColor(c.rgb), c.number) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
  // Every colour of the table's HLS rows maps back to its own number.
  for (int16_t number : {10, 11, 12, 13, 14, 15, 16, 50, 121, 240}) {
    RGBColor16 rgb{};
    DxfColorToRGB(number, &rgb);
    EXPECT_EQ(ColorToDxfColor(rgb), number) << number;
  }
}

TEST_F(DxfGeometryTest, DxfNumbersToColours) {
  struct Case {
    int16_t number;
    RGBColor16 rgb;
  } const cases[] = {
      {7, {0, 0, 0}},  {8, {32768, 32768, 32768}}, {1, {65535, 0, 0}},           {256, {0, 0, 0}},    {257, {0, 0, 0}},
      {-5, {0, 0, 0}}, {250, {5461, 5461, 5461}},  {255, {60076, 60076, 60076}}, {10, {65535, 0, 0}}, {0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    RGBColor16 rgb{1, 1, 1};
    DxfColorToRGB(c.number, &rgb);
    EXPECT_NEAR(rgb.red, c.rgb.red, 2) << c.number;
    EXPECT_NEAR(rgb.green, c.rgb.green, 2) << c.number;
    EXPECT_NEAR(rgb.blue, c.rgb.blue, 2) << c.number;
  }
  HLSColor16 a{}, b{}, c{};
  ASSERT_EQ(DxfColorToHLS(10, &a), 1);
  ASSERT_EQ(DxfColorToHLS(11, &b), 1);
  ASSERT_EQ(DxfColorToHLS(12, &c), 1);
  EXPECT_EQ(a.hue, b.hue);
  EXPECT_EQ(b.hue, c.hue);
  EXPECT_EQ(b.saturation, 65534);
  EXPECT_EQ(b.lightness, 49149);
  EXPECT_EQ(c.saturation, 49149);
  EXPECT_EQ(c.lightness, 20480);
  HLSColor16 none{};
  for (int16_t number : {17, 18, 19}) EXPECT_EQ(DxfColorToHLS(number, &none), 0) << number;
  RGBColor16 first{}, second{};
  DxfColorToRGB(17, &first);
  DxfColorToRGB(18, &second);
  EXPECT_FALSE(first.red == second.red && first.green == second.green && first.blue == second.blue);
  // Colour 0 is the block colour that the latest expansion set.
  Import().blockColor = {100, 200, 300};
  RGBColor16 byBlock{};
  DxfColorToRGB(0, &byBlock);
  EXPECT_EQ(byBlock.blue, 300);
}

TEST_F(DxfGeometryTest, LayerNames) {
  EXPECT_EQ(DxfLayerName("Wall plan #2", 1), "WALLPLAN2");
  EXPECT_EQ(DxfLayerName("", 3), "LAYER3");
  EXPECT_EQ(DxfLayerName("a-b_c.d", 1), "A-B_CD");
}

TEST_F(DxfGeometryTest, CurrentLayerNamesComeFromThePageAndAreMadeDxfNames) {
  PageService& pages = *engine.host.globals().hostServices->page;
  const PageRef page = pages.GetCurrentPage();
  pages.SetLayerName(pages.GetLayerByIndex(page, 1), "Wall plan #2");
  pages.InsertLayer("", 2);
  ASSERT_EQ(pages.GetLayerCount(page), 2);
  struct Case {
    int32_t number;
    const char* name;
  } const cases[] = {{1, "WALLPLAN2"}, {2, "LAYER2"}, {9, "LAYER9"}};
  for (const Case& c : cases) {
    Import().currentLayerName = "left over";
    CurrentLayerDxfName(c.number);
    EXPECT_EQ(Import().currentLayerName, c.name) << c.number;
  }
  EXPECT_EQ(engine.host.broker().HeldCount("QZX LM Page Suite", 1), 0) << "the suite is given back";
}

TEST_F(DxfGeometryTest, ArcBoxesShrinkToTheHalfOrQuarterTheArcCovers) {
  // Host angles run clockwise from twelve o'clock; the box is 200 wide and
  // 100 high (top, left, bottom, right).
  constexpr FixedRect kBox{0, 0, 100 * kFixedOne, 200 * kFixedOne};
  constexpr FixedRect kWhole = kBox, kTopHalf{0, 0, 50 * kFixedOne, 200 * kFixedOne},
                      kBottomHalf{50 * kFixedOne, 0, 100 * kFixedOne, 200 * kFixedOne};
  constexpr FixedRect kLeftHalf{0, 0, 100 * kFixedOne, 100 * kFixedOne},
      kRightHalf{0, 100 * kFixedOne, 100 * kFixedOne, 200 * kFixedOne};
  constexpr FixedRect kTopRight{0, 100 * kFixedOne, 50 * kFixedOne, 200 * kFixedOne},
      kBottomRight{50 * kFixedOne, 100 * kFixedOne, 100 * kFixedOne, 200 * kFixedOne};
  constexpr FixedRect kBottomLeft{50 * kFixedOne, 0, 100 * kFixedOne, 100 * kFixedOne},
      kTopLeft{0, 0, 50 * kFixedOne, 100 * kFixedOne};
  struct Case {
    int16_t start, sweep;
    FixedRect box;
  } const cases[] = {
      {0, 270, kWhole},     {0, -181, kWhole},      {45, 180, kWhole},       {0, 360, kWhole},
      {0, 90, kTopRight},   {90, 90, kBottomRight}, {180, 90, kBottomLeft},  {270, 90, kTopLeft},
      {0, 180, kRightHalf}, {90, 180, kBottomHalf}, {180, 180, kLeftHalf},   {270, 180, kTopHalf},
      {90, -90, kTopRight}, {0, -180, kLeftHalf},   {450, 90, kBottomRight}, {-90, 90, kTopLeft},
      {10, 20, kTopRight},
  };
  for (const Case& c : cases) {
    FixedRect box = kBox;
    ReduceArcRect(c.start, c.sweep, &box);
    EXPECT_EQ(box, c.box) << c.start << " " << c.sweep << ": " << box.top / kFixedOne << "," << box.left / kFixedOne
                          << "," << box.bottom / kFixedOne << "," << box.right / kFixedOne;
  }
}

TEST_F(DxfGeometryTest, DocumentPointsPenSizesAndBlocks) {
  engine.OpenForWriting(4096, 1);
  State().exportPageHeight = 11 * kFixedOne;
  EXPECT_EQ(DxfWriteDocPoint({72 * kFixedOne, 144 * kFixedOne}, 0), kStatusOk);
  EXPECT_EQ(DxfWriteDocPoint({36 * kFixedOne, 18 * kFixedOne}, 1), kStatusOk);
  EXPECT_EQ(engine.Written(), " 10\n2\n 20\n10\n 30\n0\n 11\n0.25\n 21\n10.5\n 31\n0\n");

  const ObjectRef object = engine.host.procs().NewObject();
  ASSERT_EQ(engine.host.procs().MakeObjectOfKind(3, object), 0);
  StrokeRecord stroke{};
  stroke.width = 4 * kFixedOne;
  stroke.height = 3 * kFixedOne;
  ASSERT_EQ(engine.host.procs().SetObjectStrokeData(object, 1, &stroke, sizeof stroke), 0);
  EXPECT_EQ(AveragePenSize(object), 7 * kFixedOne / 2);

  EXPECT_EQ(FreeBlockIfAny(nullptr), 0);
  EXPECT_EQ(FreeBlockIfAny(engine.host.procs().AllocMemBlock(16, 0)), 0);
  EXPECT_TRUE(engine.host.memory().Live(host::Memory::kHostOwner).empty());
}

TEST_F(DxfGeometryTest, ArbitraryAxisAndBlockMatrices) {
  double p[3] = {1, 2, 0};
  OcsToWcs(p, 0, 0, -1);
  EXPECT_DOUBLE_EQ(p[0], -1);
  EXPECT_DOUBLE_EQ(p[1], 2);
  EXPECT_DOUBLE_EQ(p[2], 0);
  // nx of at least 1/64: the x axis is (-ny, nx, 0) = (0, -0.5, 0), normalised.
  double q[3] = {1, 0, 0};
  OcsToWcs(q, -0.5, 0, 0.866);
  EXPECT_NEAR(q[0], 0, 1e-12);
  EXPECT_NEAR(q[1], -1, 1e-12);
  // Below 1/64 in both: the x axis is (nz, 0, -nx).
  double r[3] = {1, 0, 0};
  OcsToWcs(r, 0.01, 0.01, 1);
  EXPECT_GT(r[0], 0.99);
  EXPECT_LT(r[2], 0);
  double unchanged[3] = {3, 4, 5};
  OcsToWcs(unchanged, 0, 0, 1);
  EXPECT_DOUBLE_EQ(unchanged[0], 3);

  BlockMatrix m{{1, 0, 0, 0, 1, 0, -2, -3, 1}};
  const BlockMatrix identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
  MultiplyMatrix(&m, m, identity);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(m.m[i], (BlockMatrix{{1, 0, 0, 0, 1, 0, -2, -3, 1}}).m[i]) << i;
  double point[3] = {5, 5, 7};
  ApplyBlockMatrix(m, point);
  EXPECT_DOUBLE_EQ(point[0], 3);
  EXPECT_DOUBLE_EQ(point[1], 2);
  EXPECT_DOUBLE_EQ(point[2], 7);
}

TEST_F(DxfGeometryTest, Angles) {
  EXPECT_DOUBLE_EQ(AngleOfFixedVector(0, -kFixedOne), 270);
  EXPECT_NEAR(AngleOfFixedVector(kFixedOne, kFixedOne), 45, 1e-9);
  EXPECT_DOUBLE_EQ(AngleOfFixedVector(-kFixedOne, 0), 180);
  EXPECT_NEAR(AngleOfFixedVector(-kFixedOne, -kFixedOne), 225, 1e-9);
  EXPECT_EQ(DirectionAngle({2 * kFixedOne, kFixedOne}, {kFixedOne, kFixedOne}), 180 * kFixedOne);
  EXPECT_EQ(DirectionAngle({kFixedOne, kFixedOne}, {kFixedOne, kFixedOne}), 90 * kFixedOne);
  FixedPoint offset{};
  PolarOffset(&offset, 90, 2 * kFixedOne);
  EXPECT_NEAR(offset.h, 0, 2);
  EXPECT_NEAR(offset.v, 2 * kFixedOne, 2);
}

TEST_F(DxfGeometryTest, UnitsAndDocumentPoints) {
  EXPECT_EQ(UnitScale(3), 0x1C58B1);
  EXPECT_EQ(UnitScale(1), 72 * kFixedOne);
  EXPECT_EQ(UnitScale(4), 12 * kFixedOne);
  State().exportPageHeight = 11 * kFixedOne;
  FixedPoint out{};
  DocToDxfPoint({72 * kFixedOne, 144 * kFixedOne}, &out);
  EXPECT_EQ(out.v, 10 * kFixedOne);
  EXPECT_EQ(out.h, 2 * kFixedOne);
}

// Letter page: 8.5 x 11 inches.
struct FitCase {
  const char* what;
  DxfPoint3 limMax;
  DxfPoint3 extMin, extMax;
  int16_t fitToPage;
  double scale;      // importScale after the fitting
  int16_t fitAfter;  // fitToPage after the fitting
  double documentW, documentH;
};

TEST_F(DxfGeometryTest, PageFitting) {
  const FitCase cases[] = {
      {"12 x 9 at 1:1", {12, 9}, {}, {}, 0, 1.0, 0, 12, 9},
      {"12 x 9 fitted", {12, 9}, {}, {}, 1, 12 / 8.5, 1, 8.5, 11},
      {"20 x 2 fitted", {20, 2}, {}, {}, 1, 5.5, 1, 8.5, 11},
      {"1000 x 800 at 1:1", {1000, 800}, {}, {}, 0, 1000 / 8.5, 1, 8.5, 11},
      {"no header", {0, 0}, {}, {}, 0, 1.0, 0, 8.5, 11},
  };
  for (const FitCase& c : cases) {
    ResetDxfState();
    DxfImportState& s = Import();
    s.pageWidth = Fixed(8.5 * 72 * kFixedOne);
    s.pageHeight = 11 * 72 * kFixedOne;
    s.header.limMax = c.limMax;
    s.header.extMin = c.extMin;
    s.header.extMax = c.extMax;
    s.fitToPage = c.fitToPage;
    PageFitting();
    EXPECT_NEAR(s.importScale, c.scale, 1e-4) << c.what;
    EXPECT_EQ(s.fitToPage, c.fitAfter) << c.what;
    EXPECT_NEAR(s.documentWidth, c.documentW, 1e-4) << c.what;
    EXPECT_NEAR(s.documentHeight, c.documentH, 1e-4) << c.what;
    EXPECT_EQ(s.placementDone, 1) << c.what;
  }
  // 12 x 9 at 1:1 makes the document 864 x 648 points.
  ResetDxfState();
  Import().pageWidth = Fixed(8.5 * 72 * kFixedOne);
  Import().pageHeight = 11 * 72 * kFixedOne;
  Import().header.limMax = {12, 9};
  PageFitting();
  FixedRect extent{};
  engine.host.globals().hostServices->document->GetDocumentExtent(&extent);
  EXPECT_EQ(extent.right - extent.left, 864 * kFixedOne);
  EXPECT_EQ(extent.bottom - extent.top, 648 * kFixedOne);
}

// A drawing whose header has no extents is placed by its limits; the
// extents its entities reach stand in for the header's without a reading
// again only when they place it alike.
TEST_F(DxfGeometryTest, ExtentsThatPlaceTheDrawingAlikeNeedNoReadingAgain) {
  struct Case {
    const char* what;
    int16_t fitToPage;
    DrawingExtents given;
    bool alike;
  };
  const Case cases[] = {
      {"within the limits", 0, {true, 0, 0, 250, 250.15}, true},
      {"within the limits, off zero", 0, {true, 10, 20, 250, 250}, true},
      {"below zero: the origin and the rulers' zero move", 0, {true, -5, 0, 250, 250}, false},
      {"wider than the limits: the drawing grows", 0, {true, 0, 0, 600, 250}, false},
      {"fitted: the origin follows the top", 1, {true, 0, 0, 250, 250}, false},
  };
  for (const Case& c : cases) {
    ResetDxfState();
    DxfImportState& s = Import();
    s.pageWidth = Fixed(8.5 * 72 * kFixedOne);
    s.pageHeight = 11 * 72 * kFixedOne;
    s.fitToPage = c.fitToPage;
    const DxfImportState options = s;
    s.header.limMax = {420, 297};
    PageFitting();
    const DxfImportState read = s;
    EXPECT_EQ(TakeExtentsIfPlacedAlike(options, c.given), c.alike) << c.what;
    EXPECT_EQ(s.extentsGiven, c.alike) << c.what;
    // Taken, the extents are the header's, as a reading with them has them.
    const DrawingExtents header = c.alike ? c.given : DrawingExtents{};
    EXPECT_EQ(s.header.extMin.x, header.minX) << c.what;
    EXPECT_EQ(s.header.extMin.y, header.minY) << c.what;
    EXPECT_EQ(s.header.extMax.x, header.maxX) << c.what;
    EXPECT_EQ(s.header.extMax.y, header.maxY) << c.what;
    // The placement the reading used stands either way.
    EXPECT_EQ(s.originH, read.originH) << c.what;
    EXPECT_EQ(s.originV, read.originV) << c.what;
    EXPECT_EQ(s.importScale, read.importScale) << c.what;
  }
}

TEST_F(DxfGeometryTest, NegativeExtentsLandAtTheBottomLeftCorner) {
  DxfImportState& s = Import();
  s.pageWidth = Fixed(8.5 * 72 * kFixedOne);
  s.pageHeight = 11 * 72 * kFixedOne;
  s.header.extMin = {-10, -5};
  s.header.extMax = {-6, -2};
  PageFitting();
  EXPECT_EQ(s.originH, 10 * kFixedOne);
  // At 1:1 the rulers' origin moves by the negative extent.
  FixedPoint zero{};
  engine.host.globals().hostServices->document->GetZeroPoint(&zero);
  EXPECT_EQ(zero, (FixedPoint{5 * kFixedOne, 10 * kFixedOne}));
  const double corner[2] = {-10, -5};
  FixedPoint p{};
  DxfPointToFixedPoint(corner, &p);
  EXPECT_EQ(p.h, 0);
  EXPECT_EQ(p.v, 11 * 72 * kFixedOne);
}

// Fitted to the page, the extents' corners lie on it: a drawing that reaches
// below zero rests its lowest point on the bottom edge, and one as wide as
// the page, moved in from the right, keeps no margin that would push its far
// edge over.
TEST_F(DxfGeometryTest, FittedExtentsLieOnThePage) {
  struct Corners {
    const char* what;
    DxfPoint3 extMin, extMax;
    bool onBottomEdge;          // the lowest point rests on the page's bottom edge
    bool fromEntities = false;  // the extents the entities reached, not the header's
  };
  const Corners cases[] = {
      {"below zero", {0, -100}, {196, 0}, true},
      {"as wide as the drawing, right of zero", {87, -29}, {561.375, 154}, false},
      {"above zero, as high as the drawing", {0, 10}, {100, 307}, false},
      // The origin lies millions of units from the drawing.
      {"survey coordinates", {532000, 4183000}, {532200, 4183130}, false},
      {"far below and left of zero", {-2.5e6, -1.2e6}, {-2.4999e6, -1.19995e6}, true},
      // Extents the entities reached are the drawing's, however large.
      {"ten million units wide", {0, 0}, {1e7, 2e6}, false, true},
  };
  const Fixed pageW = Fixed(8.5 * 72 * kFixedOne), pageH = 11 * 72 * kFixedOne;
  for (const Corners& c : cases) {
    ResetDxfState();
    DxfImportState& s = Import();
    s.pageWidth = pageW, s.pageHeight = pageH;
    s.header.limMax = {420, 297};
    s.header.extMin = c.extMin, s.header.extMax = c.extMax;
    if (c.fromEntities) {
      s.extentsGiven = true;
      s.givenExtents.Add(c.extMin.x, c.extMin.y);
      s.givenExtents.Add(c.extMax.x, c.extMax.y);
    }
    s.fitToPage = 1;
    PageFitting();
    for (const DxfPoint3& corner : {c.extMin, c.extMax}) {
      FixedPoint p{};
      const double point[2] = {corner.x, corner.y};
      DxfPointToFixedPoint(point, &p);
      EXPECT_TRUE(p.h >= 0 && p.h <= pageW && p.v >= 0 && p.v <= pageH)
          << c.what << ": (" << corner.x << ", " << corner.y << ") at " << p.h / 65536.0 << ", " << p.v / 65536.0;
      if (c.onBottomEdge && corner.y == c.extMin.y) {
        EXPECT_NEAR(p.v / 65536.0, 792.0, 0.01) << c.what;
      }
    }
  }
}

TEST_F(DxfGeometryTest, ACustomScaleInCentimetresDividesEveryLength) {
  DxfImportState& s = Import();
  s.customScale = 1;
  s.importScale = 10;
  s.scaleUnit = 51;
  EXPECT_EQ(DxfLengthToFixed(10), 72 * kFixedOne);
  EXPECT_FALSE(UsableScale(0));
  EXPECT_FALSE(UsableScale(-1));
  EXPECT_TRUE(UsableScale(10));
}

}  // namespace
}  // namespace lm::cadbridge
