// The selected object's colour taken up by the colour manager, and the inks
// of selected text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "color_state.h"
#include "colors_fixture.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui_play.h"
#include "host_testing/test_files.h"
#include "selection_color.h"
#include "shell/text_inks.h"

namespace {

using namespace colors_test;
using namespace lm::colors;
using lm::GetTextInks;
using nlohmann::json;

json Rect(double at, int fill) {
  return json{{"kind", 4},
              {"frame", {at, at, at + 10, at + 10}},
              {"bounds", {at, at, at + 10, at + 10}},
              {"fill", fill},
              {"pen", 1},
              {"stroke", 0},
              {"flags", json::array({"closed"})}};
}

json Group(json members) {
  return json{{"kind", 99}, {"frame", {0, 0, 100, 100}}, {"bounds", {0, 0, 100, 100}}, {"members", members}};
}

// The sample document with extra objects on its first layer.
std::string DocumentWith(std::initializer_list<json> objects) {
  json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json"));
  json& layer = document["pages"][0]["layers"][0]["objects"];
  for (const json& object : objects) layer.push_back(object);
  return document.dump();
}

class SelectionColor : public EngineTest {
 protected:
  void Open(const std::string& text) { lm::host::LoadDocumentText(host_.host(), text); }
  void SelectOnly(const std::string& path) {
    const lm::ObjectRef object = lm::host::ObjectAtPath(host_.host(), path);
    ASSERT_NE(object, lm::kNoObject) << path;
    host_.host().documents().ClearSelection();
    ASSERT_EQ(host_.host().documents().Select(object), 0);
  }
  void SetUp() override {
    ModuleColorState() = DefaultColorState();
    ModuleColorState().current = Color("cmyk", 1, 2, 3, 4);
  }
};

TEST_F(SelectionColor, ASolidFillBecomesTheCurrentColor) {
  Open(DocumentWith({}));
  SelectOnly("/pages/0/layers/0/objects/1");  // the oval, filled with "Blue"
  PickUpSelectionColor();
  const ColorManagerState& state = ModuleColorState();
  EXPECT_EQ(state.current.model, lm::FourCC("rgb "));
  EXPECT_EQ(state.current.components[0], 10280);
  EXPECT_EQ(state.current.components[2], 51400);
  EXPECT_EQ(state.pane, kPaneRgbBars);
  EXPECT_STREQ(state.name, "Blue");
  EXPECT_EQ(std::memcmp(&state.starting, &state.current, sizeof state.current), 0);
}

TEST_F(SelectionColor, GroupsAndObjectsWithoutASolidInkLeaveTheColor) {
  Open(DocumentWith({Group({Rect(0, 0), Rect(20, 2)})}));
  const lm::ColorRecord before = ModuleColorState().current;
  for (const char* path : {"/pages/0/layers/0/objects/7", "/pages/0/layers/0/objects/3"}) {  // the group, the arc
    SelectOnly(path);
    PickUpSelectionColor();
    EXPECT_EQ(std::memcmp(&ModuleColorState().current, &before, sizeof before), 0) << path;
  }
  host_.host().documents().ClearSelection();
  PickUpSelectionColor();
  EXPECT_EQ(std::memcmp(&ModuleColorState().current, &before, sizeof before), 0);
}

TEST_F(SelectionColor, TextOfMixedFillInksHasNoFillInk) {
  Open(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json"));
  SelectOnly("/pages/0/layers/0/objects/0");
  lm::InkRef fill = -5, pen = -5;
  GetTextInks(fill, pen);
  EXPECT_EQ(fill, 0);
  const lm::ColorRecord before = ModuleColorState().current;
  PickUpSelectionColor();
  EXPECT_EQ(std::memcmp(&ModuleColorState().current, &before, sizeof before), 0);
}

TEST_F(SelectionColor, TextsInGroupsOfMoreThanFiftyMembersGiveNoInks) {
  const json text = json::parse(lm::testing::ReadText(
      std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json"))["pages"][0]["layers"][0]["objects"][0];
  json plain = text;
  // One paragraph and one run of one style, with no style sheet entries.
  plain["content"]["runs"] = json::array({{{"first", 0}, {"style", 0}}});
  plain["content"]["paragraphs"] = json::array({{{"first", 0}, {"format", 0}}});
  plain["content"]["formats"] = json::array({plain["content"]["formats"][0]});
  json style = plain["content"]["styles"][0];
  style["ink"] = {{"components", {0, 0, 65535, 0}}, {"flags", 0}, {"model", "rgb "}, {"tint", 65535}};
  plain["content"]["styles"] = json::array({style});
  json small = json::array({plain, Rect(0, 0)});
  json inner = json::array({plain});
  for (int i = 0; i < 49; ++i) inner.push_back(Rect(i, 0));
  // 2 members outside, 50 inside: 52 in all.
  Open(DocumentWith({Group(small), Group(json::array({plain, Group(inner)}))}));
  lm::InkRef fill = 0, pen = 0;
  SelectOnly("/pages/0/layers/0/objects/7");
  EXPECT_NE(GetTextInks(fill, pen), 0);
  EXPECT_NE(fill, 0);
  SelectOnly("/pages/0/layers/0/objects/8");
  EXPECT_EQ(GetTextInks(fill, pen), 0);
  EXPECT_EQ(fill, 0);
  EXPECT_EQ(pen, 0);
}

}  // namespace
