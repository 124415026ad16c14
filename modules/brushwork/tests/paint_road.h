// What the command-line roads of the paint tools share: `lumaro play` with
// the paint and raster modules, pictures made by ImageMagick, and a
// comparison of two pictures by Pillow.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"

namespace lm::brushwork {

// A played script: `head` (the steps before the stroke, after "["), then a
// drag along a row at 10 ms a sample, a rest of 0.3 s, and a slower drag
// that passes a second, so that every rule of a tool's batches has its say.
inline std::string DragWithRest(const std::string& head) {
  std::ostringstream script;
  script << "[" << head << R"(, {"clock": 5000}, {"press": [40, 150]})";
  double x = 40;
  for (int i = 0; i < 40; ++i) script << R"(, {"clock": 10}, {"move": [)" << (x += 2.5) << ", 150]}";
  script << R"(, {"clock": 300}, {"move": [)" << x << ", 150]}";
  for (int i = 0; i < 40; ++i)
    script << R"(, {"clock": 30}, {"move": [)" << (x += 2.5) << ", " << 150 + i * 0.25 << "]}";
  script << R"(, {"release": [)" << x << ", 160]}]";
  return script.str();
}

class PaintRoad : public testing::LumaroRoad {
 protected:
  PaintRoad() : LumaroRoad({"brushwork.LMT", "rasterport.LMT"}) {}

  void SetUp() override {
    int status = -1;
    testing::RunCommand("convert -version >/dev/null 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "ImageMagick is not installed";
  }
  // A picture of that size and colour, by ImageMagick.
  std::string Picture(int columns, int rows, const std::string& colour = "white") {
    const std::string path = Path("picture-" + std::to_string(columns) + "x" + std::to_string(rows) + "-" +
                                  std::to_string(made_++) + ".png");
    int status = -1;
    const std::string said = testing::RunCommand(
        "convert -size " + std::to_string(columns) + "x" + std::to_string(rows) + " 'xc:" + colour + "' PNG24:" + path,
        &status);
    EXPECT_EQ(status, 0) << said;
    return path;
  }
  // The differing samples of two pictures, the largest difference and the
  // samples of the first that are not those of `untouched`.
  std::string Compare(const std::string& a, const std::string& b, const std::string& untouched) {
    std::ofstream(Path("compare.py")) << "import sys\n"
                                         "import numpy as np\n"
                                         "from PIL import Image\n"
                                         "a = np.array(Image.open(sys.argv[1]).convert('RGB'), np.int32)\n"
                                         "b = np.array(Image.open(sys.argv[2]).convert('RGB'), np.int32)\n"
                                         "u = np.array(Image.open(sys.argv[3]).convert('RGB'), np.int32)\n"
                                         "if a.shape != b.shape: print('sizes', a.shape, b.shape); sys.exit()\n"
                                         "d = np.abs(a - b)\n"
                                         "print(int((d > 0).sum()), int(d.max()), int((a != u).sum()))\n";
    int status = -1;
    return testing::RunCommand(
        std::string(LUMARO_PYTHON) + " " + Path("compare.py") + " " + a + " " + b + " " + untouched + " 2>&1", &status);
  }
  int made_ = 0;
};

}  // namespace lm::brushwork
