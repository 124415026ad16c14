// The writer's shapes and their attributes, seen in the kit's trace of the
// drawing (colours in the form of the colour selection mode in force).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "attributes.h"
#include "export_test_support.h"
#include "fills.h"
#include "host/document_file.h"
#include "insofilt.h"
#include "sdk/fourcc.h"

namespace lm::exporter::testing {
namespace {

using namespace filterkit;

ColorRecord Rgb(uint16_t r, uint16_t g, uint16_t b) { return ColorRecord{0, {}, 65535, {r, g, b, 0}, FourCC("rgb ")}; }

class ShapesTest : public KitDrawingTest {
 protected:
  ShapesTest() {
    UseDirectColours(kDialectBasic);
    gPRS = 0;
    DrawState& s = State();
    s.penWidth = s.penHeight = 1 << 16;
    s.penInkKind = s.fillInkKind = 1;
    s.penColor = Rgb(0, 0, 0xFFFF);
    s.fillColor = Rgb(0xFFFF, 0, 0);
    s.dashOn = 0;
    s.transformed = 0;
    mark = LastExportTrace().size();
  }
  ~ShapesTest() override {
    gLMColorTable = nullptr;
    gLMNumColors = 0;
  }
  DrawState& State() { return *host().globals().hostContext->drawState; }
  // The kit calls whose names are in `names`, one a line.
  std::string Only(std::initializer_list<const char*> names) {
    std::string out, calls = Calls();
    for (size_t at = 0, end; (end = calls.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = calls.substr(at, end - at);
      for (const char* name : names)
        if (line.rfind(std::string(name) + " ", 0) == 0 || line == name) out += line + "\n";
    }
    return out;
  }

  CExInsoFilt writer;
};

TEST_F(ShapesTest, AFilledAndFramedPolygonIsAPolygonThenALine) {
  const DoublePoint points[] = {{10, 20}, {30, 20}, {30, 40}};
  const int32_t counts[] = {3};
  EXPECT_EQ(writer.FPDrawPolygon(3, points, counts, 1), 1);
  EXPECT_EQ(Only({"CPolygon", "CLine", "CInteriorStyle", "CFillColour", "CLineColour", "CEdgeVisibility"}),
            "CEdgeVisibility 0\nCInteriorStyle 1\nCFillColour rgb 255 0 0\nCPolygon 3 (10,20) (30,20) (30,40)\n"
            "CLineColour rgb 0 0 255\nCLine 3 (10,20) (30,20) (30,40)\n");
  mark = LastExportTrace().size();
  EXPECT_EQ(writer.FPDrawPolygon(0, points, counts, 1), 1);
  EXPECT_EQ(Calls(), "") << "a shape without a verb draws nothing";
}

TEST_F(ShapesTest, BezierListsTakeAStartAndThreePointsASegment) {
  std::vector<DoublePoint> points;
  for (int i = 0; i < 8; ++i) points.push_back({double(i), double(i)});
  const int32_t counts[] = {8};
  writer.FPDrawBezier(2, points.data(), counts, 1);
  EXPECT_EQ(Only({"C_PolyBezier", "CBeginFigure", "CEndFigure"}),
            "CBeginFigure\nC_PolyBezier 7 (0,0) (1,1) (2,2) (3,3) (5,5) (6,6) (7,7) kind 3\nCEndFigure\n");
  // A trailing part of fewer than four points is no segment; alone it is no path.
  mark = LastExportTrace().size();
  const int32_t six[] = {6}, three[] = {3};
  writer.FPDrawBezier(1, points.data(), six, 1);
  writer.FPDrawBezier(1, points.data(), three, 1);
  EXPECT_EQ(Only({"C_PolyBezier"}), "C_PolyBezier 4 (0,0) (1,1) (2,2) (3,3) kind 3\n");
}

TEST_F(ShapesTest, LowPathsRoundTheirPointsAndStrokedOnesStayOpen) {
  const DoublePoint points[] = {{-2.7, 1.5}, {4.2, -0.5}, {8, 8}, {0, 0}};
  const int32_t counts[] = {3};
  writer.FPLowDrawPolygon(2, points, counts, 1);
  writer.FPLowDrawPolygon(1, points, counts, 1);
  const int32_t four[] = {4};
  writer.FPLowDrawBezier(1, points, four, 1);
  EXPECT_EQ(Only({"CPolygon", "CLine", "C_PolyBezier", "CBeginFigure"}),
            "CPolygon 3 (-3,2) (4,-1) (8,8)\nCLine 3 (-3,2) (4,-1) (8,8)\n"
            "C_PolyBezier 4 (-3,2) (4,-1) (8,8) (0,0) kind 3\n");
}

TEST_F(ShapesTest, OvalsCirclesRectsAndLines) {
  const FixedRect oval{20 << 16, 10 << 16, 70 << 16, 110 << 16};
  const FixedRect circle{20 << 16, 10 << 16, 120 << 16, 110 << 16};
  const FixedRect rect{-(5 << 16) - 0x8000, 1 << 16, 4 << 16, 0x7FFFFFFF};
  writer.ExDrawOval(1, &oval);
  writer.ExDrawOval(1, &circle);
  writer.ExDrawRect(1, &rect);
  const FixedPoint from{0, 0}, to{10 << 16, 20 << 16};
  writer.ExDrawLine(&from, &to);
  EXPECT_EQ(Only({"CEllipse", "CCircle", "CRectangle", "CLine"}),
            "CEllipse (60,45) ends (110,45) (60,20)\nCCircle (60,70) radius 50\n"
            "CRectangle (1,-6) (32767,4)\nCLine 2 (0,0) (20,10)\n")
      << "halves round away from zero, and coordinates stop at the 16-bit range";
}

TEST_F(ShapesTest, PenWidthsAndDashes) {
  struct Case {
    Fixed width, height;
    int32_t dashes;
    Fixed first, second;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, "CEdgeType 1\nCEdgeWidth 0\n"},
      {0x6666, 0x6666, 0, 0, 0, "CEdgeType 1\nCEdgeWidth 1\n"},
      {0x3E666, 0x10000, 0, 0, 0, "CEdgeType 1\nCEdgeWidth 2\n"},
      {1 << 16, 1 << 16, 2, 0x38000, 0x38000, "CEdgeType 3\nCEdgeWidth 1\n"},
      {1 << 16, 1 << 16, 2, 6 << 16, 6 << 16, "CEdgeType 9\nCEdgeWidth 1\n"},
      {1 << 16, 1 << 16, 2, 6 << 16, 2 << 16, "CEdgeType 2\nCEdgeWidth 1\n"},
      {1 << 16, 1 << 16, 4, 6 << 16, 2 << 16, "CEdgeType 4\nCEdgeWidth 1\n"},
      {1 << 16, 1 << 16, 6, 6 << 16, 2 << 16, "CEdgeType 5\nCEdgeWidth 1\n"},
      {1 << 16, 1 << 16, 8, 6 << 16, 2 << 16, "CEdgeType 5\nCEdgeWidth 1\n"},
  };
  for (const Case& c : cases) {
    DrawState& s = State();
    s.penWidth = c.width;
    s.penHeight = c.height;
    s.dashOn = c.dashes != 0;
    s.dash.count = c.dashes;
    s.dash.lengths[0] = c.first;
    s.dash.lengths[1] = c.second;
    mark = LastExportTrace().size();
    WriteAttribute(1, false);
    EXPECT_EQ(Only({"CEdgeType", "CEdgeWidth"}), c.expected) << c.width << " " << c.dashes;
  }
}

TEST_F(ShapesTest, InksChooseTheFill) {
  // The solid kind is tried first, so a solid fill wins over the pen's hatch.
  State().penInkKind = int32_t(FourCC("htch"));
  WriteAttribute(2 | 8, false);
  EXPECT_EQ(Only({"CInteriorStyle", "CFillColour"}), "CInteriorStyle 1\nCFillColour rgb 255 0 0\n");
  // An unknown ink fills white; in colour mode 3 white goes by its model.
  gColorMode = kColourModeByModel;
  SetColourSelectionMode(kColourModeByModel);
  State().fillInkKind = int32_t(FourCC("vkfl"));
  mark = LastExportTrace().size();
  WriteAttribute(2, false);
  EXPECT_EQ(Only({"CInteriorStyle", "CFillColour"}), "CInteriorStyle 1\nCFillColour model-rgb 255 255 255\n");
  // A texture without its tool fills white with the pattern style.
  State().fillInkKind = int32_t(FourCC("TXUR"));
  mark = LastExportTrace().size();
  WriteAttribute(2, false);
  EXPECT_EQ(Only({"CInteriorStyle", "CFillColour"}), "CFillColour model-rgb 255 255 255\nCInteriorStyle 2\n");
  // A line drawn without the frame bit gets width 0 and no interior.
  mark = LastExportTrace().size();
  WriteAttribute(2, true);
  EXPECT_NE(Calls().find("CLineWidth 0\n"), std::string::npos);
  EXPECT_EQ(Checks().back(), "! lineObj");
}

TEST_F(ShapesTest, TheNearestColourAndItsTies) {
  std::vector<RGBColor16> table = {{0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}, {0x1000, 0, 0}, {0x1000, 0x0800, 0x0800}};
  table.resize(256);
  gLMColorTable = table.data();
  gLMNumColors = 4;
  gColorMode = kColourModeIndexed;
  SetColourSelectionMode(kColourModeIndexed);
  EXPECT_EQ(FindColorIndex(0, 0, 0), 1);
  // Both at the same largest difference; the smaller sum of differences wins.
  EXPECT_EQ(FindColorIndex(0x1800, 0x0800, 0x0800), 3);
  EXPECT_EQ(gLMNumColors, 5) << "the unmatched colour joins the table";
  EXPECT_NE(Calls().find("CColourTable 4 1 [24 8 8]\n"), std::string::npos) << "and the kit learns it";
  EXPECT_EQ(FindColorIndex(0x1800, 0x0800, 0x0800), 4);
  // Of two identical candidates the earlier one stays; a full table grows no more.
  table[3] = table[2];
  gLMNumColors = 256;
  EXPECT_EQ(FindColorIndex(0x1400, 0, 0), 2);
  EXPECT_EQ(gLMNumColors, 256);
}

// A gradient ink's data: kind, flags, the two points and the stops.
std::vector<uint8_t> Gradient(int32_t kind, uint8_t flags, FixedPoint a, FixedPoint b, std::vector<int32_t> stops) {
  std::vector<uint8_t> data(848 + 60 * stops.size());
  StoreLE32(data.data() + 8, uint32_t(kind));
  data[12] = flags;
  StoreLE32(data.data() + 16, uint32_t(a.v));
  StoreLE32(data.data() + 20, uint32_t(a.h));
  StoreLE32(data.data() + 24, uint32_t(b.v));
  StoreLE32(data.data() + 28, uint32_t(b.h));
  StoreLE32(data.data() + 32, uint32_t(stops.size()));
  for (size_t k = 0; k < stops.size(); ++k) {
    StoreLE32(data.data() + 848 + 60 * k, uint32_t(stops[k]));
    const ColorRecord colour = Rgb(uint16_t(k * 0x1000), 0, 0);
    std::memcpy(data.data() + 852 + 60 * k, &colour, sizeof colour);
  }
  return data;
}

TEST_F(ShapesTest, GradientsTakeTheirAnglesStagesAndColours) {
  EXPECT_EQ(GradientAngle({0, 0}, {1 << 16, 0}), 180);
  EXPECT_EQ(GradientAngle({0, 0}, {0, 1 << 16}), 90);
  EXPECT_EQ(GradientAngle({0, 0}, {-(1 << 16), 0}), 0);
  EXPECT_EQ(GradientAngle({0, 0}, {0, -(1 << 16)}), 270);

  gColorMode = kColourModeByModel;
  GradientState g;
  std::vector<uint8_t> radial = Gradient(1, 0, {0, 0}, {1 << 16, 0}, {0, 30, 100});
  EXPECT_EQ(ConvertGradient(radial.data(), uint32_t(radial.size()), g), 1);
  ASSERT_EQ(g.stages.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(g.stages[i], (std::array{0.15, 0.5, 0.65, 1.0})[i], 1e-12);
  EXPECT_EQ(g.numStages, 4);
  EXPECT_EQ(g.rgb[3].red, 0x1000) << "c0 c1 c2 c1 c0";
  EXPECT_EQ(g.rgb[4].red, 0);
  radial[12] = 4;
  ConvertGradient(radial.data(), uint32_t(radial.size()), g);
  ASSERT_EQ(g.stages.size(), 2u);
  EXPECT_NEAR(g.stages[0], 0.3, 1e-12);
  EXPECT_EQ(g.rgb[0].red, 0x2000) << "c2 c1 c0";

  const std::vector<uint8_t> rect = Gradient(4, 0, {0, 0}, {0x8000, 1 << 16}, {0, 100});
  ConvertGradient(rect.data(), uint32_t(rect.size()), g);
  EXPECT_EQ(g.type, 3);
  EXPECT_EQ(g.ratio, 0.5);
  EXPECT_EQ(g.centreX, 50);

  gExportDialect = kDialectBasic;
  const std::vector<uint8_t> down = Gradient(2, 0, {0, 0}, {1 << 16, 0}, {0, 100});
  ConvertGradient(down.data(), uint32_t(down.size()), g);
  EXPECT_EQ(g.angle, 1800);
  EXPECT_EQ((std::vector<int16_t>{g.direction[2], g.direction[3]}), (std::vector<int16_t>{-1, 0}));
  SetColourSelectionMode(kColourModeByModel);
  SendGradientRgb(g);
  EXPECT_EQ(Only({"CInterpolatedInterior"}),
            "CInterpolatedInterior (0,0) (0,-1) class 1 colours 2 model-rgb 0 0 0 model-rgb 16 0 0\n");

  // More stops than the lists hold: nothing is read or written past them.
  std::vector<int32_t> many(40, 50);
  const std::vector<uint8_t> big = Gradient(1, 0, {0, 0}, {1 << 16, 0}, many);
  EXPECT_EQ(ConvertGradient(big.data(), uint32_t(big.size()), g), 1);
  EXPECT_EQ(g.colourCount, 31);
  EXPECT_EQ(ConvertGradient(big.data(), 900, g), 0) << "only the stops the data holds: none";
  EXPECT_EQ(g.numStages, -1);
}

// A hatch ink's data: no background and the layers' angles.
std::vector<uint8_t> Hatch(std::vector<int32_t> angles) {
  std::vector<uint8_t> data(8 + 104 * angles.size());
  StoreLE16(data.data() + 4, uint16_t(angles.size()));
  for (size_t i = 0; i < angles.size(); ++i) {
    uint8_t* layer = data.data() + 8 + 104 * i;
    StoreLE32(layer, 1 << 16);
    StoreLE32(layer + 4, uint32_t(angles[i] << 16));
    StoreLE32(layer + 8, 4 << 16);
    const ColorRecord black = Rgb(0, 0, 0);
    std::memcpy(layer + 80, &black, sizeof black);
  }
  return data;
}

TEST_F(ShapesTest, HatchesBecomeStandardIndexesOrDefinedLayers) {
  struct Case {
    std::vector<int32_t> angles;
    int16_t index;
  };
  gExportDialect = kDialectBasic;
  for (const Case& c : {Case{{0}, 2}, Case{{45}, 3}, Case{{90}, 1}, Case{{135}, 4}, Case{{170}, 2}, Case{{200}, 2},
                        Case{{90, 45}, 6}, Case{{45, 135}, 6}, Case{{45, 0}, 5}, Case{{0, 90}, 5}, Case{{}, 0}}) {
    HatchState h;
    const std::vector<uint8_t> data = Hatch(c.angles);
    ConvertHatch(data.data(), uint32_t(data.size()), h);
    EXPECT_EQ(h.index, c.index) << (c.angles.empty() ? -1 : c.angles[0]);
    EXPECT_FALSE(h.opaque);
  }
  gExportDialect = kDialectIllustrator;
  HatchState h;
  std::vector<uint8_t> data = Hatch({45, 135, 90, 0});
  ConvertHatch(data.data(), uint32_t(data.size()), h);
  EXPECT_EQ(h.layers[0].directionX, -100);
  EXPECT_EQ(h.layers[0].directionY, 100);
  EXPECT_EQ(h.layers[1].directionX, -100);
  EXPECT_EQ(h.layers[1].directionY, -100);
  EXPECT_EQ(h.layers[2].directionX, -1);
  EXPECT_EQ(h.layers[3].directionY, 1);
  EXPECT_EQ(h.layers[0].period, 5);
  data = Hatch(std::vector<int32_t>(12, 30));
  ConvertHatch(data.data(), uint32_t(data.size()), h);
  EXPECT_EQ(h.layerCount, 10) << "the layers past the tenth are left out";
  EXPECT_EQ(Checks().back(), "To many hatch layers !");
  ConvertHatch(data.data(), 8 + 104 * 3, h);
  EXPECT_EQ(h.layerCount, 3) << "only the layers the data holds";
}

TEST_F(ShapesTest, TextLinesStartAtTheDrawingPenAndMoveItOn) {
  DrawState& s = State();
  s.fontSize = 10 << 16;
  s.penLocation = {200 << 16, 72 << 16};
  writer.DrawTextLine(nullptr, 0, 0, "Hello", 5, 30 << 16, kVerbFill, 0);
  writer.DrawTextLine(nullptr, 0, 0, "again", 5, 0, kVerbFill, 0);
  // A line longer than the line buffer goes out in pieces at the same point.
  const std::string longLine(600, 'x');
  writer.DrawTextLine(nullptr, 10, 20, longLine.c_str(), int32_t(longLine.size()), 0, kVerbFill, 0);
  EXPECT_EQ(Only({"CText"}),
            "CText (72,200) final 1 \"Hello\"\nCText (102,200) final 1 \"again\"\n"
            "CText (10,20) final 0 \"" +
                std::string(511, 'x') +
                "\"\n"
                "CText (10,20) final 1 \"" +
                std::string(89, 'x') + "\"\n");
  EXPECT_EQ(s.penLocation.h, 10 << 16) << "the last line's advance was 0";
}

}  // namespace
}  // namespace lm::exporter::testing

namespace lm::exporter::testing {
namespace {

// The points of the kit's polygons in the calls, one list per polygon.
std::vector<std::vector<std::pair<int, int>>> Polygons(const std::string& calls) {
  std::vector<std::vector<std::pair<int, int>>> out;
  for (size_t at = calls.find("CPolygon "); at != std::string::npos; at = calls.find("CPolygon ", at + 1)) {
    const std::string line = calls.substr(at, calls.find('\n', at) - at);
    std::vector<std::pair<int, int>> points;
    for (size_t p = line.find('('); p != std::string::npos; p = line.find('(', p + 1)) {
      int x = 0, y = 0;
      if (std::sscanf(line.c_str() + p, "(%d,%d)", &x, &y) == 2) points.emplace_back(x, y);
    }
    out.push_back(points);
  }
  return out;
}

MemBlock RefusingFlatten(const FixedPoint*, int32_t, Fixed) { return nullptr; }

// A pen offset moves the outline off the path by its distance: the square
// of 100 points goes out as the host's outline 10 points off each side.
TEST_F(ShapesTest, APenOffsetSendsTheHostsOutline) {
  const DoublePoint square[] = {{100, 100}, {100, 200}, {200, 200}, {200, 100}, {100, 100}};
  const int32_t counts[] = {5};
  struct Case {
    Fixed offset;
    bool refused;
    int grown;  // how far the polygon's points lie outside the square's
    size_t checks;
  };
  for (const Case c : {Case{0, false, 0, 0}, Case{10 << 16, false, 10, 0}, Case{10 << 16, true, 0, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.offset << " refused " << c.refused);
    State().penOffset = c.offset;
    const auto flatten = procs().FlattenPath;
    if (c.refused) procs().FlattenPath = &RefusingFlatten;
    const size_t checksBefore = Checks().size();
    mark = LastExportTrace().size();
    writer.FPDrawPolygon(2, square, counts, 1);
    procs().FlattenPath = flatten;
    EXPECT_EQ(Checks().size(), checksBefore + c.checks);
    const auto polygons = Polygons(Calls());
    ASSERT_EQ(polygons.size(), 1u) << "the path is never left out";
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    for (const auto& [x, y] : polygons[0]) {
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(std::abs(100 - left), c.grown);
    EXPECT_EQ(std::abs(right - 200), c.grown);
    EXPECT_EQ(std::abs(100 - top), c.grown);
    EXPECT_EQ(std::abs(bottom - 200), c.grown);
    if (c.offset != 0 && !c.refused) {
      std::vector<FixedPoint> fixed;
      for (const DoublePoint& p : square) fixed.push_back({Fixed(p.v * 65536), Fixed(p.h * 65536)});
      MemBlock block = procs().FlattenPath(fixed.data(), 5, c.offset);
      ASSERT_NE(block, nullptr);
      int32_t count = 0;
      std::memcpy(&count, static_cast<uint8_t*>(block) + 4, sizeof count);
      procs().FreeMemBlock(block);
      EXPECT_EQ(polygons[0].size(), size_t(count)) << "the host's points, each of them";
    }
  }
  // A filled square given without its closing point is offset round all
  // four corners, the one where it closes too.
  const DoublePoint open[] = {{100, 100}, {100, 200}, {200, 200}, {200, 100}};
  const int32_t openCounts[] = {4};
  State().penOffset = 10 << 16;
  mark = LastExportTrace().size();
  writer.FPDrawPolygon(2, open, openCounts, 1);
  const auto polygons = Polygons(Calls());
  ASSERT_EQ(polygons.size(), 1u);
  std::set<int> xs, ys;
  for (const auto& [x, y] : polygons[0]) xs.insert(x), ys.insert(y);
  // Out or in as the path turns, but every side alike.
  const std::set<int> out{90, 210}, in{110, 190};
  EXPECT_TRUE(xs == out || xs == in) << "every side 10 points off";
  EXPECT_EQ(ys, xs);
  State().penOffset = 0;
}

}  // namespace
}  // namespace lm::exporter::testing

namespace lm::exporter::testing {
namespace {

TextRunStyleRecord RunStyle(int16_t font, uint8_t bits, InkRef ink) {
  TextRunStyleRecord style{};
  style.recordSize = sizeof style;
  style.font = font;
  style.styleBits = bits;
  style.size = 12;
  style.ink = ink;
  style.scaleNumerator[0] = style.scaleNumerator[1] = style.scaleDenominator[0] = style.scaleDenominator[1] = 1;
  return style;
}

// Each run's style reaches the kit before its text, size unchanged or not:
// its face, its style bits and its own ink (the object's fill without one).
TEST_F(ShapesTest, EachRunsStyleReachesTheKitBeforeItsText) {
  procs().NewDocumentOfKind(kDocumentIllustration);
  const ColorRecord red = Rgb(0xFFFF, 0, 0);
  const InkRef redInk = procs().AddInk(kInkSolid, &red, sizeof red, "");
  ASSERT_NE(redInk, kNoInk);
  State().fillColor = Rgb(0, 0xFFFF, 0);
  struct Case {
    TextRunStyleRecord style;
    const char* expected;
  };
  const Case cases[] = {
      {RunStyle(1, 0, kNoInk),
       "CFontName \"DejaVuSans\"\nCDeviceCoordinateType 1\nCDeviceRealPrecision 0 12 52\n"
       "CCharacterHeight 8.72410033\nCDeviceCoordinateType 0\nCCharacterExpansion 1\n"
       "CTextColour rgb 0 255 0\nCTextStyleBit2 0 "},
      {RunStyle(2, 0x1C, redInk), "CFontName \"DejaVuSerif\"\n"},
      {RunStyle(2, 0x1C, redInk), "CTextColour rgb 255 0 0\nCTextStyleBit2 1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    mark = LastExportTrace().size();
    EXPECT_EQ(writer.SetTextStyle(&c.style, nullptr), 0);
    EXPECT_NE(Calls().find(c.expected), std::string::npos) << Calls();
    EXPECT_EQ(writer.textSize, 12);
  }
  // A record of another layout is refused and sends nothing.
  TextRunStyleRecord other = RunStyle(1, 0, kNoInk);
  other.recordSize = sizeof other - 4;
  const size_t checks = Checks().size();
  mark = LastExportTrace().size();
  EXPECT_EQ(writer.SetTextStyle(&other, nullptr), -1);
  EXPECT_EQ(writer.SetTextStyle(nullptr, nullptr), -1);
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(Checks().size(), checks + 2);
}

}  // namespace
}  // namespace lm::exporter::testing

namespace lm::exporter::testing {
namespace {

using TextRunsTest = KitRunTest;

// The sample's body line: serif, one red sans word, serif again, all of one
// size. Each run's own style reaches the kit before its text, so the word
// goes out in its face.
TEST_F(TextRunsTest, EachRunOfAMixedTextGoesOutInItsStyle) {
  host::LoadDocumentFile(host(), std::filesystem::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
  pages().SetCurrentPage(pages().GetPageByIndex(3));
  EXPECT_EQ(Run(kFormatHpgl, "text.hgl"), 0);
  const std::string trace = filterkit::LastExportTrace();
  const size_t sans = trace.find(" \"sans\"\n");
  ASSERT_NE(sans, std::string::npos) << trace;
  // Between the run before the word and the word: the sans face.
  const size_t line = trace.rfind('\n', sans);
  const size_t before = trace.rfind("\nCText ", line - 1);
  ASSERT_NE(before, std::string::npos);
  const std::string between = trace.substr(before, line - before);
  EXPECT_NE(between.find("\"Body text in a serif face, with a \""), std::string::npos) << between;
  EXPECT_NE(between.find("CFontName \"DejaVuSans\""), std::string::npos) << between;
  EXPECT_EQ(Count(between, "CFontName "), 2u) << "the run's style, then the line's attributes";
}

}  // namespace
}  // namespace lm::exporter::testing
