// The command line's road: a played script puts the caret after the third
// character of a text and tightens its fine kerning, from the menu or with
// the command's keys; the written document holds the kerning and renders.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"

namespace {

const std::string kData = std::string(LUMARO_TEST_DIR) + "/data/";

class FontstylerRoad : public lm::testing::LumaroRoad {
 protected:
  FontstylerRoad() : LumaroRoad({"fontstyler.LMT"}) {}
  std::vector<double> Kerning(const std::string& document) {
    int status = -1;
    std::istringstream lines(lm::testing::RunCommand(
        std::string(LUMARO_PYTHON) + " " + kData + "kerning_of.py " + document + " /pages/0/layers/0/objects/0",
        &status));
    EXPECT_EQ(status, 0);
    std::vector<double> kerning;
    for (double value; lines >> value;) kerning.push_back(value);
    return kerning;
  }
};

TEST_F(FontstylerRoad, TheKeysAndTheMenuTightenThePairBeforeTheCaret) {
  struct Case {
    const char* script;
    double expected;
  };
  for (const Case& c : {Case{"tighten-key.json", -0.5}, Case{"tighten-menu.json", -0.25}}) {
    int status = -1;
    const std::string out = Path(std::string("out-") + c.script);
    const std::string said = Lumaro("play " + kData + "kerning-doc.json " + kData + c.script + " " + out, &status);
    ASSERT_EQ(status, 0) << said;
    const std::vector<double> kerning = Kerning(out);
    ASSERT_EQ(kerning.size(), 9u) << c.script;
    for (size_t i = 0; i < kerning.size(); ++i) EXPECT_DOUBLE_EQ(kerning[i], i == 2 ? c.expected : 0.0) << i;
    const std::string rendered = Lumaro("render " + out + " " + Path("out.png"), &status);
    EXPECT_EQ(status, 0) << rendered;
  }
}

}  // namespace
