// The transparency tools as the host drives them: a drag on a plain object
// lays a transparency of the tool's kind, a chosen tool converts the one
// there, a right click asks for a level, and a selection the tool cannot
// use is refused with the alert.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "edit_recording.h"
#include "gradient_fixture.h"
#include "gradient_objects.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_pointer.h"
#include "host_testing/test_files.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/selection_service.h"

namespace {

using namespace gradient_test;
using lm::FourCC;
using nlohmann::json;

constexpr const char* kDoesNotApply =
    "The tool does not apply to the current selection. Either no object is selected or the selection contains an "
    "object not valid for this tool.";

class TransparencyTools : public EngineTest {
 protected:
  TransparencyTools() {
    host_.Start({"Gradient"});
    json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json"));
    json& layer = document["pages"][0]["layers"][0]["objects"];
    layer = json::array();
    for (double left : {0.0, 300.0}) {
      layer.push_back(json{{"kind", 4},
                           {"frame", {0, left, 100, left + 200}},
                           {"bounds", {0, left, 100, left + 200}},
                           {"fill", 0},
                           {"flags", json::array({"closed"})}});
    }
    lm::host::LoadDocumentText(host_.host(), document.dump());
  }
  lm::ObjectRef Object(int index) {
    return lm::host::ObjectAtPath(host_.host(), "/pages/0/layers/0/objects/" + std::to_string(index));
  }
  lm::host::Ui& ui() { return host_.host().ui(); }
  void Select(lm::ObjectRef object) {
    lm::Services().selection->DeselectAll();
    ASSERT_EQ(lm::Services().selection->SelectObject(object, nullptr, 1, 0), 0);
  }
  // Chooses the tool as the user does; its answer.
  int32_t Choose(const char (&code)[5]) {
    lm::PaletteTool* tool = ui().FindTool(FourCC(code));
    EXPECT_NE(tool, nullptr) << code;
    if (ui().currentTool() != nullptr && ui().currentTool() != tool) ui().SendToolEvent(lm::TM_TOOL_DESELECT, nullptr);
    ui().SelectTool(tool);
    return ui().SendToolEvent(lm::TM_TOOL_SELECTED, nullptr);
  }
  void Drag(double y0, double x0, double y1, double x1) {
    ui().mouse().Drag({lm::DoubleToFixed(y0), lm::DoubleToFixed(x0)}, {lm::DoubleToFixed(y1), lm::DoubleToFixed(x1)},
                      8);
    ui().mouse().Play();
  }
  // The object's transparency: kind, levels and points in whole percents,
  // or kind 0 without one.
  std::vector<int32_t> Transparency(lm::ObjectRef object) {
    lm::ObjectAttributeService& attributes = *lm::Services().objectAttribute;
    int32_t kind = 0;
    lm::ObjectRef mask = -1;
    if (attributes.HasObjectAttribute(object, &kind) == 0 || attributes.GetAttributeObject(object, &mask, 0, 0, 0) == 0)
      return {0};
    const lm::InkRef ink = lm::Host().GetObjectFillInk(mask);
    auto read = lm::ReadGradientInk(lm::Host().GetInkData(ink), lm::Host().GetInkDataSize(ink));
    if (!read) return {-1};
    const lm::GradientInkHeader& h = read->header;
    std::vector<int32_t> out{h.kind};
    for (const lm::GradientStop& s : read->stops) out.push_back(s.color.components[0] == 0 ? s.position : -s.position);
    return out;
  }
  size_t Alerts(const char* message) {
    size_t n = 0;
    for (const auto& shown : host_.host().alerts().shown()) n += shown.message == message;
    return n;
  }
};

// A drag with the Elliptical tool on a plain object lays an elliptical
// transparency from level 0 at the press to 100 at the release; a press
// without a drag on the other object lays nothing.
TEST_F(TransparencyTools, ADragOnAPlainObjectLaysOneOfTheToolsKind) {
  Select(Object(0));
  ASSERT_EQ(Choose("OBEl"), 1);
  Drag(50, 100, 50, 190);
  const std::vector<int32_t> laid = Transparency(Object(0));
  ASSERT_GE(laid.size(), 3u);
  EXPECT_EQ(laid[0], lm::kGradientElliptical);
  // The grey of level 0 is black at the start (0), white at the end.
  EXPECT_EQ(laid[1], 0);
  EXPECT_EQ(laid.back(), -100);

  Select(Object(1));
  ui().mouse()
      .Press({lm::DoubleToFixed(50), lm::DoubleToFixed(400)})
      .Release({lm::DoubleToFixed(50), lm::DoubleToFixed(400)});
  ui().mouse().Play();
  EXPECT_EQ(Transparency(Object(1)), std::vector<int32_t>{0});
}

// Choosing the Directional tool on an object with a radial transparency
// makes it directional at once; choosing it again on the same kind is
// refused with the alert, as is a tool chosen on no selection.
TEST_F(TransparencyTools, ChoosingConvertsAndARepeatIsRefused) {
  EXPECT_EQ(Choose("OBRc"), 0);
  EXPECT_EQ(Alerts(kDoesNotApply), 1u);
  EXPECT_EQ(Choose("ObVg"), 0);
  EXPECT_EQ(Alerts(kDoesNotApply), 2u);
  Select(Object(0));
  ASSERT_EQ(Choose("OBRd"), 1);
  Drag(50, 100, 50, 150);
  ASSERT_EQ(Transparency(Object(0))[0], lm::kGradientRadial);
  ASSERT_EQ(Choose("OBDc"), 1);
  EXPECT_EQ(Transparency(Object(0))[0], lm::kGradientDirectional);
  EXPECT_EQ(Alerts(kDoesNotApply), 2u);
  EXPECT_EQ(Choose("OBDc"), 0);
  EXPECT_EQ(Alerts(kDoesNotApply), 3u);
  // While recorded steps replay nobody is there to answer it.
  lm::ActionService& actions = *host_.host().services().action;
  ASSERT_EQ(actions.BeginPlayback(), 0);
  EXPECT_EQ(Choose("OBDc"), 0);
  EXPECT_EQ(actions.EndPlayback(), 0);
  EXPECT_EQ(Alerts(kDoesNotApply), 3u);
}

// A right click on a directional transparency's middle opens the level
// pop-up there: the slider let go at 0.3 adds a stop of level 30 half way;
// a pop-up closed beside it adds nothing; a click off the gradient none.
TEST_F(TransparencyTools, ARightClickAsksForALevel) {
  Select(Object(0));
  ASSERT_EQ(Choose("OBDc"), 1);
  Drag(50, 0, 50, 200);
  ASSERT_EQ(Transparency(Object(0)).size(), 3u);
  lm::ToolContextEvent click{{lm::DoubleToFixed(50), lm::DoubleToFixed(100)}, {50, 100}};
  EXPECT_EQ(ui().SendToolEvent(lm::TM_TOOL_CONTEXT_MENU, &click), 1);
  EXPECT_EQ(Transparency(Object(0)).size(), 3u) << "cancelled";
  ui().script().SetValue(5603, 0.3);
  EXPECT_EQ(ui().SendToolEvent(lm::TM_TOOL_CONTEXT_MENU, &click), 1);
  const std::vector<int32_t> stops = Transparency(Object(0));
  ASSERT_EQ(stops.size(), 4u);
  EXPECT_EQ(stops[2], -50);
  lm::ToolContextEvent off{{lm::DoubleToFixed(300), lm::DoubleToFixed(100)}, {300, 100}};
  EXPECT_EQ(ui().SendToolEvent(lm::TM_TOOL_CONTEXT_MENU, &off), 0);
}

// Each tool answers its name; the spiral has a name but no button.
TEST_F(TransparencyTools, NamesAndButtons) {
  const struct {
    char code[5];
    const char* name;
  } cases[] = {{"OBRd", "Radial Transparency tool"},
               {"OBDc", "Directional Transparency Tool"},
               {"OBRc", "Rectangular Transparency Tool"},
               {"OBEl", "Elliptical Transparency Tool"}};
  for (const auto& c : cases) {
    ui().SelectTool(ui().FindTool(FourCC(c.code)));
    char buffer[64] = {};
    lm::ToolNameRecord record{buffer, int32_t(sizeof buffer), 0};
    EXPECT_EQ(ui().SendToolEvent(lm::TM_TOOL_GET_NAME, &record), 1);
    EXPECT_STREQ(buffer, c.name);
    EXPECT_EQ(record.size, int32_t(std::string(c.name).size()));
    EXPECT_EQ(record.given, 1);
  }
  EXPECT_EQ(ui().FindTool(FourCC("OBSp")), nullptr);
}

// The Vector Gradient tool spreads the gradient over the selection's union:
// a text counts across by its lines, not its wide frame, so a rectangle
// beside it gets a union box as wide as the rectangle.
TEST_F(TransparencyTools, AVectorGradientOverATextSpansItsLines) {
  json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json"));
  json& layer = document["pages"][0]["layers"][0]["objects"];
  json text;
  for (const json& page : document["pages"])
    for (const json& l : page["layers"])
      for (const json& o : l["objects"])
        if (o["kind"] == 2 && text.is_null()) text = o;
  ASSERT_FALSE(text.is_null());
  text["frame"] = text["bounds"] = {0, 0, 100, 400};
  text["content"]["chars"] = "Lu";
  text["content"]["formats"] = json::array({json{{"alignment", 0}}});  // flush left
  layer = json::array({text, json{{"kind", 4},
                                  {"frame", {200, 0, 300, 100}},
                                  {"bounds", {200, 0, 300, 100}},
                                  {"fill", 0},
                                  {"flags", json::array({"closed"})}}});
  lm::host::LoadDocumentText(host_.host(), document.dump());
  lm::FixedRect lines{};
  ASSERT_EQ(lm::Host().GetTextBounds(Object(0), &lines), 0);
  ASSERT_LT(lines.right, lm::IntToFixed(100)) << "two letters end well inside the rectangle's width";
  Select(Object(0));
  ASSERT_EQ(lm::Services().selection->SelectObject(Object(1), nullptr, 1, 0), 0);
  ASSERT_EQ(Choose("ObVg"), 1);
  Drag(150, 10, 150, 90);
  lm::FillGeometry placed{};
  ASSERT_EQ(lm::Host().GetFillPlacement(Object(1), &placed, 1), 0);
  EXPECT_EQ(placed.g[5], lm::IntToFixed(100)) << "the union's width";
  EXPECT_EQ(placed.g[4], lm::IntToFixed(300)) << "the union's height";
  EXPECT_EQ(placed.g[0], lm::IntToFixed(-200)) << "the union's top above the rectangle";
}

// Recorded steps replay onto the selected object's transparency when it
// has no colour gradient: a kind step converts it, its placement kept, and
// a level step sets its level; an object with neither refuses them.
TEST_F(TransparencyTools, StepsReplayOntoATransparency) {
  lm::GradientRecord radial{};
  radial.kind = lm::kGradientRadial;
  radial.startPoint = {50 << 16, 50 << 16}, radial.endPoint = {50 << 16, 100 << 16};
  radial.startLevel = 0, radial.endLevel = 100 << 16;
  ASSERT_EQ(lm::gradient::ApplyRecordToObject(Object(1), &radial), 0);
  const auto placed = [](lm::ObjectRef object) {
    lm::GradientRecord r{};
    EXPECT_EQ(lm::gradient::GetObjectGradient(object, &r, 1), 0);
    return std::vector<int32_t>{r.kind, r.startPoint.v, r.startPoint.h, r.endPoint.v, r.endPoint.h, r.startLevel};
  };
  const int16_t rectangular = lm::gradient::StoredKind(lm::kGradientRectangular);
  const int32_t level = 30;
  Select(Object(1));
  EXPECT_EQ(lm::gradient::PerformEditStep(lm::gradient::kStepKind, &rectangular, sizeof rectangular), 0);
  EXPECT_EQ(lm::gradient::PerformEditStep(lm::gradient::kStepStartLevel, &level, sizeof level), 0);
  EXPECT_EQ(placed(Object(1)),
            (std::vector<int32_t>{lm::kGradientRectangular, 50 << 16, 50 << 16, 50 << 16, 100 << 16, 30 << 16}));
  Select(Object(0));
  EXPECT_EQ(lm::gradient::PerformEditStep(lm::gradient::kStepStartLevel, &level, sizeof level), lm::kResultRefused);
  EXPECT_EQ(Transparency(Object(0)), std::vector<int32_t>{0});
}

}  // namespace
