// The host operations tools that cut objects into new ones rely on: the
// edit-session question, the XOR drag feedback, ink placements (kept in the
// document file and through undo), arc angles, attribute extras and their
// copy, and the expansion of plug-in objects by their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/text.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "object_probe_messages.h"
#include "sdk/ink_placement.h"
#include "sdk/sdk.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"

namespace {

using nlohmann::json;

constexpr lm::Fixed CutF(int v) { return v << 16; }

json Shape(int kind, json extra = json::object()) {
  json o = {{"kind", kind}, {"bounds", {10, 20, 50, 100}}, {"frame", {10, 20, 50, 100}}, {"flags", {"closed"}}};
  o.update(extra);
  return o;
}

class CutSupportTest : public ::testing::Test {
 protected:
  void SetUp() override { modules.Start({"objectprobe"}); }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  // A new document whose first layer holds `objects`; its objects in order.
  std::vector<lm::ObjectRef> Open(const json& objects) {
    json file = json::parse(lm::host::SaveDocumentText(host(), procs().NewDocumentOfKind(lm::kDocumentIllustration)));
    procs().CloseDocument(host().documents().currentRef());
    file["pages"][0]["layers"][0]["objects"] = objects;
    document = lm::host::LoadDocumentText(host(), file.dump());
    lm::PageService& pages = *host().services().page;
    std::vector<lm::ObjectRef> out;
    const lm::LayerRef layer = pages.GetCurrentLayer();
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) out.push_back(pages.GetObjectByIndex(layer, i));
    return out;
  }
  std::string Saved() { return lm::host::SaveDocumentText(host(), document); }

  lm::testing::ModuleHost modules;
  lm::DocumentRef document = 0;
};

TEST_F(CutSupportTest, AnEditSessionIsOpenWhileATextIsEdited) {
  const json content = json::parse(R"({"chars": "Knife", "formats": [{"alignment": -1}],
      "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
      "styles": [{"font": "DejaVu Sans", "ink": {"components": [0, 0, 0, 0], "flags": 0, "model": "rgb ",
      "tint": 65535}, "size": 24.0, "style": 0}]})");
  const std::vector<lm::ObjectRef> objects = Open(json::array({Shape(lm::kObjectText, {{"content", content}})}));
  EXPECT_EQ(procs().IsInEditSession(), 0);
  ASSERT_EQ(host().text().SetEditObject(objects[0]), 0);
  EXPECT_NE(procs().IsInEditSession(), 0);
  host().text().EndEdit();
  EXPECT_EQ(procs().IsInEditSession(), 0);
}

TEST_F(CutSupportTest, PolylinesDrawnWithTheXorPenAndTheFeedbacksEndAreKept) {
  lm::DrawPortProcs& port = host().drawing().port();
  const lm::FixedPoint line[3] = {{CutF(1), CutF(2)}, {CutF(3), CutF(4)}, {CutF(5), CutF(6)}};
  port.ResetPen();
  port.DrawPolygon(lm::kVerbFrame, line, 3);  // the copy pen: not feedback
  port.SetPenMode(lm::kPenXor);
  port.DrawPolygon(lm::kVerbFrame, line, 2);
  port.DrawPolygon(lm::kVerbFill, line, 3);  // an area, not a line
  port.DrawPolygon(lm::kVerbFrame, line, 3);
  procs().EndDragFeedback();
  const auto& feedback = host().drawing().dragFeedback();
  ASSERT_EQ(feedback.xorPolylines.size(), 2u);
  EXPECT_EQ(feedback.xorPolylines[0], std::vector<lm::FixedPoint>(line, line + 2));
  EXPECT_EQ(feedback.xorPolylines[1], std::vector<lm::FixedPoint>(line, line + 3));
  EXPECT_EQ(feedback.ends, 1);
  // Straight lines are kept apart, from and to, only with the XOR pen.
  port.ResetPen();
  port.DrawLine(&line[0], &line[1]);
  port.SetPenMode(lm::kPenXor);
  port.DrawLine(&line[1], &line[2]);
  port.SetPenLocation(line[0].h, line[0].v);
  port.LineTo(&line[2]);
  EXPECT_EQ(feedback.xorLines, (std::vector<std::vector<lm::FixedPoint>>{{line[1], line[2]}, {line[0], line[2]}}));
  EXPECT_EQ(feedback.xorPolylines.size(), 2u);
}

// Without a stored placement a box fill spans the bounds and a pattern
// starts at the page's origin; a set placement is kept in the file and
// undone as one step.
TEST_F(CutSupportTest, PlacementsDefaultToWhereTheInkLiesAndAreKept) {
  const std::vector<lm::ObjectRef> objects = Open(json::array({Shape(lm::kObjectRect), Shape(lm::kObjectOval)}));
  const lm::PatternInk checks{
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {}, {0xFFFF, 0xFFFF, 0xFFFF}, 8, 8, 8, 1, 1, 0};
  const lm::InkRef pattern = procs().AddInk(lm::kInkPattern, &checks, sizeof checks, "Checks");
  ASSERT_EQ(procs().SetObjectFillInk(objects[1], pattern), 0);
  lm::InkPlacement p{};
  ASSERT_EQ(procs().GetFillPlacement(objects[0], &p, 1), 0);
  const lm::InkPlacement box{{0, 0, CutF(40), CutF(80), CutF(40), CutF(80), 0, 0, CutF(40), CutF(80)}};
  EXPECT_EQ(std::vector<lm::Fixed>(p.g, p.g + 10), std::vector<lm::Fixed>(box.g, box.g + 10));
  ASSERT_EQ(procs().GetFillPlacement(objects[1], &p, 1), 0);
  const std::optional<lm::DoublePoint> start =
      lm::PlacementPoint(lm::FixedRect{CutF(10), CutF(20), CutF(50), CutF(100)}, p);
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->h, 0.0);
  EXPECT_EQ(start->v, 0.0);

  host().undo().Clear();
  const std::string before = Saved();
  const lm::InkPlacement placed{{CutF(3), CutF(5), CutF(40), CutF(80), CutF(8), CutF(8), CutF(3), CutF(5), 0, 0}};
  ASSERT_EQ(procs().SetPenPlacement(objects[1], &placed), 0);
  EXPECT_EQ(procs().GetFillPlacement(-7, &p, 1), -1);
  lm::InkPlacement read{};
  ASSERT_EQ(procs().GetPenPlacement(objects[1], &read, 1), 0);
  EXPECT_EQ(std::vector<lm::Fixed>(read.g, read.g + 10), std::vector<lm::Fixed>(placed.g, placed.g + 10));
  const json stored = json::parse(Saved())["pages"][0]["layers"][0]["objects"][1]["penGeometry"];
  EXPECT_EQ(stored, json::parse("[3.0, 5.0, 40.0, 80.0, 8.0, 8.0, 3.0, 5.0, 0.0, 0.0]"));
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Saved(), before);
}

TEST_F(CutSupportTest, ArcAnglesOnlyForArcs) {
  const std::vector<lm::ObjectRef> objects = Open(
      json::array({Shape(lm::kObjectArc, {{"arc", {{"start", 30.5}, {"sweep", -120.0}}}}), Shape(lm::kObjectOval)}));
  lm::Fixed start = 1, sweep = 1;
  EXPECT_EQ(procs().GetArcAngles(objects[0], &start, &sweep), 0);
  EXPECT_EQ(start, lm::Fixed(30.5 * 65536));
  EXPECT_EQ(sweep, CutF(-120));
  EXPECT_EQ(procs().GetArcAngles(objects[1], &start, &sweep), -1);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(sweep, 0);
}

TEST_F(CutSupportTest, AttributeExtrasAreKeptAndCopiedWithTheLevel) {
  const std::vector<lm::ObjectRef> objects = Open(
      json::array({Shape(lm::kObjectRect, {{"attributes", {{"level", 64}, {"option", 3}}}}), Shape(lm::kObjectOval)}));
  lm::ObjectAttributeService& attributes = *host().services().objectAttribute;
  EXPECT_EQ(attributes.HasAttributeExtra(objects[0]), 0);
  EXPECT_EQ(attributes.GetAttributeExtra(objects[0]), 0);
  ASSERT_EQ(attributes.SetAttributeExtra(objects[0], -5), 0);
  ASSERT_EQ(attributes.SetAttributeExtra(objects[1], 9), 0);
  EXPECT_EQ(attributes.GetAttributeExtra(objects[0]), -5);

  // Through the file, then copied over the oval's own.
  lm::host::LoadDocumentText(host(), Saved());
  lm::PageService& pages = *host().services().page;
  const lm::ObjectRef rect = pages.GetObjectByIndex(pages.GetCurrentLayer(), 1);
  const lm::ObjectRef oval = pages.GetObjectByIndex(pages.GetCurrentLayer(), 2);
  EXPECT_EQ(attributes.HasAttributeExtra(rect), 1);
  EXPECT_EQ(attributes.GetAttributeExtra(rect), -5);
  ASSERT_EQ(attributes.CopyObjectAttributes(rect, oval), 0);
  EXPECT_EQ(attributes.GetAttributeExtra(oval), -5);
  EXPECT_EQ(attributes.GetAttributeLevel(oval), 64);
  EXPECT_EQ(attributes.GetAttributeOption(oval), 3);
  EXPECT_EQ(attributes.CopyObjectAttributes(rect, -3), -1);
}

// The probe expands objects of even index into a path over the frame and
// declines the others; an owner that is not loaded is reported once.
TEST_F(CutSupportTest, PluginObjectsAreExpandedByTheirOwners) {
  const auto plugin = [](const char* owner, const char* data) {
    return json{{"kind", lm::kObjectPlugin},
                {"bounds", {10, 20, 50, 100}},
                {"frame", {10, 20, 50, 100}},
                {"owner", owner},
                {"plugin", data},
                {"pluginSize", 8}};
  };
  const std::vector<lm::ObjectRef> objects =
      Open(json::array({plugin("OPRB", "QlJQTwAAAAA="), plugin("OPRB", "QlJQTwEAAAA="), plugin("ABSN", "AAAAAAAAAAA="),
                        plugin("ABSN", "AAAAAAAAAAA="), Shape(lm::kObjectOval)}));
  lm::ObjectRef made = 0;
  ASSERT_EQ(procs().ExpandPluginObject(objects[0], &made), 0);
  ASSERT_NE(made, -1);
  EXPECT_EQ(procs().GetObjectKind(made), lm::kObjectBezier);
  lm::FixedRect bounds{};
  procs().GetObjectBounds(made, &bounds);
  EXPECT_EQ(bounds, (lm::FixedRect{CutF(10), CutF(20), CutF(50), CutF(100)}));
  lm::ObjectPosition where{};
  EXPECT_EQ(host().services().page->FindObjectLayer(0, made, &where), 0);
  host().services().object->DisposeObject(made);

  EXPECT_EQ(procs().ExpandPluginObject(objects[1], &made), 0);
  EXPECT_EQ(made, -1);
  ::testing::internal::CaptureStderr();
  for (int i : {2, 3}) {
    EXPECT_EQ(procs().ExpandPluginObject(objects[size_t(i)], &made), 0);
    EXPECT_EQ(made, -1);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "lumaro: objects of 'ABSN' are not expanded: their module is not loaded\n");
  EXPECT_EQ(procs().ExpandPluginObject(objects[4], &made), -1);
  EXPECT_EQ(made, -1);
}

}  // namespace
