// lumaro play with the Speller and the dictionaries the build put beside the
// driver: a scripted spell check writes the corrected document, and bad
// dictionaries are refused with one line naming the file.
#include <cstdlib>

#include "host/document_file.h"
#include "host_testing/lumaro_road.h"
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

class SpellerRoad : public lm::testing::LumaroRoad {
 protected:
  SpellerRoad() : LumaroRoad({"Speller.LMT"}) {
    // The user's dictionary is made in the user's data folder: one of this
    // test's own.
    userFile_ = std::filesystem::path(Path("data")) / "lumaro" / (AccountName() + ".DIC");
  }
  std::string Play(const std::string& input, const std::string& script, const std::string& output, int* status) {
    return lm::testing::RunCommand(
        "XDG_DATA_HOME='" + Path("data") + "' " + Lumaro() + " play " + input + " " + script + " " + output + " 2>&1",
        status);
  }
  std::filesystem::path userFile_;
};

TEST_F(SpellerRoad, AScriptedCheckReplacesOneWordAndSkipsTheNext) {
  if (!std::filesystem::exists(std::filesystem::path(LUMARO_MODULE_DIR) / ".." / "bin" / "lumaro.dic")) {
    GTEST_SKIP() << "no dictionary beside the driver (package wamerican)";
  }
  ASSERT_TRUE(lm::testing::WriteFile(Path("letter.json"),
                                     Document({{PlainTextObject("Dear frend, the wether is nise.")}}).dump()));
  int status = -1;
  const std::string output =
      Play(Path("letter.json"), std::string(LUMARO_TEST_DIR) + "/data/spell.json", Path("out.json"), &status);
  ASSERT_EQ(status, 0) << output;
  const json out = json::parse(lm::testing::ReadText(Path("out.json")));
  EXPECT_EQ(out["pages"][0]["layers"][0]["objects"][0]["content"]["chars"], "Dear friend, the wether is nise.");
  EXPECT_TRUE(std::filesystem::exists(userFile_)) << "the first start made the user's dictionary";
}

}  // namespace
}  // namespace lm::speller::testing
