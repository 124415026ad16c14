// The command line's road for the blend modes: `lumaro play` edits a photo
// whose document paints in a colour of its own, sets the Airbrush to full
// strength with a digit key, picks the third brush (hard, 13 pixels) and a
// blend mode from the tool's popup and clicks in five places. The rendered
// page, read by PIL, equals ImageMagick's `composite` of that colour over
// the same photo in the middle of each dab, within 1 level, and is the photo
// away from the dabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "host_testing/run_command.h"
#include "painting_document.h"

namespace lm::brushwork {
namespace {

constexpr int kSide = 64;
constexpr uint16_t kColour[3] = {200, 100, 50};

uint8_t Ramp(int plane, int row, int column) {
  return uint8_t(plane == 0 ? column * 4 : plane == 1 ? row * 4 : (row * column) % 256);
}

class BlendRoad : public PaintingRoad {
 protected:
  void SetUp() override {
    int status = -1;
    testing::RunCommand("composite -version >/dev/null 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "ImageMagick is not installed";
  }

  // A document painting in kColour with one paint object, the ramp, at
  // (100, 100) points; and the ramp and the colour as pictures.
  void WriteFixtures() {
    SavePaintingDocument(Path("photo.json"), kSide, kSide, Ramp, kColour);
    std::string ramp = "P6\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n255\n";
    std::string colour = ramp;
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) {
        for (int p = 0; p < 3; ++p) {
          ramp += char(Ramp(p, r, c));
          colour += char(kColour[p]);
        }
      }
    }
    std::ofstream(Path("ramp.ppm"), std::ios::binary) << ramp;
    std::ofstream(Path("colour.ppm"), std::ios::binary) << colour;
  }

  // The page's pixels against `want` in the 5 x 5 middle of each dab (the
  // largest difference there) and against the photo more than a brush away
  // from them (the largest difference there, which must be 0).
  std::pair<int, int> CompareDabs(const std::string& page, const std::string& want) {
    std::ofstream(Path("compare.py")) << "import sys\n"
                                         "import numpy as np\n"
                                         "from PIL import Image\n"
                                         "page = np.array(Image.open(sys.argv[1]).convert('RGB'), np.int32)\n"
                                         "want = np.array(Image.open(sys.argv[2]).convert('RGB'), np.int32)\n"
                                         "ramp = np.array(Image.open(sys.argv[3]).convert('RGB'), np.int32)\n"
                                         "got = page[100:164, 100:164]\n"
                                         "near = np.zeros(got.shape[:2], bool)\n"
                                         "inside = 0\n"
                                         "for x, y in [(10, 10), (32, 32), (54, 54), (10, 54), (54, 12)]:\n"
                                         "    d = np.abs(got[y-2:y+3, x-2:x+3] - want[y-2:y+3, x-2:x+3])\n"
                                         "    inside = max(inside, int(d.max()))\n"
                                         "    near[y-9:y+10, x-9:x+10] = True\n"
                                         "outside = np.abs(got - ramp)[~near].max()\n"
                                         "print(inside, int(outside))\n";
    int status = -1;
    std::istringstream compared(testing::RunCommand(std::string(LUMARO_PYTHON) + " " + Path("compare.py") + " " + page +
                                                        " " + want + " " + Path("ramp.ppm") + " 2>&1",
                                                    &status));
    int inside = -1, outside = -1;
    compared >> inside >> outside;
    EXPECT_GE(inside, 0) << compared.str();
    return {inside, outside};
  }

  // Plays the Airbrush at full strength with brush 3 in the popup's mode `item` with five
  // clicks and renders the result: the PNG's path.
  std::string PaintFiveDabs(const std::string& item, const std::string& name) {
    std::ofstream(Path(name + ".json")) << R"([{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pair"},
        {"key": "0"}, {"context": [32, 32, "First Brush"]}, {"context": [32, 32, "Next Brush"]},
        {"context": [32, 32, "Next Brush"]}, {"context": [32, 32, ")"
                                        << item << R"("]},
        {"press": [10, 10]}, {"release": [10, 10]}, {"press": [32, 32]}, {"release": [32, 32]},
        {"press": [54, 54]}, {"release": [54, 54]}, {"press": [10, 54]}, {"release": [10, 54]},
        {"press": [54, 12]}, {"release": [54, 12]}])";
    return PlayAndRender(name);
  }
};

TEST_F(BlendRoad, AFullStrengthDabBlendsAsImageMagickComposites) {
  WriteFixtures();
  const struct {
    const char* item;
    const char* compose;
  } kModes[] = {{"Normal", "Over"},   {"Multiply", "Multiply"}, {"Screen", "Screen"},
                {"Darken", "Darken"}, {"Lighten", "Lighten"},   {"Difference", "Difference"}};
  for (const auto& m : kModes) {
    const std::string name = m.compose;
    const std::string page = PaintFiveDabs(m.item, name);
    int status = -1;
    const std::string said =
        testing::RunCommand("composite -compose " + name + " " + Path("colour.ppm") + " " + Path("ramp.ppm") +
                                " -depth 8 PNG24:" + Path(name + "-want.png") + " 2>&1",
                            &status);
    ASSERT_EQ(status, 0) << said;
    const auto [inside, outside] = CompareDabs(page, Path(name + "-want.png"));
    EXPECT_LE(inside, 1) << name;
    EXPECT_EQ(outside, 0) << name << ": the dab stays in its square";
  }
}

// Hue, saturation, color and luminosity against a colorsys model of the
// photo and the colour; the library's HSL is integer (whole degrees), which
// moves a saturated component by up to a few levels.
TEST_F(BlendRoad, HslModesMatchAColorsysModelInTheDabs) {
  WriteFixtures();
  for (const char* item : {"Hue", "Saturation", "Color", "Luminosity"}) {
    const std::string name = item;
    const std::string page = PaintFiveDabs(item, name);
    int status = -1;
    const std::string said = testing::RunCommand(std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR +
                                                     "/data/hsl_blend_model.py " + name + " " + Path("ramp.ppm") + " " +
                                                     Path("colour.ppm") + " " + Path(name + "-want.png") + " 2>&1",
                                                 &status);
    ASSERT_EQ(status, 0) << said;
    const auto [inside, outside] = CompareDabs(page, Path(name + "-want.png"));
    EXPECT_LE(inside, 6) << name;
    EXPECT_EQ(outside, 0) << name << ": the dab stays in its square";
  }
}

TEST_F(BlendRoad, AContextClickNamingNoItemIsRefused) {
  WriteFixtures();
  std::ofstream(Path("bad.json")) << R"([{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pair"},
      {"context": [32, 32, "No Such Mode"]}])";
  int status = -1;
  const std::string said =
      Lumaro("play " + Path("photo.json") + " " + Path("bad.json") + " " + Path("x.json"), &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("the popup has no enabled item \"No Such Mode\""), std::string::npos) << said;
}

}  // namespace
}  // namespace lm::brushwork
