// The command line's road for the Paintbrush, Pencil, Eraser, Marker and
// Neon: `lumaro play` of a picture made by ImageMagick with a script that
// picks the tool, answers its options dialog, types a digit for its amount
// and drags a straight stroke with a rest; the PNG it writes equals, sample
// for sample, what the NumPy model of the tool's rules paints. Strokes with
// bad pressures and off the image, on images of one pixel and of odd tile
// sizes, are taken without harm.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host_testing/run_command.h"
#include "paint_road.h"

namespace lm::brushwork {
namespace {

using BrushRoad = PaintRoad;

// The tool, its dialog answered OK, a digit key.
std::string Start(const std::string& tool, bool dialog, const char* digit) {
  std::string s = R"({"edit": "/pages/0/layers/0/objects/0"}, {"tool": ")" + tool + R"("})";
  if (dialog) s += R"(, {"dialog": [1]})";
  if (digit != nullptr) s += std::string(R"(, {"key": ")") + digit + R"("})";
  return s;
}

TEST_F(BrushRoad, EachToolsStraightStrokeEqualsItsModel) {
  const struct {
    const char* tool;
    bool dialog;
    const char* digit;
    const char* colour;
  } tools[] = {
      {"pbrs", true, "5", "white"},           {"penc", false, nullptr, "white"},
      {"eras", true, "5", "rgb(40,120,200)"},  // erases toward the background colour, white
      {"pmrk", true, "5", "white"},           {"neon", true, "5", "white"},
  };
  for (const auto& t : tools) {
    const std::string picture = Picture(300, 300, t.colour);
    const std::string name = t.tool;
    std::ofstream(Path(name + ".json")) << DragWithRest(Start(t.tool, t.dialog, t.digit));

    int status = -1;
    std::string said = Lumaro("play " + picture + " " + Path(name + ".json") + " " + Path(name + ".png"), &status);
    ASSERT_EQ(status, 0) << name << ": " << said;
    said = testing::RunCommand(std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/airbrush_model.py " +
                                   Path(name + ".json") + " " + picture + " " + Path(name + "-model.png") + " 2>&1",
                               &status);
    ASSERT_EQ(status, 0) << said;
    std::istringstream compared(Compare(Path(name + ".png"), Path(name + "-model.png"), picture));
    int differing = -1, largest = -1, painted = -1;
    compared >> differing >> largest >> painted;
    EXPECT_EQ(differing, 0) << name << ": " << compared.str();
    EXPECT_EQ(largest, 0) << name;
    EXPECT_GT(painted, name == "penc" ? 3 * 60 : 3 * 9 * 150) << name << ": the stroke is there";
  }
}

TEST_F(BrushRoad, BadPressuresAndStrokesOffTheImageAreTakenWithoutHarm) {
  for (const char* tool : {"pbrs", "penc", "eras", "pmrk", "neon"}) {
    for (const auto& [columns, rows] : {std::pair{1, 1}, std::pair{129, 127}, std::pair{300, 300}}) {
      const std::string picture = Picture(columns, rows, "rgb(40,120,200)");
      const bool dialog = std::string(tool) != "penc";
      std::ostringstream script;
      script << "[" << Start(tool, false, nullptr);
      // Pen pressure varies the size where the tool offers it.
      const int pressureSize = std::string(tool) == "neon" ? 100 : 210;
      if (dialog) script << R"(, {"dialog": [)" << pressureSize << R"(, true]}, {"dialog": [1]})";
      // Samples at the corner, as many as the brush's spacing takes: a dab
      // there whichever way the tool's counter runs.
      script << R"(, {"press": [-40, -30], "pressure": 99999}, {"clock": 10}, {"move": [0, 0], "pressure": -5},)"
             << R"({"clock": 10}, {"move": [1, 1], "pressure": -5},)";
      for (int i = 0; i < 8; ++i)
        script << R"({"clock": 10}, {"move": [)" << i % 2 << ", " << i % 2 << R"(], "pressure": 30000},)";
      script << R"({"clock": 10}, {"move": [140, 130], "pressure": 70000}, {"clock": 400},)"
             << R"({"move": [140, 130], "pressure": 40000}, {"clock": 10}, {"move": [400, 420]},)"
             << R"({"release": [-100, 500]}])";
      const std::string name = std::string(tool) + "-" + std::to_string(columns) + "x" + std::to_string(rows);
      std::ofstream(Path(name + ".json")) << script.str();
      int status = -1;
      const std::string said =
          Lumaro("play " + picture + " " + Path(name + ".json") + " " + Path(name + "-out.png"), &status);
      ASSERT_EQ(status, 0) << name << ": " << said;
      std::istringstream compared(Compare(Path(name + "-out.png"), picture, picture));
      int differing = -1;
      compared >> differing;
      EXPECT_GT(differing, 0) << name << ": the corner pixel is painted";
    }
  }
}

}  // namespace
}  // namespace lm::brushwork
