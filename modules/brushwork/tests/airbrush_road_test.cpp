// The command line's road: `lumaro play` of a white PNG made by ImageMagick
// with a script that picks the Airbrush, sets its options through its
// dialog and drags a straight stroke with a pause; the PNG it writes equals,
// sample for sample, what a NumPy model of the airbrush's rules paints. Bad
// input (pen pressure out of range, strokes off the image, images of one
// pixel and of odd tile sizes) is taken without harm.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host_testing/run_command.h"
#include "paint_road.h"

namespace lm::brushwork {
namespace {

using AirbrushRoad = PaintRoad;

const char kEdit[] = R"({"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pair"})";

TEST_F(AirbrushRoad, AStraightStrokeEqualsTheModel) {
  const std::string white = Picture(300, 300);
  // Fade Pressure over 50 dabs; the rest and the slower drag make both the
  // pause and the clock composite.
  const std::string script =
      DragWithRest(std::string(kEdit) + R"(, {"dialog": [130, true]}, {"dialog": [110, 50]}, {"dialog": [1]})");
  std::ofstream(Path("stroke.json")) << script;

  int status = -1;
  std::string said = Lumaro("play " + white + " " + Path("stroke.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << said;
  said = testing::RunCommand(std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/airbrush_model.py " +
                                 Path("stroke.json") + " " + white + " " + Path("model.png") + " 2>&1",
                             &status);
  ASSERT_EQ(status, 0) << said;
  std::istringstream compared(Compare(Path("out.png"), Path("model.png"), white));
  int differing = -1, largest = -1, painted = -1;
  compared >> differing >> largest >> painted;
  EXPECT_EQ(differing, 0) << compared.str();
  EXPECT_EQ(largest, 0);
  EXPECT_GT(painted, 3 * 9 * 150) << "the stroke is there";
}

TEST_F(AirbrushRoad, PressureOutOfRangeAndStrokesOffTheImageAreTakenWithoutHarm) {
  for (const auto& [columns, rows] : {std::pair{1, 1}, std::pair{129, 127}, std::pair{300, 300}}) {
    const std::string white = Picture(columns, rows);
    std::ostringstream script;
    script << "[" << kEdit << R"(, {"dialog": [210, true]}, {"dialog": [220, true]}, {"dialog": [1]},)"
           << R"({"press": [-40, -30], "pressure": 99999}, {"clock": 10}, {"move": [2, 2], "pressure": -5},)";
    // As many samples at the corner as the brush's spacing takes.
    for (int i = 0; i < 8; ++i) script << R"({"clock": 10}, {"move": [)" << i % 2 << ", " << i % 2 << "]},";
    script << R"({"clock": 10}, {"move": [140, 130], "pressure": 70000}, {"clock": 400},)"
           << R"({"move": [140, 130], "pressure": 40000}, {"clock": 10}, {"move": [400, 420]},)"
           << R"({"release": [-100, 500]}])";
    const std::string name = std::to_string(columns) + "x" + std::to_string(rows);
    std::ofstream(Path(name + ".json")) << script.str();
    int status = -1;
    const std::string said =
        Lumaro("play " + white + " " + Path(name + ".json") + " " + Path(name + "-out.png"), &status);
    ASSERT_EQ(status, 0) << name << ": " << said;
    std::istringstream compared(Compare(white, Path(name + "-out.png"), white));
    int differing = -1, largest = -1;
    compared >> differing >> largest;
    EXPECT_GT(differing, 0) << name << ": " << compared.str();
  }
}

TEST_F(AirbrushRoad, AScriptPressureMustBeANumber) {
  const std::string white = Picture(10, 10);
  std::ofstream(Path("bad.json")) << "[" << kEdit << R"(, {"press": [1, 1], "pressure": "hard"}])";
  int status = -1;
  const std::string said = Lumaro("play " + white + " " + Path("bad.json") + " " + Path("bad.png"), &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("a pressure is a number from 0 to 65536"), std::string::npos) << said;
  std::ofstream(Path("key.json")) << "[" << kEdit << R"(, {"key": "a", "pressure": 5}])";
  EXPECT_NE(Lumaro("play " + white + " " + Path("key.json") + " " + Path("key.png"), &status).find("take a pressure"),
            std::string::npos);
}

}  // namespace
}  // namespace lm::brushwork
