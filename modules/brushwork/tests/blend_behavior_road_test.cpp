// The Blend's "Behavior" popup on the command line: `lumaro play` opens the
// tool's options, picks each behaviour by its text and drags from the
// first column of a flat photo to the last. The rendered page, read by
// PIL, equals a colorsys/NumPy model of the gradient (straight to white,
// round the hue circle either way, or fading the paint colour in or out),
// and the two spectra differ.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host_testing/run_command.h"
#include "painting_document.h"

namespace lm::brushwork {
namespace {

constexpr int kStripWidth = 256, kStripHeight = 16;
constexpr uint8_t kStripPhoto[3] = {90, 140, 200};
constexpr uint16_t kPaintColour[3] = {200, 100, 50};

class BlendBehaviorRoad : public PaintingRoad {
 protected:
  void SetUp() override {
    int status = -1;
    testing::RunCommand(std::string(LUMARO_PYTHON) + " -c 'import numpy, PIL' 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "NumPy or Pillow is missing";
  }

  // A document painting in kPaintColour over white with one flat paint object
  // at (100, 100) points; the photo and the colour as pictures.
  void WriteFixtures() {
    SavePaintingDocument(
        Path("photo.json"), kStripHeight, kStripWidth, [](int p, int, int) { return kStripPhoto[p]; }, kPaintColour);
    std::string photo = "P6\n" + std::to_string(kStripWidth) + " " + std::to_string(kStripHeight) + "\n255\n";
    for (int i = 0; i < kStripWidth * kStripHeight; ++i) photo.append(reinterpret_cast<const char*>(kStripPhoto), 3);
    std::string colour = "P6\n1 1\n255\n";
    for (int p = 0; p < 3; ++p) colour += char(kPaintColour[p]);
    std::ofstream(Path("photo.ppm"), std::ios::binary) << photo;
    std::ofstream(Path("colour.ppm"), std::ios::binary) << colour;
  }

  // Plays the behaviour `choice` and a drag across the image, resting at
  // its end, and renders the page: the PNG's path.
  std::string Drag(const std::string& choice, const std::string& name) {
    std::ofstream(Path(name + ".json")) << R"([{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "blen"},
        {"dialog": [114, ")" << choice << R"("]}, {"dialog": [1]}, {"clock": 5000}, {"press": [0, 8]},
        {"clock": 20}, {"move": [128, 8]}, {"clock": 20}, {"move": [255, 8]}, {"clock": 300},
        {"move": [255, 8]}, {"release": [255, 8]}])";
    return PlayAndRender(name);
  }

  // The largest difference, in levels, of the image's place on two pages
  // or of a page and a picture of the image alone.
  int Differ(const std::string& page, const std::string& other, bool otherIsPage) {
    std::ofstream(Path("differ.py")) << "import sys\n"
                                        "import numpy as np\n"
                                        "from PIL import Image\n"
                                        "a = np.array(Image.open(sys.argv[1]).convert('RGB'), np.int32)\n"
                                        "b = np.array(Image.open(sys.argv[2]).convert('RGB'), np.int32)\n"
                                        "a = a[100:116, 100:356]\n"
                                        "b = b[100:116, 100:356] if sys.argv[3] == 'page' else b\n"
                                        "print(int(np.abs(a - b).max()) if a.shape == b.shape else 'sizes')\n";
    int status = -1;
    std::istringstream said(testing::RunCommand(std::string(LUMARO_PYTHON) + " " + Path("differ.py") + " " + page +
                                                    " " + other + (otherIsPage ? " page" : " picture") + " 2>&1",
                                                &status));
    int most = -1;
    said >> most;
    EXPECT_GE(most, 0) << said.str();
    return most;
  }
};

TEST_F(BlendBehaviorRoad, EachBehaviorDrawsTheModelledGradient) {
  WriteFixtures();
  const struct {
    const char* choice;
    const char* name;
    int tolerance;  // levels: the spectra go through 16-bit HSV twice
  } kChoices[] = {{"Foreground To Background", "straight", 0},
                  {"Foreground To Transparent", "fade-out", 1},
                  {"Transparent To Foreground", "fade-in", 1},
                  {"Clockwise Spectrum", "clockwise", 1},
                  {"Counterclockwise Spectrum", "counter", 1}};
  for (const auto& c : kChoices) {
    const std::string page = Drag(c.choice, c.name);
    int status = -1;
    const std::string said = testing::RunCommand(
        std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/blend_behavior_model.py '" + c.choice + "' " +
            Path("photo.ppm") + " " + Path("colour.ppm") + " " + Path(std::string(c.name) + "-want.png") + " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << said;
    EXPECT_LE(Differ(page, Path(std::string(c.name) + "-want.png"), false), c.tolerance) << c.choice;
  }
  // Round the circle the other way passes through green and blue.
  EXPECT_GT(Differ(Path("clockwise.png"), Path("counter.png"), true), 100);
}

}  // namespace
}  // namespace lm::brushwork
