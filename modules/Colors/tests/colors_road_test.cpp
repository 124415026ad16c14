// The command line's road: a played script opens the Color Manager over the
// selected rectangle, takes its colour to Grayscale through the RGB
// button's menu and applies it; the written document and its rendering show
// the grey; values typed into the bars pane do the same.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"

namespace {

std::string Check(const std::string& args, int* status) {
  return lm::testing::RunCommand(std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/check_fill.py ") + args, status);
}

class ColorsRoad : public lm::testing::LumaroRoad {
 protected:
  ColorsRoad() : LumaroRoad({"Colors.LMT"}) {}
  std::string Play(const std::string& script, int* status) {
    std::ofstream(Path("colours.json")) << script;
    return Lumaro("play " LUMARO_SOURCE_DIR "/samples/sample.json " + Path("colours.json") + " " + Path("out.json"),
                  status);
  }
};

TEST_F(ColorsRoad, TheAppliedGreyIsWrittenAndRendered) {
  int status = 0;
  const std::string said = Play(
      R"([{"select": ["/pages/0/layers/0/objects/0"]},
          {"menu": ["Palettes", "Color Manager"]},
          {"dialog": [1102, {"arrow": 1566, "choose": "Grayscale"}]}, {"dialog": [3]}])",
      &status);
  ASSERT_EQ(status, 0) << said;
  // The sample's rectangle was filled with "Red" (RGB 56540 10280 10280).
  std::istringstream fill(Check(Path("out.json") + " /pages/0/layers/0/objects/0", &status));
  ASSERT_EQ(status, 0);
  std::string model;
  int level = -1;
  fill >> model >> level;
  EXPECT_EQ(model, "gray");
  EXPECT_GT(level, 0);
  EXPECT_LT(level, 65535);

  const std::string rendered = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << rendered;
  // The rectangle covers (72, 72) to (252, 172) points; its middle is grey.
  std::istringstream pixel(Check(Path("out.png") + " 162 122", &status));
  ASSERT_EQ(status, 0);
  int r = -1, g = -1, b = -1;
  pixel >> r >> g >> b;
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
  EXPECT_GT(r, 20);
  EXPECT_LT(r, 235);
}

// Each pane's road: the played steps choose a colour and Apply gives it to
// the rectangle; the written fill has the pane's model (and name), and
// ImageMagick finds the rendered rectangle's inside all of the colour.
TEST_F(ColorsRoad, EachPanesColorIsWrittenAndRendered) {
  struct Row {
    const char* steps;
    const char* model;
    const char* name;    // "" : not checked
    const char* colour;  // nullptr: not checked
  };
  const Row rows[] = {
      {R"({"dialog": [1102, {"arrow": 1566, "choose": "RGB Bars"}]},
          {"dialog": [1134, "255"]}, {"dialog": [1135, "0"]}, {"dialog": [1136, "0"]})",
       "rgb", "", "#ff0000"},
      // C typed 150 counts as 100.
      {R"({"dialog": [1102, {"arrow": 1565, "choose": "CMYK Bars"}]},
          {"dialog": [1134, "0"]}, {"dialog": [1135, "150"]}, {"dialog": [1136, "100"]}, {"dialog": [1137, "0"]})",
       "cmyk", "", "#ff0000"},
      // The wheel's right rim at lightness 50.
      {R"({"dialog": [1102, {"arrow": 1567, "choose": "HSL Wheel"}]},
          {"dialog": [1220, "50"]}, {"dialog": [1211, {"at": [78, 40]}]})",
       "rgb", "", "#ff0000"},
      // Half of red mixed with white.
      {R"({"dialog": [1102, {"arrow": 1566, "choose": "RGB Bars"}]},
          {"dialog": [1134, "255"]}, {"dialog": [1135, "0"]}, {"dialog": [1136, "0"]},
          {"dialog": [1102, {"arrow": 1566, "choose": "RGB Tints"}]}, {"dialog": [1206, "50"]})",
       "rgb", "", "#ff8080"},
      // C 0 and M 100 picked in the field, Y 100 and K 0 typed.
      {R"({"dialog": [1102, {"arrow": 1565, "choose": "CMYK Swatch"}]},
          {"dialog": [1281, "100"]}, {"dialog": [1282, "0"]}, {"dialog": [1270, {"at": [19, 116]}]})",
       "cmyk", "", "#ff0000"},
      {R"({"dialog": [1102, 1568]}, {"dialog": [1257]}, {"alert": "Orange 021"}, {"dialog": [1258, "40"]})", "pton",
       "PANTONE Orange 021 CVC", nullptr},
      {R"({"dialog": [1102, {"arrow": 1568, "choose": "TOYO Color Finder"}]}, {"dialog": [1303]},
          {"alert": "0105"})",
       "toyo", "TOYO 0105pc ", nullptr},
  };
  for (const Row& row : rows) {
    int status = 0;
    const std::string said = Play(std::string(R"([{"select": ["/pages/0/layers/0/objects/0"]},
          {"menu": ["Palettes", "Color Manager"]}, )") +
                                      row.steps + R"(, {"dialog": [3]}])",
                                  &status);
    ASSERT_EQ(status, 0) << said;
    std::istringstream fill(Check(Path("out.json") + " /pages/0/layers/0/objects/0", &status));
    ASSERT_EQ(status, 0);
    std::string model, name;
    int components[4] = {};
    fill >> model >> components[0] >> components[1] >> components[2] >> components[3];
    std::getline(fill >> std::ws, name);
    EXPECT_EQ(model, row.model) << row.steps;
    if (row.name[0] != '\0') {
      EXPECT_EQ(name, row.name);
    }
    const std::string rendered = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
    ASSERT_EQ(status, 0) << rendered;
    if (row.colour == nullptr) continue;
    // The inside of the rectangle, (72, 72) to (252, 172) points.
    const std::string differing =
        lm::testing::RunCommand("/usr/bin/convert " + Path("out.png") + " -crop 160x80+82+82 +repage " +
                                    Path("inside.png") + " && /usr/bin/compare -metric AE -fuzz 1% " +
                                    Path("inside.png") + " -size 160x80 xc:'" + row.colour + "' null: 2>&1",
                                &status);
    EXPECT_EQ(differing, "0") << row.steps;
  }
}

TEST_F(ColorsRoad, AMenuItemTheButtonDoesNotOfferStopsThePlay) {
  int status = 0;
  const std::string said = Play(
      R"([{"select": ["/pages/0/layers/0/objects/0"]},
          {"menu": ["Palettes", "Color Manager"]},
          {"dialog": [1102, {"arrow": 1565, "choose": "Grayscale"}]}])",
      &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("\"Grayscale\" in the menu of button 1565"), std::string::npos) << said;
}

TEST_F(ColorsRoad, AnAnswerNoPaneTakesStopsThePlay) {
  int status = 0;
  const std::string said = Play(
      R"([{"select": ["/pages/0/layers/0/objects/0"]},
          {"menu": ["Palettes", "Color Manager"]}, {"dialog": [1206, 50]}])",
      &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("1206"), std::string::npos) << said;
}

}  // namespace
