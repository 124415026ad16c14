// The command line's road: a played script binds the sample's title to a
// circle; the written document renders with the text along the circle,
// converts to SVG with the glyphs as outlines and keeps its record through
// a save; damaged records are refused when a document is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = LUMARO_TEST_DIR "/data/";

class PathglyphRoad : public lm::testing::LumaroRoad {
 protected:
  PathglyphRoad() : LumaroRoad({"pathglyph.LMT", "vectorweb.LMT"}) {}
  std::string Python(const std::string& args, int* status = nullptr) {
    std::string out = lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + args, status);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // The document the fixture script makes (bad.json) is refused with one
  // line naming the object's data, and no picture is written.
  void ExpectRefused(const std::string& make, const std::string& name) {
    int status = 0;
    Python(kData + "fixtures.py " + make + " " + Path("bad.json"), &status);
    ASSERT_EQ(status, 0) << name;
    const std::string said = Lumaro("render " + Path("bad.json") + " " + Path("bad.png"), &status);
    EXPECT_NE(status, 0) << name;
    EXPECT_NE(said.find("/pages/0/layers/0/objects/0/plugin: the owner 'LmTe' refused its data"), std::string::npos)
        << name << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << name << ": " << said;
    EXPECT_FALSE(fs::exists(Path("bad.png"))) << name;
  }
  // The red of the darkest pixel in a square of the picture.
  double DarkestRed(const std::string& png, int h, int v) {
    const std::string out = lm::testing::RunCommand("/usr/bin/convert " + png + " -crop 30x30+" + std::to_string(h) +
                                                    "+" + std::to_string(v) + " -format \"%[fx:minima.r]\" info:");
    return std::stod(out);
  }
};

TEST_F(PathglyphRoad, TheSamplesTitleBoundToACircle) {
  int status = 0;
  std::string said = Lumaro("play " + kData + "drawing.json " + kData + "bind.json " + Path("out.json"), &status);
  ASSERT_EQ(status, 0) << said;
  const std::string inspect = "-c \"import json; d=json.load(open('" + Path("out.json") +
                              "')); o=d['pages'][0]['layers'][0]['objects']; a=d['attachments'][0]; "
                              "print(o[0]['kind'], o[0]['owner'], o[1]['name'], a['owner'], a['mask'], a['members'])\"";
  EXPECT_EQ(Python(inspect), "52 LmTe circle LmTe 101779343 [0, 1]");

  said = Lumaro("render " + Path("out.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << said;
  // The title runs up the circle's left side (centre 256, 300, radius 100),
  // in its blue; right of the circle the page stays white.
  EXPECT_LT(DarkestRed(Path("out.png"), 130, 285), 0.3);
  EXPECT_EQ(DarkestRed(Path("out.png"), 380, 285), 1.0);

  said = Lumaro("convert " + Path("out.json") + " " + Path("out.svg"), &status);
  ASSERT_EQ(status, 0) << said;
  std::ifstream svg(Path("out.svg"));
  std::stringstream text;
  text << svg.rdbuf();
  size_t glyphs = 0;
  for (size_t at = text.str().find("<path id=\"gl"); at != std::string::npos;
       at = text.str().find("<path id=\"gl", at + 1))
    ++glyphs;
  EXPECT_EQ(glyphs, 19u);  // the letters of "Lumaro sample drawing", the blanks drawing nothing
  EXPECT_NE(text.str().find("fill=\"#2850C8\""), std::string::npos);

  // Saved and read again, the record is the same.
  said = Lumaro("convert " + Path("out.json") + " " + Path("again.json"), &status);
  ASSERT_EQ(status, 0) << said;
  const std::string plugin =
      "-c \"import json, sys; print(json.load(open(sys.argv[1]))['pages'][0]['layers'][0]"
      "['objects'][0]['plugin'])\" ";
  EXPECT_EQ(Python(plugin + Path("out.json")), Python(plugin + Path("again.json")));
}

TEST_F(PathglyphRoad, DamagedRecordsAreRefusedWhenTheDocumentIsRead) {
  std::istringstream cases(Python(kData + "fixtures.py cases"));
  int count = 0;
  for (std::string name; cases >> name; ++count) ExpectRefused("damage " + kData + "bound.json " + name, name);
  EXPECT_EQ(count, 6);
}

// A document written now carries the path's points and the fonts by name
// beside the record, as an independent reader sees them; the record alone
// (as earlier sessions wrote it) and the record with a size word and the
// points still load and are written again in the full form.
TEST_F(PathglyphRoad, TheStoredFormKeepsThePointsAndFontsAndOlderFormsLoad) {
  int status = 0;
  std::string said = Lumaro("convert " + kData + "bound.json " + Path("full.json"), &status);
  ASSERT_EQ(status, 0) << said;
  std::istringstream summary(Python(kData + "fixtures.py stored " + Path("full.json"), &status));
  ASSERT_EQ(status, 0) << summary.str();
  std::string word, fonts, used;
  int points = 0, pathSize = 0, transformed = -1;
  summary >> word >> points >> word >> pathSize >> word >> transformed >> word >> fonts >> word;
  std::getline(summary, used);
  EXPECT_GT(points, 8) << summary.str();
  EXPECT_EQ(pathSize, 8 + 8 * points);
  EXPECT_EQ(transformed, 0);
  EXPECT_EQ(fonts, "DejaVu_Sans");
  EXPECT_EQ(used.find_first_not_of(" 0"), std::string::npos) << used;

  Python(kData + "fixtures.py forms " + kData + "bound.json " + Path("full.json") + " " + Path("bare.json") + " " +
             Path("older.json"),
         &status);
  ASSERT_EQ(status, 0);
  const std::string plugin =
      "-c \"import json, sys; print(json.load(open(sys.argv[1]))['pages'][0]['layers'][0]"
      "['objects'][0]['plugin'])\" ";
  for (const char* form : {"bare", "older", "full"}) {
    said = Lumaro("convert " + Path(std::string(form) + ".json") + " " + Path("again.json"), &status);
    ASSERT_EQ(status, 0) << form << ": " << said;
    EXPECT_EQ(Python(plugin + Path("again.json")), Python(plugin + Path("full.json"))) << form;
  }

  std::istringstream cases(Python(kData + "fixtures.py stored-cases"));
  int count = 0;
  for (std::string name; cases >> name; ++count) ExpectRefused("damage-stored " + Path("full.json") + " " + name, name);
  EXPECT_EQ(count, 5);
}

}  // namespace
