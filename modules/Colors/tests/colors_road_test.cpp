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

// Values typed into the bars pane and applied: the written fill is the
// typed colour, and ImageMagick finds the rendered rectangle all red.
TEST_F(ColorsRoad, TypedBarValuesAreWrittenAndRendered) {
  struct Row {
    const char* pane;
    const char* fields;
    const char* model;
  };
  // C typed 150 counts as 100; the red of CMYK 0 100 100 0 is pure red.
  const Row rows[] = {
      {R"({"dialog": [1102, {"arrow": 1566, "choose": "RGB Bars"}]})",
       R"({"dialog": [1134, "255"]}, {"dialog": [1135, "0"]}, {"dialog": [1136, "0"]})", "rgb"},
      {R"({"dialog": [1102, {"arrow": 1565, "choose": "CMYK Bars"}]})",
       R"({"dialog": [1134, "0"]}, {"dialog": [1135, "150"]}, {"dialog": [1136, "100"]}, {"dialog": [1137, "0"]})",
       "cmyk"},
  };
  for (const Row& row : rows) {
    int status = 0;
    const std::string said = Play(std::string(R"([{"select": ["/pages/0/layers/0/objects/0"]},
          {"menu": ["Palettes", "Color Manager"]}, )") +
                                      row.pane + ", " + row.fields + R"(, {"dialog": [3]}])",
                                  &status);
    ASSERT_EQ(status, 0) << said;
    std::istringstream fill(Check(Path("out.json") + " /pages/0/layers/0/objects/0", &status));
    ASSERT_EQ(status, 0);
    std::string model;
    fill >> model;
    EXPECT_EQ(model, row.model);
    const std::string rendered = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
    ASSERT_EQ(status, 0) << rendered;
    // The inside of the rectangle, (72, 72) to (252, 172) points, against pure red.
    const std::string differing = lm::testing::RunCommand(
        "/usr/bin/convert " + Path("out.png") + " -crop 160x80+82+82 +repage " + Path("inside.png") +
            " && /usr/bin/compare -metric AE -fuzz 1% " + Path("inside.png") + " -size 160x80 xc:'#ff0000' null: 2>&1",
        &status);
    EXPECT_EQ(differing, "0") << row.model;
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
