// The command line's road: a played script dimensions the gap between two
// rectangles with the horizontal tool; the written document renders as the
// golden picture, converts to SVG, keeps its record through a save and a
// reload, and its record reads back with the independent reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = LUMARO_TEST_DIR "/data/";

class CalipersRoad : public lm::testing::LumaroRoad {
 protected:
  CalipersRoad() : LumaroRoad({"calipers.LMT", "vectorweb.LMT"}) {}
  // A Python expression over the document `doc` loaded as `d`, printed.
  std::string Inspect(const std::string& doc, const std::string& expression) {
    std::string out =
        lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " -c \"import json, base64; d=json.load(open('" + doc +
                                "')); print(" + expression + ")\"");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
};

TEST_F(CalipersRoad, AHorizontalDimensionBetweenTwoRectangles) {
  int status = 0;
  std::string said = Lumaro("play " + kData + "two-rects.json " + kData + "dim.json " + Path("out.json"), &status);
  ASSERT_EQ(status, 0) << said;
  const std::string object = "d['pages'][0]['layers'][0]['objects'][2]";
  EXPECT_EQ(Inspect(Path("out.json"), "str(" + object + "['kind']) + '/' + " + object + "['owner']"), "52/DIMN");

  // The independent reader sees a horizontal dimension of tool 1 under ANSI.
  std::ofstream(Path("extract.py")) << "import json, base64, sys\n"
                                       "d = json.load(open(sys.argv[1]))\n"
                                       "o = d['pages'][0]['layers'][0]['objects'][2]\n"
                                       "open(sys.argv[2], 'wb').write(base64.b64decode(o['plugin']))\n";
  lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " + Path("extract.py") + " " + Path("out.json") + " " + Path("record.bin"),
      &status);
  ASSERT_EQ(status, 0);
  const std::string read = lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + kData +
                                                   "dimension_record.py read " + Path("record.bin"));
  EXPECT_NE(read.find("\"kind\": 1,"), std::string::npos) << read;
  EXPECT_NE(read.find("\"standard\": \"ANSI\""), std::string::npos) << read;

  // Saved and read again, the record is the same.
  said = Lumaro("convert " + Path("out.json") + " " + Path("again.json"), &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(Inspect(Path("out.json"), object + "['plugin']"), Inspect(Path("again.json"), object + "['plugin']"));

  said = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << said;
  // At most 0.5 % of the page's 612 x 792 pixels differ by more than 10 %.
  const std::string differing = lm::testing::RunCommand("/usr/bin/compare -metric AE -fuzz 10% " + kData +
                                                        "dimension-golden.png " + Path("out.png") + " null: 2>&1");
  EXPECT_LE(std::stod(differing), 0.005 * 612 * 792) << differing;

  said = Lumaro("convert " + Path("out.json") + " " + Path("out.svg"), &status);
  ASSERT_EQ(status, 0) << said;
  std::ifstream svg(Path("out.svg"));
  const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  // The arrowheads' tips sit on the two extension lines, 144 points apart.
  EXPECT_NE(text.find(" 172.000,80.000 "), std::string::npos);
  EXPECT_NE(text.find(" 316.000,80.000 "), std::string::npos);
}

TEST_F(CalipersRoad, APressOnEmptySpaceWithTheSideToolMakesNothing) {
  std::ofstream(Path("side.json")) << "[{\"tool\": \"Dm11\"}, {\"press\": [250, 400]}, {\"release\": [250, 400]}]";
  int status = 0;
  const std::string said =
      Lumaro("play " + kData + "two-rects.json " + Path("side.json") + " " + Path("out.json"), &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(Inspect(Path("out.json"), "len(d['pages'][0]['layers'][0]['objects'])"), "2");
}

TEST_F(CalipersRoad, ARightAngleOnASquareDrawsItsArcBetweenTheRays) {
  int status = 0;
  std::string said = Lumaro("play " + kData + "square.json " + kData + "angle.json " + Path("out.json"), &status);
  ASSERT_EQ(status, 0) << said;
  const std::string object = "d['pages'][0]['layers'][0]['objects'][1]";
  EXPECT_EQ(Inspect(Path("out.json"), "str(" + object + "['kind']) + '/' + " + object + "['owner']"), "52/DIMN");
  said = Lumaro("convert " + Path("out.json") + " " + Path("out.svg"), &status);
  ASSERT_EQ(status, 0) << said;
  lm::testing::RunCommand("/usr/bin/xmllint --noout " + Path("out.svg") + " 2>&1", &status);
  EXPECT_EQ(status, 0);
  lm::testing::RunCommand("/usr/bin/rsvg-convert -o " + Path("svg.png") + " " + Path("out.svg") + " 2>&1", &status);
  EXPECT_EQ(status, 0);
  // The edges are the sides of the square's bounds (half its pen outside
  // the frame): the arc through (70, 70) about the corner (99.5, 99.5) has
  // the radius 29.5 * sqrt(2) and ends on the top side's ray (0 degrees)
  // and the left side's (90 degrees), an arrowhead's tip at each end.
  const std::string checked = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " " + kData + "angular_svg_check.py " + Path("out.svg") + " 99.5 99.5 0 90 41.7193");
  EXPECT_EQ(checked, "ok\n");

  said = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << said;
  // At most 0.5 % of the page's pixels differ by more than 10 %.
  const std::string differing = lm::testing::RunCommand("/usr/bin/compare -metric AE -fuzz 10% " + kData +
                                                        "angle-golden.png " + Path("out.png") + " null: 2>&1");
  EXPECT_LE(std::stod(differing), 0.005 * 612 * 792) << differing;
}

}  // namespace
