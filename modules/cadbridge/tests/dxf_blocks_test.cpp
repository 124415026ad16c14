// Blocks, inserts, dimensions and the entities of the second converter set
// (3DFACE, POINT, ELLIPSE, RAY, XLINE, TEXT, fitted POLYLINEs) on the
// stand-in host, one drawing unit being 72 points with y turned downwards.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dxf_blocks.h"
#include "dxf_entities.h"
#include "dxf_layers.h"
#include "dxf_splines.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_test_pairs.h"
#include "dxf_text_codes.h"
#include "engine_host.h"
#include "host/documents.h"
#include "sdk/fixed.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"

namespace lm::cadbridge {
namespace {

using testing::kUnit;
using testing::Pairs;
using testing::Rgb;
using testing::Units;

std::string Block(const std::string& name, double x, double y, const std::string& entities,
                  const std::string& layer = "0") {
  return Pairs({{0, "BLOCK"}, {8, layer}, {2, name}, {70, "0"}, {10, std::to_string(x)}, {20, std::to_string(y)}}) +
         entities + Pairs({{0, "ENDBLK"}, {8, layer}});
}
std::string Line(double x1, double y1, double x2, double y2, const std::string& layer = "0") {
  return Pairs({{0, "LINE"},
                {8, layer},
                {10, std::to_string(x1)},
                {20, std::to_string(y1)},
                {11, std::to_string(x2)},
                {21, std::to_string(y2)}});
}
std::string Insert(const std::string& name, double x, double y,
                   std::initializer_list<std::pair<int, std::string>> extra = {}) {
  std::string text = Pairs({{0, "INSERT"}, {8, "0"}, {2, name}, {10, std::to_string(x)}, {20, std::to_string(y)}});
  for (const auto& [code, value] : extra) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

class DxfBlocksTest : public ::testing::Test {
 protected:
  // Reads a BLOCKS section of `blocks` and an ENTITIES section of `entities`.
  int16_t Read(const std::string& blocks, const std::string& entities) {
    const std::string file =
        "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    // A small buffer, so that expansions seek across refills.
    engine.OpenForReading(file, 64);
    for (const auto* o : Objects()) engine.host.procs().DisposeObject(o->ref);
    DxfImportState& s = Import();
    s = DxfImportState{};
    Stream().lastError = 0;
    s.fileLength = int32_t(file.size());
    s.placementDone = 1;
    s.trackBounds = 1;
    s.header.pdMode = pdMode;
    s.header.pdSize = pdSize;
    s.objectLimit = objectLimit;
    s.fitToPage = fitToPage;
    s.pageWidth = pageWidth, s.pageHeight = pageHeight;
    for (const auto& [name, colour] : layers) AddLayerRecord(name, colour, -1, 1);
    s.drawingBounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    std::string value;
    int16_t code = 0, stop = 0;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(DxfReadGroupCode(&code), 0);
      EXPECT_EQ(DxfReadString(value, 256), 0);
    }
    if (const int16_t status = IndexBlocksSection(&stop); status != 0) return status;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(DxfReadGroupCode(&code), 0);
      EXPECT_EQ(DxfReadString(value, 256), 0);
    }
    return ReadEntitiesSection(&stop);
  }
  std::vector<const host::DrawingObject*> Objects() { return engine.PageObjects(); }
  const host::DrawingObject& Member(const host::DrawingObject& group, size_t i) {
    return *engine.host.documents().FindObject(group.members.at(i));
  }
  Rgb InkColour(InkRef ink) {
    if (ink == 0) return {1, 1, 1};
    const auto* c = static_cast<const ColorRecord*>(engine.host.procs().GetInkData(ink));
    return {c->components[0], c->components[1], c->components[2]};
  }
  FixedRect Bounds(const host::DrawingObject& o) {
    FixedRect box{};
    engine.host.procs().GetObjectBoundsRect(&box, o.ref);
    return box;
  }

  testing::EngineHost engine;
  int16_t pdMode = 0;
  double pdSize = 1.0;  // points
  int32_t objectLimit = kImportObjectLimit;
  int16_t fitToPage = 0;
  Fixed pageWidth = 0, pageHeight = 0;
  std::vector<std::pair<std::string, int16_t>> layers;
};

using Points = std::vector<std::pair<double, double>>;

TEST_F(DxfBlocksTest, InsertsPlaceTheirBlockAsGroupsScaledTurnedAndMoved) {
  const std::string blocks = Block("MARK", 10, 5, Line(10, 5, 20, 5)) + Block("EMPTY", 0, 0, "") +
                             Block("OUTER", 0, 0, Insert("MARK", 0, 0, {{41, "2"}}));
  struct Case {
    const char* what;
    std::string entities;
    Points points;  // of the first group's line
  } const cases[] = {
      {"base point (10, 5) lands at the insertion point", Insert("MARK", 0, 0), {{0, 0}, {10, 0}}},
      {"rotation 90 about the insertion point", Insert("MARK", 100, 0, {{50, "90"}}), {{100, 0}, {100, 10}}},
      {"x scale -1 mirrors", Insert("MARK", 50, 0, {{41, "-1"}}), {{50, 0}, {40, 0}}},
      {"no 41 or 42 after an x scale of 3 is scale 1",
       Insert("MARK", 0, 0, {{41, "3"}}) + Insert("MARK", 0, 10),
       {{0, 0}, {30, 0}}},
      {"nested: the inner placement first", Insert("OUTER", 5, 5, {{50, "90"}}), {{5, 5}, {5, 25}}},
      {"two attributes after it",
       Insert("MARK", 0, 0, {{66, "1"}}) + Pairs({{0, "ATTRIB"}, {1, "A"}, {0, "ATTRIB"}, {1, "B"}, {0, "SEQEND"}}),
       {{0, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Read(blocks, c.entities + Insert("EMPTY", 0, 0)), 0);
    const auto objects = Objects();
    ASSERT_GE(objects.size(), 1u);
    const host::DrawingObject* group = objects[0];
    ASSERT_EQ(group->kind(), kObjectGroup);
    // Nested blocks give a group in a group.
    while (Member(*group, 0).kind() == kObjectGroup) group = &Member(*group, 0);
    EXPECT_EQ(Units(Member(*group, 0).points), c.points);
    // The empty block left no group behind.
    for (const auto* o : objects) EXPECT_FALSE(o->kind() == kObjectGroup && o->members.empty());
  }
  // Inserted twice: two groups, each with its own line.
  ASSERT_EQ(Read(blocks, Insert("MARK", 0, 0) + Insert("MARK", 0, 20)), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_NE(objects[0]->members.at(0), objects[1]->members.at(0));
  EXPECT_EQ(Units(Member(*objects[1], 0).points), (Points{{0, 20}, {10, 20}}));
}

// The copies of a MINSERT's grid, its attributes' texts and a table's
// picture: each reference stays one object, its leaves where ezdxf puts them.
TEST_F(DxfBlocksTest, GridsAttributesAndTablesPlaceEveryCopyAndText) {
  layers = {{"RED", 1}};
  const std::string blocks = Block("MARK", 10, 5, Line(10, 5, 20, 5)) + Block("*T1", 0, 0, Line(0, 0, 10, 0));
  const auto attribute = [](const std::string& text, double x, const char* flags) {
    return Pairs({{0, "ATTRIB"},
                  {8, "RED"},
                  {10, std::to_string(x)},
                  {20, "2"},
                  {40, "0.5"},
                  {2, "TAG"},
                  {1, text},
                  {70, flags}});
  };
  const std::string seqend = Pairs({{0, "SEQEND"}});
  // The lines' starts and the texts' left edges and characters, in the
  // order the copies come: row by row, column by column.
  const auto leaves = [&](const host::DrawingObject& o, Points* starts, std::vector<std::string>* texts,
                          std::vector<double>* lefts, const auto& self) -> void {
    if (o.kind() == kObjectGroup) {
      for (size_t i = 0; i < o.members.size(); ++i) self(Member(o, i), starts, texts, lefts, self);
    } else if (o.kind() == kObjectText) {
      texts->push_back(o.extras().text.chars);
      lefts->push_back(std::round(FixedToDouble(o.header.frame.left) / kUnit * 1000) / 1000);
    } else {
      starts->push_back(Units(o.points).at(0));
    }
  };
  struct Case {
    const char* what;
    std::string entities;
    Points starts;
    std::vector<std::string> texts;
    std::vector<double> lefts;
  } const cases[] = {
      {"3 columns 30 apart, 2 rows 20 apart",
       Insert("MARK", 0, 0, {{70, "3"}, {71, "2"}, {44, "30"}, {45, "20"}}),
       {{0, 0}, {30, 0}, {60, 0}, {0, 20}, {30, 20}, {60, 20}},
       {},
       {}},
      {"the grid turns with the insert, unscaled",
       Insert("MARK", 0, 0, {{70, "2"}, {44, "30"}, {50, "90"}, {41, "2"}}),
       {{0, 0}, {0, 30}},
       {},
       {}},
      {"rows without a spacing stand in one place, made once",
       Insert("MARK", 0, 0, {{70, "2"}, {71, "4"}, {44, "30"}}),
       {{0, 0}, {30, 0}},
       {},
       {}},
      {"a visible attribute shows, an invisible one does not",
       Insert("MARK", 0, 0, {{66, "1"}}) + attribute("shown", 1, "0") + attribute("hidden", 3, "1") + seqend,
       {{0, 0}},
       {"shown"},
       {1}},
      {"each copy of a grid has its attributes, moved with it",
       Insert("MARK", 0, 0, {{66, "1"}, {70, "2"}, {44, "30"}}) + attribute("A", 1, "0") + seqend,
       {{0, 0}, {30, 0}},
       {"A", "A"},
       {1, 31}},
      {"a table's picture at the table's place, its cells dropped",
       Pairs({{0, "ACAD_TABLE"},
              {100, "AcDbEntity"},
              {8, "0"},
              {100, "AcDbBlockReference"},
              {2, "*T1"},
              {10, "100"},
              {20, "50"},
              {100, "AcDbTable"},
              {2, "NOT-A-BLOCK"},
              {10, "7"},
              {20, "7"},
              {1, "cell"}}),
       {{100, 50}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Read(blocks, c.entities + Line(0, 90, 1, 90)), 0);
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    Points starts;
    std::vector<std::string> texts;
    std::vector<double> lefts;
    leaves(*objects[0], &starts, &texts, &lefts, leaves);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(lefts, c.lefts);
    // The block takes the insert's colour, not that of its attributes' layer.
    const host::DrawingObject* block = objects[0];
    while (Member(*block, 0).kind() == kObjectGroup) block = &Member(*block, 0);
    EXPECT_NE(InkColour(block->header.penInk), (Rgb{65535, 0, 0}));
  }
  // A table whose picture the file lacks is left out and named.
  ASSERT_EQ(Read(blocks, Pairs({{0, "ACAD_TABLE"}, {100, "AcDbBlockReference"}, {2, "*T9"}})), 0);
  EXPECT_TRUE(Objects().empty());
  ASSERT_EQ(Import().leftOut.size(), 1u);
  EXPECT_EQ(Import().leftOut[0].first, "ACAD_TABLE (without its block)");
}

TEST_F(DxfBlocksTest, BlockTableReadsOnlyWhatBlocksHold) {
  // The first of two same-named blocks answers; "ENDSEC" as a text does not end the pass.
  const std::string blocks = Block("B", 0, 0, Line(0, 0, 1, 0) + Pairs({{0, "TEXT"}, {1, "ENDSEC"}, {40, "1"}})) +
                             Block("B", 0, 0, Line(0, 0, 5, 0)) + Block("LATER", 0, 0, Line(0, 0, 3, 0));
  ASSERT_EQ(Read(blocks, Insert("B", 0, 0) + Insert("LATER", 0, 0)), 0);
  EXPECT_EQ(FindBlockNumber("B"), 1);
  EXPECT_EQ(FindBlockNumber("LATER"), 3);
  EXPECT_EQ(FindBlockNumber("b"), -1);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(Units(Member(*objects[0], 0).points), (Points{{0, 0}, {1, 0}}));
  EXPECT_EQ(Member(*objects[0], 1).kind(), kObjectText);
  EXPECT_EQ(Units(Member(*objects[1], 0).points), (Points{{0, 0}, {3, 0}}));
}

TEST_F(DxfBlocksTest, BadBlocksAreBadDataAndLeaveNothingBehindButEndlessInsertsAreLeftOut) {
  const std::string self = Block("SELF", 0, 0, Line(0, 0, 1, 0) + Insert("SELF", 1, 0));
  const std::string ring = Block("A", 0, 0, Insert("B", 0, 0)) + Block("B", 0, 0, Line(0, 0, 1, 1) + Insert("A", 0, 0));
  std::string deep;
  for (int i = 0; i < 70; ++i) deep += Block("D" + std::to_string(i), 0, 0, Insert("D" + std::to_string(i + 1), 0, 0));
  deep += Block("D70", 0, 0, Line(0, 0, 1, 0));
  struct Case {
    const char* what;
    std::string blocks, entities;
  } const cases[] = {
      {"blocks nested deeper than 64", deep, Insert("D0", 0, 0)},
      {"an undefined block", "", Insert("NONE", 0, 0)},
      {"an attribute list without SEQEND", Block("M", 0, 0, Line(0, 0, 1, 0)),
       Insert("M", 0, 0, {{66, "1"}}) + Pairs({{0, "ATTRIB"}, {1, "A"}, {0, "LINE"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.blocks, Line(0, 0, 2, 2) + c.entities), kStatusBadData);
    EXPECT_EQ(Stream().lastError, kStatusBadData);
    // Only the line before the failing entity stays (the driver removes it with the rest).
    EXPECT_EQ(Objects().size(), 1u);
  }
  // An insert of a block inside itself would never end, and a dimension
  // whose block the file lacks has nothing to draw: those are left out, and
  // counted for the import's report, not the whole file.
  const struct {
    const char* what;
    std::string blocks, entities;
    int32_t recursive;
  } leftOut[] = {
      {"a block that inserts itself", self, Insert("SELF", 0, 0), 1},
      {"two blocks that insert each other", ring, Insert("A", 0, 0), 1},
      {"a DIMENSION of an undefined block", "", Pairs({{0, "DIMENSION"}, {2, "*D9"}}), 0},
  };
  for (const auto& c : leftOut) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.blocks, Line(0, 0, 2, 2) + c.entities), 0);
    EXPECT_EQ(Import().recursiveInsertsLeftOut, c.recursive);
    EXPECT_EQ(Import().leftOut.size(), c.recursive != 0 ? 0u : 1u);
    EXPECT_EQ(Units(Objects().at(0)->points), (Points{{0, 0}, {2, 2}}));
  }
}

TEST_F(DxfBlocksTest, ObjectsBeyondTheLimitStopTheImport) {
  // Each insert makes three objects (the group and two lines): a limit of 5
  // stops the second insert, which leaves nothing of itself.
  const std::string blocks = Block("L", 0, 0, Line(0, 0, 1, 0) + Line(0, 1, 1, 1));
  objectLimit = 5;
  EXPECT_EQ(Read(blocks, Insert("L", 0, 0) + Insert("L", 0, 5) + Insert("L", 0, 9)), kStatusTooManyObjects);
  EXPECT_EQ(Stream().lastError, kStatusTooManyObjects);
  EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(DxfBlocksTest, DimensionsPlaceTheirPictureWithTheEnclosingInsert) {
  layers = {{"BLUE", 5}};
  const std::string picture = Block(
      "*D1", 0, 0,
      Line(0, 0, 4, 0, "BLUE") + Pairs({{0, "LINE"}, {8, "0"}, {62, "1"}, {10, "0"}, {20, "1"}, {11, "4"}, {21, "1"}}));
  const std::string dimension = Pairs({{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {62, "3"}, {10, "0"}, {20, "0"}});
  const std::string holder = Block("HOLDER", 0, 0, dimension);
  ASSERT_EQ(Read(picture + holder, dimension + Insert("HOLDER", 100, 0, {{41, "2"}})), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  // Outside a block: at its own coordinates, one group, each entity in its own colour.
  const host::DrawingObject& own = *objects[0];
  ASSERT_EQ(own.kind(), kObjectGroup);
  ASSERT_EQ(own.members.size(), 2u);
  EXPECT_EQ(Units(Member(own, 0).points), (Points{{0, 0}, {4, 0}}));
  EXPECT_EQ(InkColour(Member(own, 0).header.penInk), (Rgb{0, 0, 65535}));
  EXPECT_EQ(InkColour(Member(own, 1).header.penInk), (Rgb{65535, 0, 0}));
  // Inside the inserted block: with the insert's scale and position.
  const host::DrawingObject& inner = Member(*objects[1], 0);
  EXPECT_EQ(Units(Member(inner, 0).points), (Points{{100, 0}, {108, 0}}));
}

TEST_F(DxfBlocksTest, InsertRestoresTheColourBeforeIt) {
  layers = {{"RED", 1}, {"BLUE", 5}};
  const std::string blocks = Block("B", 0, 0, Line(0, 0, 1, 0, "BLUE"));
  const std::string circle = Pairs({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}});
  ASSERT_EQ(Read(blocks, Line(0, 0, 1, 1, "RED") + Insert("B", 0, 0) + circle), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects.back()->kind(), kObjectOval);
  EXPECT_EQ(InkColour(objects.back()->header.penInk), (Rgb{65535, 0, 0}));
  // Also when the insert itself stands on a layer of another colour, as a
  // grid of copies or a table does.
  const std::string table =
      Pairs({{0, "ACAD_TABLE"}, {100, "AcDbEntity"}, {8, "BLUE"}, {100, "AcDbBlockReference"}, {2, "B"}});
  for (const std::string& reference :
       {Insert("B", 0, 0, {{8, "BLUE"}}), Insert("B", 0, 0, {{8, "BLUE"}, {70, "2"}, {44, "3"}}), table}) {
    ASSERT_EQ(Read(blocks, Line(0, 0, 1, 1, "RED") + reference + circle), 0);
    EXPECT_EQ(InkColour(Objects().back()->header.penInk), (Rgb{65535, 0, 0}));
  }
}

TEST_F(DxfBlocksTest, FacesArePolygonsAndPointsMarks) {
  layers = {{"RED", 1}};
  const auto face = [](const char* fourthX, std::initializer_list<std::pair<int, std::string>> extra) {
    std::string f =
        Pairs({{0, "3DFACE"}, {8, "RED"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}});
    for (const auto& [code, value] : extra) f += std::to_string(code) + "\n" + value + "\n";
    return f + Pairs({{13, fourthX}, {23, "1"}});
  };
  // The fourth corner on the third: a triangle; elsewhere a quadrilateral.
  const std::string triangle = face("1", {}), quad = face("0", {{62, "3"}});
  ASSERT_EQ(Read("", triangle + quad), 0);
  auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(Units(objects[0]->points), (Points{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
  EXPECT_EQ(InkColour(objects[0]->header.fillInk), (Rgb{65535, 0, 0}));
  EXPECT_EQ(Units(objects[1]->points), (Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
  EXPECT_EQ(InkColour(objects[1]->header.fillInk), (Rgb{0, 65535, 0}));
  EXPECT_EQ(InkColour(objects[1]->header.penInk), (Rgb{0, 65535, 0}));

  const std::string point = Pairs({{0, "POINT"}, {10, "1"}, {20, "1"}});
  struct Case {
    int16_t mode;
    std::vector<int8_t> kinds;  // the object, then a group's members
  } const marks[] = {
      {0, {kObjectLine}},
      {1, {kObjectLine}},
      {2, {kObjectGroup, kObjectLine, kObjectLine}},
      {34, {kObjectGroup, kObjectLine, kObjectLine, kObjectOval}},
      {64, {kObjectGroup, kObjectLine, kObjectLine, kObjectLine, kObjectLine, kObjectLine}},
      {66, {kObjectGroup, kObjectLine, kObjectLine, kObjectLine, kObjectLine, kObjectLine, kObjectLine}},
      {5, {}},
  };
  pdSize = 4;
  for (const Case& c : marks) {
    SCOPED_TRACE(c.mode);
    pdMode = c.mode;
    ASSERT_EQ(Read("", point + Pairs({{0, "POINT"}, {8, "DEFPOINTS"}, {10, "9"}, {20, "9"}})), 0);
    objects = Objects();
    std::vector<int8_t> kinds;
    for (const auto* o : objects) {
      kinds.push_back(o->kind());
      for (size_t i = 0; i < o->members.size(); ++i) kinds.push_back(Member(*o, i).kind());
    }
    EXPECT_EQ(kinds, c.kinds);
  }
  // The dot is one point long; the plus's strokes are 2 $PDSIZE long.
  pdMode = 2;
  ASSERT_EQ(Read("", point), 0);
  const auto& plus = *Objects().at(0);
  EXPECT_EQ(FixedToDouble(Member(plus, 0).points[1].h - Member(plus, 0).points[0].h), 8.0);
  // Inside a block, where the block puts it.
  pdMode = 0;
  ASSERT_EQ(Read(Block("P", 0, 0, point), Insert("P", 10, 0)), 0);
  const auto& dot = Member(*Objects().at(0), 0);
  EXPECT_EQ(FixedToDouble(dot.points[0].h), 11 * kUnit - 0.5);
  EXPECT_EQ(FixedToDouble(dot.points[0].v), -kUnit);
}

TEST_F(DxfBlocksTest, EllipsesRaysAndConstructionLines) {
  layers = {{"RED", 1}};
  const auto ellipse = [](const char* x, const char* y, std::initializer_list<std::pair<int, std::string>> extra = {}) {
    std::string e = Pairs({{0, "ELLIPSE"}, {8, "RED"}, {10, "0"}, {20, "0"}, {11, x}, {21, y}, {40, "0.5"}});
    for (const auto& [code, value] : extra) e += std::to_string(code) + "\n" + value + "\n";
    return e;
  };
  struct Case {
    const char *x, *y;
    double width, height;  // of the turned oval's box, drawing units
  } const ovals[] = {{"-4", "0", 8, 4}, {"0", "4", 4, 8}, {"0", "-4", 4, 8}, {"-3", "4", 0, 0}};
  for (const Case& c : ovals) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y);
    ASSERT_EQ(Read("", ellipse(c.x, c.y)), 0);
    const auto& o = *Objects().at(0);
    ASSERT_EQ(o.kind(), kObjectOval);
    EXPECT_EQ(InkColour(o.header.penInk), (Rgb{65535, 0, 0}));
    const FixedRect box = Bounds(o);
    if (c.width == 0) {
      // Major axis (-3, 4): half-axis 5, turned by about 126.87 degrees; the
      // host bounds the turned 10 by 5 frame, 10 |sin| + 5 |cos| = 11 high.
      EXPECT_NEAR(FixedToDouble(box.bottom - box.top) / kUnit, 11, 0.01);
      // The drawing's bounds take in the turned oval.
      EXPECT_NEAR(FixedToDouble(Import().drawingBounds.bottom - Import().drawingBounds.top) / kUnit, 11, 0.01);
      continue;
    }
    EXPECT_NEAR(FixedToDouble(box.right - box.left) / kUnit, c.width, 0.01);
    EXPECT_NEAR(FixedToDouble(box.bottom - box.top) / kUnit, c.height, 0.01);
  }
  // A half ellipse is a path of two quarter segments from (4, 0) to (-4, 0).
  ASSERT_EQ(Read("", ellipse("4", "0", {{41, "0"}, {42, "3.141592653589793"}})), 0);
  const auto& half = *Objects().at(0);
  ASSERT_EQ(half.kind(), kObjectBezier);
  ASSERT_EQ(half.points.size(), 8u);
  EXPECT_EQ(Units({half.points.front(), half.points[3], half.points.back()}), (Points{{4, 0}, {0, 2}, {-4, 0}}));
  // In a block scaled by 2 and turned 90 degrees, the half-axes go with it.
  ASSERT_EQ(Read(Block("E", 0, 0, ellipse("4", "0")), Insert("E", 0, 0, {{41, "2"}, {42, "2"}, {50, "90"}})), 0);
  const FixedRect box = Bounds(Member(*Objects().at(0), 0));
  EXPECT_NEAR(FixedToDouble(box.right - box.left) / kUnit, 8, 0.01);
  EXPECT_NEAR(FixedToDouble(box.bottom - box.top) / kUnit, 16, 0.01);

  const std::string direction = Pairs({{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
  ASSERT_EQ(Read("", "0\nRAY\n" + direction + "0\nXLINE\n" + direction), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(Units(objects[0]->points), (Points{{0, 0}, {200, 0}}));
  EXPECT_EQ(Units(objects[1]->points), (Points{{-200, 0}, {200, 0}}));
  // Cut at the end of the file: nothing.
  engine.OpenForReading("10\n0\n20\n", 64);
  ObjectRef none = -1;
  EXPECT_NE(DispatchEntity("ELLIPSE", &none, nullptr), 0);
  EXPECT_EQ(none, -1);
}

TEST_F(DxfBlocksTest, ControlCodesBecomeTheirCharacters) {
  // The signs come from the module's strings.
  constexpr StringResource kSigns[] = {{1054, "\xB0"}, {1055, "\xB1"}, {1056, "\xD8"}};
  ModuleResources resources{};
  resources.name = "cadbridge";
  resources.strings = ResourceList(kSigns);
  ModuleInstance = &resources;
  struct Case {
    std::string in, out;
  } const cases[] = {
      {"45%%d", "45\xB0"},
      {"%%p0.5",
       "\xB1"
       "0.5"},
      {"%%c20",
       "\xD8"
       "20"},
      {"100%%%", "100%"},
      {"%%D", "D"},
      {"%%o", "o"},
      {"end%%", "end"},
      {"%%uword", "%%uword"},
      {"\x7F\x80\x81", "\xA1\xB1\xBF"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    TranslateControlCodes(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
  ModuleInstance = nullptr;
}

TEST_F(DxfBlocksTest, TextsTakeTheirLayerColourUnderlineAndTurn) {
  layers = {{"RED", 1}};
  const auto text = [](const std::string& value, std::initializer_list<std::pair<int, std::string>> extra = {}) {
    std::string t = Pairs({{0, "TEXT"}, {10, "1"}, {20, "1"}, {40, "0.25"}, {1, value}});
    for (const auto& [code, v] : extra) t += std::to_string(code) + "\n" + v + "\n";
    return t;
  };
  ASSERT_EQ(Read("", text("A", {{62, "3"}, {8, "RED"}}) + text("%%uone%%u two") + text("%%u%%uplain")), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  const auto& red = objects[0]->extras().text;
  EXPECT_EQ(red.chars, "A");
  EXPECT_EQ(InkColour(red.styles.at(size_t(red.runs.at(0).style)).ink), (Rgb{65535, 0, 0}));
  EXPECT_EQ(objects[0]->header.penInk, 0);
  EXPECT_EQ(objects[0]->header.fillInk, 0);
  const auto underlined = [](const host::TextContent& t, size_t at) {
    int16_t style = 0;
    for (const TextRun& run : t.runs)
      if (size_t(run.first) <= at) style = run.style;
    return (t.styles.at(size_t(style)).face & kFaceUnderline) != 0;
  };
  const auto& two = objects[1]->extras().text;
  EXPECT_EQ(two.chars, "one two");
  EXPECT_TRUE(underlined(two, 0));
  EXPECT_FALSE(underlined(two, 4));
  const auto& plain = objects[2]->extras().text;
  EXPECT_EQ(plain.chars, "plain");
  EXPECT_FALSE(underlined(plain, 0));
  // A text of only codes makes an empty text; a 64 KB text keeps its first 256 characters.
  ASSERT_EQ(Read("", text("%%u%%u") + text(std::string(65536, 'x'))), 0);
  EXPECT_EQ(Objects().at(1)->extras().text.chars.size(), 256u);
}

// A multi-line text of a column width wraps at it and grows downwards to
// hold its lines; without one, a paragraph is one line.
TEST_F(DxfBlocksTest, MultiLineTextsWrapAtTheirColumnWidth) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  const auto mtext = [&](std::initializer_list<std::pair<int, std::string>> extra) {
    std::string t = Pairs({{0, "MTEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, words}});
    for (const auto& [code, v] : extra) t += std::to_string(code) + "\n" + v + "\n";
    return t;
  };
  ASSERT_EQ(Read("", mtext({{41, "20"}}) + mtext({})), 0);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  const FixedRect column = objects[0]->header.frame, line = objects[1]->header.frame;
  EXPECT_NEAR(FixedToDouble(column.right - column.left) / kUnit, 20, 0.01);
  // 200 characters of a 1-unit height do not fit 20 units: several lines.
  EXPECT_GT(FixedToDouble(column.bottom - column.top) / kUnit, 3);
  EXPECT_LT(FixedToDouble(line.bottom - line.top) / kUnit, 2);
  EXPECT_GT(FixedToDouble(line.right - line.left) / kUnit, 40);
}

TEST_F(DxfBlocksTest, FontsComeFromTheCommentTheStyleOrTheFallbacks) {
  engine.OpenForReading("", 64);
  const auto name = [this](int16_t number) {
    uint8_t counted[256] = {};
    engine.host.procs().GetFontName(number, counted);
    return std::string(reinterpret_cast<const char*>(counted + 1), counted[0]);
  };
  DxfStyleRecord shapeFont, installed;
  std::snprintf(shapeFont.name, sizeof shapeFont.name, "PLAIN");
  std::snprintf(shapeFont.font, sizeof shapeFont.font, "romans");
  std::snprintf(installed.name, sizeof installed.name, "SANS");
  std::snprintf(installed.font, sizeof installed.font, "%s", name(3).c_str());
  Import().styles = {shapeFont, installed};
  // A shape font the host does not have falls back as a style the table lacks does.
  const int16_t fallback = FontForText("NONE", "");
  EXPECT_NE(fallback, 0);
  EXPECT_EQ(FontForText("PLAIN", ""), fallback);
  EXPECT_EQ(FontForText("SANS", ""), 3);
  // The export's comment names a font the host has: it wins over the style's.
  EXPECT_EQ(FontForText("SANS", name(2)), 2);
  EXPECT_EQ(FontForText("SANS", "No Such Font"), 3);
}

TEST_F(DxfBlocksTest, TextsArePlacedByTheirJustificationAndTurnedWithTheirBlock) {
  const auto text = [](const char* justification) {
    return Pairs(
        {{0, "TEXT"}, {10, "1"}, {20, "1"}, {11, "3"}, {21, "2"}, {40, "0.25"}, {1, "Mark"}, {72, justification}});
  };
  // The edge the alignment keeps where the box was put (the host sizes the
  // box to its text): the left one at the insertion point, or for right
  // alignment the right one 10 points past the alignment point.
  struct Case {
    const char* justification;
    bool right;
    double edge;  // drawing units
    int16_t alignment;
  } const cases[] = {{"0", false, 1, 0},
                     {"1", false, 1, 0},
                     {"2", true, 3 + 10 / kUnit, -1},
                     {"3", false, 1, 4},
                     {"4", false, std::nan(""), 4},
                     {"5", false, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.justification);
    ASSERT_EQ(Read("", text(c.justification)), 0);
    const host::DrawingObject& o = *Objects().at(0);
    if (!std::isnan(c.edge)) {
      EXPECT_NEAR(FixedToDouble(c.right ? o.header.frame.right : o.header.frame.left) / kUnit, c.edge, 0.001);
    }
    // The run's paragraph format, from 1; 0 is the default, left aligned.
    const int16_t paragraph = o.extras().text.styles.at(size_t(o.extras().text.runs.at(0).style)).paragraph;
    EXPECT_EQ(paragraph == 0 ? 0 : o.extras().text.paragraphs.at(size_t(paragraph) - 1).alignment, c.alignment);
    // The box stands on the baseline through the insertion point.
    if (std::string(c.justification) != "4") {
      EXPECT_NEAR(FixedToDouble(o.header.frame.bottom) / kUnit, -1, 0.001);
    }
  }
  // A height that rounds below one point is drawn at the 8-point floor.
  ASSERT_EQ(Read("", Pairs({{0, "TEXT"}, {40, "0.001"}, {1, "tiny"}})), 0);
  const host::TextContent& tiny = Objects().at(0)->extras().text;
  EXPECT_GE(tiny.styles.at(size_t(tiny.runs.at(0).style)).size, 8);
  // On a page the drawing was fitted to, the floor stops where the text
  // would reach off the page: a long text near the right edge, level or
  // turned to point up, keeps to the page at a smaller size (never below
  // its own); near the left edge it keeps the floor.
  fitToPage = 1, pageWidth = 612 << 16, pageHeight = 792 << 16;
  const std::string words = "a long note of forty characters or so...";
  struct Placed {
    const char *x, *y, *turn;
    bool floor;
  } const places[] = {{"0.5", "-5", "0", true}, {"8", "-5", "0", false}, {"1", "-1", "90", false}};
  for (const Placed& p : places) {
    SCOPED_TRACE(std::string(p.x) + ", " + p.y + " turned " + p.turn);
    ASSERT_EQ(Read("", Pairs({{0, "TEXT"}, {10, p.x}, {20, p.y}, {40, "0.001"}, {50, p.turn}, {1, words}})), 0);
    const host::DrawingObject& o = *Objects().at(0);
    const FixedRect box = Bounds(o);
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= pageWidth && box.bottom <= pageHeight)
        << FixedToDouble(box.left) << " " << FixedToDouble(box.top) << " " << FixedToDouble(box.right) << " "
        << FixedToDouble(box.bottom);
    const auto& style = o.extras().text.styles.at(size_t(o.extras().text.runs.at(0).style));
    const double size = style.size + style.sizeFraction / 65536.0;
    if (p.floor) {
      EXPECT_GE(size, 8);
    } else {
      EXPECT_LT(size, 8);
      EXPECT_GT(size, 1) << "as large as the room allows";
    }
  }
  fitToPage = 0, pageWidth = pageHeight = 0;
  // The block's turn adds to the text's: a block at 270 turns it half a turn
  // from one whose x axis points up, which turns it as group 50 = 90 does.
  const auto angle = [this](const std::string& blocks, const std::string& entities) {
    EXPECT_EQ(Read(blocks, entities), 0);
    const auto objects = Objects();
    const host::DrawingObject* o = objects.at(0);
    if (o->kind() == kObjectGroup) o = &Member(*o, 0);
    EXPECT_TRUE(o->extras().transform.has_value());
    const double degrees =
        o->extras().transform ? std::atan2(o->extras().transform->m[1], o->extras().transform->m[0]) * 180 / M_PI : 0;
    return std::fmod(degrees + 360, 360);
  };
  const std::string plain = Pairs({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "T"}});
  const double own = angle("", Pairs({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "90"}, {1, "T"}}));
  const double up = angle(Block("T", 0, 0, plain), Insert("T", 5, 5, {{50, "90"}}));
  const double down = angle(Block("T", 0, 0, plain), Insert("T", 5, 5, {{50, "270"}}));
  EXPECT_NEAR(up, own, 0.01);
  EXPECT_NEAR(std::fmod(down - up + 360, 360), 180, 0.01);
  // Colour 0 in a block on a layer of colour 7 takes the default text ink,
  // or black where the host has none (a text without ink draws nothing).
  ASSERT_EQ(Read(Block("C", 0, 0, Pairs({{0, "TEXT"}, {62, "0"}, {40, "1"}, {1, "C"}})), Insert("C", 0, 0)), 0);
  const host::TextContent& byBlock = Member(*Objects().at(0), 0).extras().text;
  const InkRef ink = byBlock.styles.at(size_t(byBlock.runs.at(0).style)).ink;
  const InkRef defaultInk = engine.host.globals().hostContext->defaultTextInk;
  if (defaultInk != 0) {
    EXPECT_EQ(ink, defaultInk);
  } else {
    EXPECT_NE(ink, 0) << "an ink of its own, black";
  }
}

TEST_F(DxfBlocksTest, SplineFramesBecomeBezierPaths) {
  const auto frame = [](std::initializer_list<std::pair<double, double>> points, int16_t flags) {
    std::vector<PolylineVertex> vertices;
    for (const auto& [x, y] : points) {
      PolylineVertex v;
      v.flags = flags;
      v.colour = int16_t(vertices.empty() ? 1 : 3);
      v.penWidth = 0x2000;
      v.point = {DoubleToFixed(-y * kUnit), DoubleToFixed(x * kUnit)};
      vertices.push_back(v);
    }
    return vertices;
  };
  engine.OpenForReading("", 64);
  Import() = DxfImportState{};
  ObjectRef out = -1;
  ASSERT_EQ(SplineFrameToBezier(frame({{0, 0}, {1, 1}}, 16), &out), 0);
  EXPECT_EQ(out, -1);
  ASSERT_EQ(SplineFrameToBezier(frame({{0, 0}, {1, 1}, {2, 0}}, 16), &out), 0);
  ASSERT_NE(out, -1);
  EXPECT_TRUE(engine.host.documents().FindObject(out)->points.empty());
  // Four control points: the one segment is the frame itself.
  ASSERT_EQ(SplineFrameToBezier(frame({{0, 0}, {1, 2}, {3, 2}, {4, 0}}, 16), &out), 0);
  const auto& one = *engine.host.documents().FindObject(out);
  EXPECT_EQ(Units(one.points), (Points{{0, 0}, {1, 2}, {3, 2}, {4, 0}}));
  // The first vertex's colour.
  EXPECT_EQ(InkColour(one.header.penInk), (Rgb{65535, 0, 0}));
  // Curve-fit: flags 16 are no frame points; four of 22 close in four segments.
  ASSERT_EQ(CurveFitFrameToBezier(frame({{0, 0}, {6, 0}, {6, 6}, {0, 6}}, 16), &out), 0);
  EXPECT_EQ(out, -1);
  ASSERT_EQ(CurveFitFrameToBezier(frame({{0, 0}, {6, 0}, {6, 6}, {0, 6}}, 22), &out), 0);
  const auto& closed = *engine.host.documents().FindObject(out);
  ASSERT_EQ(closed.points.size(), 16u);
  EXPECT_EQ(closed.points.front(), closed.points.back());
  // The segment of frame points 0 to 3 starts at (Q0 + 4 Q1 + Q2) / 6.
  EXPECT_EQ(Units({closed.points[0], closed.points[1]}), (Points{{5, 1}, {6, 2}}));
}

}  // namespace
}  // namespace lm::cadbridge
