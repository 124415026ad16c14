// What the pieces of a cut keep, checked against the uncut object: the
// gradient's place and the pattern's alignment in the rendered page
// (ImageMagick compares the pictures), the pie's area (Shapely), the
// attributes; plug-in objects cut as their owner's expansion; the edit
// session refusal and the drag's XOR feedback; undo and redo of a press.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/text.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "knife_documents.h"
#include "knife_fixture.h"
#include "sdk/ink_placement.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/gradient.h"

namespace {

// The documents and drags of knife_documents.h.
using namespace knifetest;

constexpr lm::Fixed CutTestF(double v) { return lm::Fixed(v * 65536); }

class KnifeCut : public knifetest::KnifeHostTest {
 protected:
  void SetUp() override { StartModules({"Knife", "Gradient", "objectprobe"}); }
  lm::HostProcs& procs() { return host().procs(); }
  // A document of these objects, with nothing to undo; its objects.
  std::vector<lm::ObjectRef> OpenShapes(const json& objects) {
    Open(Document(objects));
    host().undo().Clear();
    return Objects();
  }
  // The page at 72 dpi with hard edges, so that pieces meet without a seam.
  void Render(const std::filesystem::path& file) {
    lm::host::RasterTarget raster(lm::FixedRect{0, 0, CutTestF(200), CutTestF(300)}, 72);
    raster.SetAntialias(false);
    host().drawing().SetRaster(&raster);
    EXPECT_EQ(host().drawing().DrawPage(host().documents().current()->pages[0], nullptr), 0);
    host().drawing().SetRaster(nullptr);
    ASSERT_TRUE(raster.WritePng(file));
  }
  lm::InkRef LinearGradient() {
    void* table = nullptr;
    EXPECT_EQ(host().broker().Acquire(lm::kGradientSuiteName, lm::kGradientSuiteVersion, &table), 0);
    auto* suite = static_cast<lm::GradientSuite*>(table);
    lm::GradientStop stops[2]{};
    for (int i = 0; i < 2; ++i) {
      stops[i].position = i * 100;
      stops[i].color =
          lm::ColorRecord{0, {}, 65535, {uint16_t(i ? 0 : 65535), 0, uint16_t(i ? 65535 : 0), 0}, lm::FourCC("rgb ")};
    }
    // Across the rectangle from a fifth in to four fifths, a little down.
    const lm::Fixed geometry[4] = {CutTestF(0.2), CutTestF(0.2), CutTestF(0.6), CutTestF(0.8)};
    const lm::InkRef ink = suite->NewGradientInk(stops, 2, lm::kGradientDirectional, geometry, 0);
    host().broker().Release(lm::kGradientSuiteName, lm::kGradientSuiteVersion);
    return ink;
  }
  lm::InkRef Checks() {
    const lm::PatternInk checks{{0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, {}, {0xFFFF, 0, 0}, 8, 8, 8, 2, 2, 0};
    return procs().AddInk(lm::kInkPattern, &checks, sizeof checks, "Checks");
  }
  // Where the fill's frame lies in the document: the placement's second
  // point and extents (the ones box gradients are drawn in).
  std::vector<double> FillFrame(lm::ObjectRef object) {
    lm::FixedRect b{};
    procs().GetObjectFrame(object, &b);
    lm::InkPlacement p{};
    EXPECT_EQ(procs().GetFillPlacement(object, &p, 1), 0);
    const double down = double(b.bottom - b.top) / p.g[2], across = double(b.right - b.left) / p.g[3];
    const double top = (b.top + p.g[6] * down) / 65536, left = (b.left + p.g[7] * across) / 65536;
    return {top, left, top + p.g[8] * down / 65536, left + p.g[9] * across / 65536};
  }

  lm::testing::TempFolder folder_;
};

// The rendered page after the cut is the page before it: a gradient and a
// placed pattern keep their place in every piece.
TEST_F(KnifeCut, PiecesRenderAsTheUncutObject) {
  if (!lm::testing::HasCommand("compare")) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    const char* name;
    json object;
    bool pattern;
  };
  // Unstroked: a piece's pen would draw along the cut.
  const json oval = {{"kind", 6},
                     {"bounds", {40.0, 50.0, 160.0, 250.0}},
                     {"frame", {40.0, 50.0, 160.0, 250.0}},
                     {"fill", 0},
                     {"flags", {"closed"}}};
  json rect = Rect(50, 60, 150, 240);
  rect.erase("pen");
  rect.erase("stroke");
  const std::vector<Case> cases = {{"linear gradient", rect, false}, {"placed pattern", oval, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lm::ObjectRef object = OpenShapes(json::array({c.object})).at(0);
    const lm::InkRef ink = c.pattern ? Checks() : LinearGradient();
    ASSERT_NE(ink, 0);
    ASSERT_EQ(procs().SetObjectFillInk(object, ink), 0);
    if (c.pattern) {
      // Three and five points off the page's tiling, in a frame twice the oval's size.
      const lm::InkPlacement offset{{CutTestF(6), CutTestF(10), CutTestF(240), CutTestF(400), CutTestF(16),
                                     CutTestF(16), CutTestF(6), CutTestF(10), CutTestF(16), CutTestF(16)}};
      ASSERT_EQ(procs().SetFillPlacement(object, &offset), 0);
    }
    const std::vector<double> frame = FillFrame(object);
    Render(folder_ / "before.png");
    Play(Drag(80, 125));
    const std::vector<lm::ObjectRef> pieces = Objects();
    ASSERT_EQ(pieces.size(), 2u);
    for (lm::ObjectRef piece : pieces) {
      if (c.pattern) {
        EXPECT_EQ(procs().GetObjectFillInk(piece), ink);
        const std::vector<double> at = FillFrame(piece);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i], frame[i], 1.0 / 65536) << i;
      } else {
        // The gradient suite gives each piece a gradient of its own, laid
        // over the piece's box so that it continues the cut object's.
        EXPECT_NE(procs().GetObjectFillInk(piece), ink);
        EXPECT_EQ(procs().GetInkType(procs().GetObjectFillInk(piece)), lm::kGradientToolCode);
      }
    }
    Render(folder_ / "after.png");
    int status = -1;
    const std::string differ =
        lm::testing::RunCommand("/usr/bin/compare -metric AE -fuzz 1% " + (folder_ / "before.png").string() + " " +
                                    (folder_ / "after.png").string() + " null:",
                                &status);
    // The oval's pieces are split Bezier curves in 16.16: a few pixels of
    // its rim, whose centres lie on the outline, may fall the other way.
    EXPECT_LE(std::atof(differ.c_str()), c.pattern ? 20.0 : 0.0) << differ;
    // A placement the pieces lost would show: the uncut object moved by it differs.
    if (c.pattern) {
      const lm::InkPlacement lost = [&] {
        lm::InkPlacement p{};
        procs().GetFillPlacement(pieces[0], &p, 1);
        p.g[0] = p.g[6] = p.g[0] + CutTestF(3);
        return p;
      }();
      ASSERT_EQ(procs().SetFillPlacement(pieces[0], &lost), 0);
      Render(folder_ / "moved.png");
      const std::string moved =
          lm::testing::RunCommand("/usr/bin/compare -metric AE -fuzz 1% " + (folder_ / "before.png").string() + " " +
                                      (folder_ / "moved.png").string() + " null:",
                                  &status);
      EXPECT_GT(std::atof(moved.c_str()), 100.0);
    }
  }
}

// The two pieces of an arc are the pie through its centre: their areas,
// measured by Shapely on the flattened outlines, add up to the pie's.
TEST_F(KnifeCut, AnArcsPiecesShareThePiesArea) {
  const json arc = Arc(10, 120);
  const lm::ObjectRef object = OpenShapes(json::array({arc})).at(0);
  const auto polygon = [&](lm::ObjectRef o, bool pie) {
    lm::MemBlock block = procs().FlattenObjectToPoints(o, 1, 0.00002);
    EXPECT_NE(block, nullptr);
    std::string line;
    const auto* header = static_cast<const lm::PointBlockHeader*>(block);
    const auto* points = reinterpret_cast<const lm::FixedPoint*>(header + 1);
    for (int32_t i = 0; i < header->count; ++i)
      line +=
          std::to_string(lm::FixedToDouble(points[i].h)) + " " + std::to_string(lm::FixedToDouble(points[i].v)) + " ";
    if (pie) line += "160 100";  // the centre
    procs().FreeMemBlock(block);
    return line + "\n";
  };
  const std::string whole = polygon(object, true);
  Play(Drag(70, 85));
  const std::vector<lm::ObjectRef> pieces = Objects();
  ASSERT_EQ(pieces.size(), 2u);
  // Pairs: (pie, first piece), (pie, second piece); the intersections are the pieces' areas.
  const std::string pairs = whole + polygon(pieces[0], false) + whole + polygon(pieces[1], false);
  ASSERT_TRUE(lm::testing::WriteFile(folder_ / "pairs.txt", pairs));
  int exit = -1;
  const std::string out = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/shapely_areas.py " + (folder_ / "pairs.txt").string(),
      &exit, false);
  if (exit == 77) GTEST_SKIP() << "python3-shapely is not installed";
  ASSERT_EQ(exit, 0) << out;
  double unionArea[2], piece[2];
  std::istringstream in(out);
  for (int i = 0; i < 2; ++i) {
    double intersection, bMinusA, aMinusB;
    in >> unionArea[i] >> intersection >> bMinusA >> aMinusB;
    piece[i] = intersection + bMinusA;
  }
  // Each union is the pie itself.
  EXPECT_NEAR(piece[0] + piece[1], unionArea[0], 1e-6 * unionArea[0]);
  EXPECT_GT(piece[0], 0.05 * unionArea[0]);
  EXPECT_GT(piece[1], 0.05 * unionArea[0]);
}

TEST_F(KnifeCut, BothPiecesCarryTheAttributes) {
  const lm::ObjectRef object =
      OpenShapes(json::array({Rect(50, 60, 150, 240, {{"attributes", {{"level", 64}, {"option", 2}}}})})).at(0);
  lm::ObjectAttributeService& attributes = *host().services().objectAttribute;
  ASSERT_EQ(attributes.SetAttributeExtra(object, 77), 0);
  Play(Drag(90, 110));
  const std::vector<lm::ObjectRef> pieces = Objects();
  ASSERT_EQ(pieces.size(), 2u);
  for (lm::ObjectRef piece : pieces) {
    EXPECT_EQ(attributes.GetAttributeLevel(piece), 64);
    EXPECT_EQ(attributes.GetAttributeOption(piece), 2);
    EXPECT_EQ(attributes.HasAttributeExtra(piece), 1);
    EXPECT_EQ(attributes.GetAttributeExtra(piece), 77);
  }
}

// A stored placement that cannot be measured is copied as it is: no
// division by its reference size, no overflow.
TEST_F(KnifeCut, APlacementThatCannotBeMeasuredIsCopied) {
  // As a document stores them, in points; -32768 is the 16.16 word 0x80000000.
  const std::vector<json> placements = {
      json::parse("[3, 4, 0, 80, 8, 8, 0, 0, 0, 0]"),
      json::parse("[3, 4, 90, -80, 8, 8, 0, 0, 0, 0]"),
      json::parse("[-32768, 4, 90, 80, 8, 8, 0, 0, 0, 0]"),
      json::parse("[3, 4, 90, 80, 8, 8, 0, 0, -32768, -32768]"),
  };
  for (const json& stored : placements) {
    SCOPED_TRACE(stored.dump());
    OpenShapes(json::array({Rect(50, 60, 150, 240, {{"penGeometry", stored}, {"penBox", {50, 60, 150, 240}}})}));
    Play(Drag(90, 110));
    ASSERT_EQ(Objects().size(), 2u);
    const json saved = json::parse(Saved())["pages"][0]["layers"][0]["objects"];
    for (const json& piece : saved) EXPECT_EQ(piece["penGeometry"], stored);
  }
}

// The probe expands its objects of even index to a path over their frame
// and declines the others.
TEST_F(KnifeCut, APluginObjectIsCutAsItsExpansionInItsPlace) {
  const auto plugin = [](const char* data, double left) {
    return json{{"kind", lm::kObjectPlugin},
                {"bounds", {50.0, left, 150.0, left + 60}},
                {"frame", {50.0, left, 150.0, left + 60}},
                {"owner", "OPRB"},
                {"plugin", data},
                {"pluginSize", 8}};
  };
  const std::vector<lm::ObjectRef> before = OpenShapes(json::array(
      {Rect(20, 20, 30, 30), plugin("QlJQTwAAAAA=", 40), plugin("QlJQTwEAAAA=", 120), Rect(20, 270, 30, 280)}));
  Play(Drag(90, 110));
  const std::vector<lm::ObjectRef> after = Objects();
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[3], before[2]);  // declined: left as it was
  EXPECT_EQ(after[4], before[3]);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(procs().GetObjectKind(after[i]), lm::kObjectBezier);
    lm::FixedRect b{};
    procs().GetObjectBounds(after[i], &b);
    EXPECT_EQ(b.left, CutTestF(40));
    EXPECT_EQ(b.right, CutTestF(100));
  }
  EXPECT_TRUE(Alerts().empty());
}

// An expansion the knife does not cut (the drag misses its area) gives the
// plug-in object back: the document is as it was.
TEST_F(KnifeCut, AnExpansionTheKnifeMissesLeavesThePluginObject) {
  const json probe = {{"kind", lm::kObjectPlugin},
                      {"bounds", {50.0, 60.0, 150.0, 240.0}},
                      {"frame", {50.0, 60.0, 150.0, 240.0}},
                      {"owner", "OPRB"},
                      {"plugin", "QlJQTwAAAAA="},
                      {"pluginSize", 8}};
  OpenShapes(json::array({probe}));
  const std::string before = Saved();
  // Across a corner of the bounds, outside the area only at the corner's tip:
  // the press cut nothing, and the play stops there.
  EXPECT_THROW(
      Play(json::array({{{"tool", "KNIF"}}, {{"press", {40, 60}}}, {{"move", {50, 55}}}, {{"release", {65, 40}}}})),
      lm::host::PlayScriptError);
  EXPECT_EQ(Saved(), before);
}

TEST_F(KnifeCut, AnEditSessionRefusesThePress) {
  const std::vector<lm::ObjectRef> objects = OpenShapes(json::array(
      {Rect(50, 60, 150, 240), json{{"kind", 2},
                                    {"bounds", {10.0, 10.0, 40.0, 100.0}},
                                    {"frame", {10.0, 10.0, 40.0, 100.0}},
                                    {"content", json::parse(R"({"chars": "Edit", "formats": [{"alignment": -1}],
      "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
      "styles": [{"font": "DejaVu Sans", "ink": {"components": [0, 0, 0, 0], "flags": 0, "model": "rgb ",
      "tint": 65535}, "size": 12.0, "style": 0}]})")}}}));
  const std::string before = Saved();
  ASSERT_EQ(host().text().SetEditObject(objects[1]), 0);
  Play(Drag(90, 110));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"The knife tool cannot be used in edit sessions."});
  EXPECT_EQ(Objects(), objects);
  host().text().EndEdit();
  EXPECT_EQ(Saved(), before);
}

// Each new sample erases the last tail and draws it again one point longer
// (so every tail is drawn twice); the release erases the whole track.
TEST_F(KnifeCut, TheDragsFeedbackIsDrawnAndErasedWithTheXorPen) {
  OpenShapes(json::array({Rect(150, 60, 190, 240)}));
  lm::host::Drawing::DragFeedback& feedback = host().drawing().dragFeedback();
  feedback = {};
  const std::vector<std::pair<double, double>> track = {{20, 20},  {40, 30},  {60, 25}, {80, 40},
                                                        {100, 30}, {120, 45}, {140, 20}};
  json script = json::array({{{"tool", "KNIF"}}, {{"press", {track[0].first, track[0].second}}}});
  for (size_t i = 1; i + 1 < track.size(); ++i) script.push_back({{"move", {track[i].first, track[i].second}}});
  script.push_back({{"release", {track.back().first, track.back().second}}});
  // The track crosses nothing: the play stops at the release.
  EXPECT_THROW(Play(script), lm::host::PlayScriptError);
  std::vector<lm::FixedPoint> points;
  for (const auto& [h, v] : track) points.push_back({CutTestF(v), CutTestF(h)});
  std::vector<std::vector<lm::FixedPoint>> expected;
  for (size_t n = 2; n <= points.size(); ++n) {
    const size_t m = std::min<size_t>(n, 5);
    if (m - 1 >= 2) expected.emplace_back(points.begin() + long(n - m), points.begin() + long(n - 1));
    expected.emplace_back(points.begin() + long(n - m), points.begin() + long(n));
  }
  expected.push_back(points);
  EXPECT_EQ(feedback.xorPolylines, expected);
  EXPECT_EQ(feedback.ends, 1);
}

// Undo of the press gives the saved document of before byte for byte, the
// placements with it; redo gives the pieces again.
TEST_F(KnifeCut, UndoAndRedoOfAPress) {
  const lm::ObjectRef object = OpenShapes(json::array({Rect(50, 60, 150, 240)})).at(0);
  ASSERT_EQ(procs().SetObjectFillInk(object, Checks()), 0);
  const lm::InkPlacement placed{{CutTestF(3), CutTestF(5), CutTestF(100), CutTestF(180), CutTestF(16), CutTestF(16),
                                 CutTestF(3), CutTestF(5), CutTestF(16), CutTestF(16)}};
  ASSERT_EQ(procs().SetFillPlacement(object, &placed), 0);
  host().undo().Clear();
  const std::string before = Saved();
  Play(Drag(90, 110));
  ASSERT_EQ(Objects().size(), 2u);
  const std::string cut = Saved();
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Saved(), before);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(Saved(), cut);
}

}  // namespace
