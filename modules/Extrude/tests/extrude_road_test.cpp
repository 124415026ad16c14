// The command line's road: a played script extrudes a square with the
// palette's Apply, the written
// document renders it shaded, and an object that cannot be extruded is
// refused with its message and left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace {

namespace fs = std::filesystem;

std::string RoadPython() { return LUMARO_PYTHON; }
std::string Data(const char* script) { return RoadPython() + " " LUMARO_TEST_DIR "/data/" + script + " "; }

class ExtrudeRoad : public lm::testing::LumaroRoad {
 protected:
  ExtrudeRoad() : LumaroRoad({"Extrude.LMT", "docpress.LMT"}) {
    int status = 0;
    lm::testing::RunCommand(Data("shapes_doc.py") + Path("shapes.json"), &status);
    EXPECT_EQ(status, 0);
  }
  std::string Play(int object, int* status) {
    std::ofstream(Path("extrude.json")) << "[{\"select\": [\"/pages/0/layers/0/objects/" << object
                                        << "\"]}, {\"menu\": [1250, \"Extrude...\"]}, {\"dialog\": [3]}]";
    return lm::testing::RunCommand(
        Lumaro() + " play " + Path("shapes.json") + " " + Path("extrude.json") + " " + Path("out.json"), status);
  }
  // The first object's kind and owner in a written document, "kind/owner".
  std::string FirstObject(const std::string& doc, int index) {
    std::ostringstream code;
    code << RoadPython() << " -c \"import json; o=json.load(open('" << doc << "'))['pages'][0]['layers'][0]['objects']["
         << index << "]; print(str(o['kind']) + '/' + o.get('owner', ''))\"";
    std::string out = lm::testing::RunCommand(code.str());
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  // The pixels of two pictures that differ by more than `percent` of the range.
  long DifferingPixels(const std::string& a, const std::string& b, int percent) {
    int status = 0;
    const std::string said = lm::testing::RunCommand(
        "compare -metric AE -fuzz " + std::to_string(percent) + "% " + a + " " + b + " /dev/null 2>&1", &status);
    EXPECT_LE(status, 1) << said;  // 1: the pictures differ, 2: they could not be compared
    return std::strtol(said.c_str(), nullptr, 10);
  }
};

TEST_F(ExtrudeRoad, ASquareBecomesAnExtrusionThatRendersShaded) {
  int status = 0;
  const std::string said = Play(0, &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(FirstObject(Path("out.json"), 0), "52/Extr");
  // The square that is left alone is still there, second.
  EXPECT_EQ(FirstObject(Path("out.json"), 1), "4/");

  const std::string rendered =
      lm::testing::RunCommand(Lumaro() + " render " + Path("out.json") + " " + Path("out.png"), &status);
  ASSERT_EQ(status, 0) << rendered;
  // The middle of the square is painted in a shade of its red; far outside
  // it the page stays white.
  const std::string pixels =
      lm::testing::RunCommand(Data("png_pixels.py") + Path("out.png") + " 150,150 20,20", &status);
  ASSERT_EQ(status, 0) << pixels;
  std::istringstream in(pixels);
  int x = 0, y = 0, r = 0, g = 0, b = 0;
  in >> x >> y >> r >> g >> b;
  EXPECT_GT(r, g + 40) << pixels;
  EXPECT_GT(r, 40) << pixels;
  in >> x >> y >> r >> g >> b;
  EXPECT_EQ(r + g + b, 3 * 255) << pixels;

  // The whole picture against the one kept with the tests: smoothing may
  // move an edge pixel, nothing more (a tenth of the range, 0.2 % of pixels).
  EXPECT_LE(DifferingPixels(Path("out.png"), LUMARO_TEST_DIR "/data/extruded_square.png", 10), 612 * 792 / 500);

  // Written as PDF, the facets read back by a reader no one here wrote paint
  // the same picture within 1 % (edges are smoothed differently).
  const std::string converted =
      lm::testing::RunCommand(Lumaro() + " convert " + Path("out.json") + " " + Path("out.pdf"), &status);
  ASSERT_EQ(status, 0) << converted;
  const std::string checked = lm::testing::RunCommand("qpdf --check " + Path("out.pdf"), &status);
  EXPECT_EQ(status, 0) << checked;
  const std::string read = lm::testing::RunCommand(
      "pdftoppm -r 72 -singlefile -png " + Path("out.pdf") + " " + (dir_ / "from-pdf").string(), &status);
  ASSERT_EQ(status, 0) << read;
  EXPECT_LE(DifferingPixels(Path("out.png"), Path("from-pdf.png"), 25), 612 * 792 / 100);
}

TEST_F(ExtrudeRoad, AnObjectLeftAloneIsRefusedWithItsMessage) {
  int status = 0;
  const std::string said = Play(1, &status);
  ASSERT_EQ(status, 0) << said;
  EXPECT_NE(said.find("Extrusions cannot be applied to this object."), std::string::npos) << said;
  EXPECT_EQ(FirstObject(Path("out.json"), 0), "4/");
  EXPECT_EQ(FirstObject(Path("out.json"), 1), "4/");
}

}  // namespace
