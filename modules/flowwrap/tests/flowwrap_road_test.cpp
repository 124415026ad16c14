// The command line's road: a played script types a paragraph at the end of
// the first of three linked frames; the written document holds the moved
// text and its page shows it over the three frames. Documents whose links
// or wrap records are damaged are refused where they are damaged; a frame's
// link to itself is dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace {

using nlohmann::json;

const std::string kData = std::string(LUMARO_TEST_DIR) + "/data/";

class FlowwrapRoad : public lm::testing::LumaroRoad {
 protected:
  FlowwrapRoad() : LumaroRoad({"flowwrap.LMT"}) {}
  // Plays the script on the input, renders what it wrote and runs the
  // checker on the input, the written document and the page (then `extra`);
  // what the checker said when it failed, else empty.
  std::string PlayAndCheck(const std::string& input, const std::string& script, const std::string& checker,
                           const std::string& extra) {
    const std::string out = Path("played.json"), png = Path("played.png");
    int status = -1;
    std::string said = Lumaro("play " + input + " " + script + " " + out, &status);
    if (status != 0) return "play: " + said;
    said = Lumaro("render " + out + " " + png, &status);
    if (status != 0) return "render: " + said;
    said = lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + kData + checker + " " + input + " " + out + " " +
                                       png + " " + extra + " 2>&1",
                                   &status);
    return status == 0 ? "" : said;
  }
  // Plays the steps on the slides story with snapshots kept, then the Link
  // Info checker on the written document and the pointer feedback (then
  // `extra`); what it said, its status in *status (the play's when the play
  // failed).
  std::string PlayLinkInfo(const std::string& name, const std::string& steps, const std::string& extra, int* status) {
    const std::string folder = Path("snapshots-" + name), out = Path("out-" + name + ".json");
    const std::string script = Path("press-" + name + ".json");
    std::filesystem::create_directories(folder);
    *status = -1;
    if (!lm::testing::WriteFile(script, steps)) return "cannot write " + script;
    const std::string said =
        Lumaro("--snapshot " + folder + " play " + kData + "slides-story.json " + script + " " + out, status);
    if (*status != 0) return "play: " + said;
    return lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + kData + "check_link_info.py " + kData +
                                       "slides-story.json " + out + " " + folder + "/01-feedback.json " + extra +
                                       " 2>&1",
                                   status);
  }
};

TEST_F(FlowwrapRoad, TypedTextFlowsOverTheThreeFramesOfTheStory) {
  const json script = json::parse(lm::testing::ReadText(kData + "type-on.json"));
  const int at = script[0]["range"][0].get<int>();
  const std::string typed = script[1]["type"].get<std::string>();
  int status = -1;
  const std::string out = Path("out.json"), png = Path("out.png");
  std::string said = Lumaro("play " + kData + "story.json " + kData + "type-on.json " + out, &status);
  ASSERT_EQ(status, 0) << said;
  said = Lumaro("render " + out + " " + png, &status);
  ASSERT_EQ(status, 0) << said;
  said = lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + kData + "check_story.py " + kData + "story.json " +
                                     out + " " + png + " " + std::to_string(at) + " '" + typed + "' 2>&1",
                                 &status);
  EXPECT_EQ(status, 0) << said;
}

// Typing past the end of a frame linked to nothing: the frame keeps its size
// and the words that do not fit go into a new text object off the page.
TEST_F(FlowwrapRoad, TypingPastAnUnlinkedFrameMovesTheRestIntoAHolderOffThePage) {
  json story = json::parse(lm::testing::ReadText(kData + "story.json"));
  json& objects = story["pages"][0]["layers"][0]["objects"];
  objects = json::array({objects[0]});
  objects[0]["content"].erase("shape");
  objects[0]["content"]["flags"] = 0;
  const std::string input = Path("plain.json");
  ASSERT_TRUE(lm::testing::WriteFile(input, story.dump()));
  const json script = json::parse(lm::testing::ReadText(kData + "overflow.json"));
  const std::string typed = script[1]["type"].get<std::string>();
  EXPECT_EQ(PlayAndCheck(input, kData + "overflow.json", "check_overflow.py", "'" + typed + "'"), "");
}

// The Text Unlink tool clicked on the first frame of the story: the first
// part keeps all text with a new holder off the page.
TEST_F(FlowwrapRoad, UnlinkingAfterTheFirstFrameKeepsTheStoryInTheFirstPart) {
  EXPECT_EQ(PlayAndCheck(kData + "story.json", kData + "unlink.json", "check_unlink.py", ""), "");
}

// The Text Link tool clicked on one text and then on another: the first
// text's story goes on in the second; undo gives each its own text back.
TEST_F(FlowwrapRoad, TheTextLinkToolLinksTwoTextsAndUndoSeparatesThem) {
  json story = json::parse(lm::testing::ReadText(kData + "story.json"));
  json& objects = story["pages"][0]["layers"][0]["objects"];
  objects = json::array({objects[0], objects[2]});
  objects[1]["content"]["chars"] = "Another text of its own.";
  for (json& object : objects) {
    object["content"].erase("shape");
    object["content"]["flags"] = 0;
  }
  const std::string input = Path("two.json");
  ASSERT_TRUE(lm::testing::WriteFile(input, story.dump()));
  json undo = json::parse(lm::testing::ReadText(kData + "link.json"));
  undo.push_back({{"undo", 1}});
  const std::string undoScript = Path("link-undo.json");
  ASSERT_TRUE(lm::testing::WriteFile(undoScript, undo.dump()));
  EXPECT_EQ(PlayAndCheck(input, kData + "link.json", "check_link.py", ""), "");
  EXPECT_EQ(PlayAndCheck(input, undoScript, "check_link.py", "undone"), "");
}

TEST_F(FlowwrapRoad, DamagedLinksAndWrapRecordsAreRefusedWhereTheyAreDamaged) {
  const json story = json::parse(lm::testing::ReadText(kData + "story.json"));
  const std::string at = "/pages/0/layers/0/objects/";
  struct Case {
    const char* name;
    std::function<void(json&)> damage;
    std::string where;
  };
  const Case cases[] = {
      {"a chain that comes back round",
       [](json& d) { d["pages"][0]["layers"][0]["objects"][2]["content"]["shape"]["link"]["next"] = 0; },
       at + "0/content/shape/link/next"},
      {"a shape block of an unknown kind",
       [](json& d) { d["pages"][0]["layers"][0]["objects"][1]["content"]["shape"]["kind"] = 5; },
       at + "1/content/shape"},
      {"a wrap record that names more members than its block holds",
       [](json& d) {
         // Five members stated in the 50 bytes of a record of two.
         d["attachments"] =
             json::array({{{"owner", "TexU"},
                           {"mask", 0x0651078D},
                           {"key", 0},
                           {"members", {0, 1}},
                           {"data", "BQAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAQAAAAEBAAAAAAAAAAA="}}});
       },
       "/attachments/0/data"},
  };
  for (const Case& c : cases) {
    json document = story;
    c.damage(document);
    const std::string input = Path("damaged.json"), out = Path("damaged-out.json");
    ASSERT_TRUE(lm::testing::WriteFile(input, document.dump()));
    int status = -1;
    const std::string said = Lumaro("convert " + input + " " + out, &status);
    EXPECT_EQ(status, 1) << c.name << ": " << said;
    EXPECT_NE(said.find(c.where), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
  }
}

// A frame linked to itself is not followed: the link is dropped, named where
// it stood, and the rest of the story loads.
TEST_F(FlowwrapRoad, AFrameLinkedToItselfLosesThatLinkAndLoads) {
  json story = json::parse(lm::testing::ReadText(kData + "story.json"));
  story["pages"][0]["layers"][0]["objects"][1]["content"]["shape"]["link"]["next"] = 1;
  const std::string input = Path("self.json"), out = Path("self-out.json");
  ASSERT_TRUE(lm::testing::WriteFile(input, story.dump()));
  int status = -1;
  const std::string said = Lumaro("convert " + input + " " + out, &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("/pages/0/layers/0/objects/1/content/shape/link/next: a text frame links to itself"),
            std::string::npos)
      << said;
  EXPECT_TRUE(std::filesystem::exists(out));
}

// A press of the Link Info tool, or of the Text Link tool, on a frame whose
// next frame is on another slide: the checker reads the pointer feedback the
// play kept and the written document, whose links stay as they were (the
// Text Link tool's first click only starts a link).
TEST_F(FlowwrapRoad, TheLinkToolsShowTheNextSlidesNameAndChangeNoLink) {
  for (const char* tool : {"TxLi", "TxLk"}) {
    const std::string folder = Path(std::string("snapshots-") + tool), out = Path(std::string("out-") + tool + ".json");
    std::filesystem::create_directories(folder);
    json script = json::parse(lm::testing::ReadText(kData + "link-info.json"));
    script[0]["tool"] = tool;
    const std::string scriptPath = Path(std::string("press-") + tool + ".json");
    ASSERT_TRUE(lm::testing::WriteFile(scriptPath, script.dump()));
    int status = -1;
    std::string said =
        Lumaro("--snapshot " + folder + " play " + kData + "slides-story.json " + scriptPath + " " + out, &status);
    ASSERT_EQ(status, 0) << tool << ": " << said;
    said = lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " + kData + "check_link_info.py " + kData +
                                       "slides-story.json " + out + " " + folder + "/01-feedback.json 2>&1",
                                   &status);
    EXPECT_EQ(status, 0) << tool << ": " << said;
  }
}

// With the view zoomed in twice as large, the label of the arrow to the next
// slide is drawn half as tall in document units, so that it reads the same
// on the screen.
TEST_F(FlowwrapRoad, TheLinkInfoLabelKeepsItsSizeOnTheScreenAtAnyZoom) {
  int status = -1;
  const std::string said = PlayLinkInfo(
      "zoom", R"([{"view": {"zoom": 2}}, {"tool": "TxLi"}, {"press": [150, 100]}, {"release": [150, 100]}])", "size=6",
      &status);
  EXPECT_EQ(status, 0) << said;
}

// The view turned to the second slide, a press of the Link Info tool on the
// frame there shows the slide its text comes from; the frame after it is the
// story's last, which gets no arrow.
TEST_F(FlowwrapRoad, LinkInfoOnTheSecondSlideShowsTheSlideTheTextComesFrom) {
  int status = -1;
  std::string said = PlayLinkInfo(
      "from", R"([{"page": 2}, {"tool": "TxLi"}, {"press": [150, 210]}, {"release": [150, 210]}])", "1", &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("'From slide Opening' from Closing"), std::string::npos) << said;

  const std::string script = Path("page-three.json"), out = Path("out-page-three.json");
  ASSERT_TRUE(lm::testing::WriteFile(script, R"([{"page": 3}])"));
  said = Lumaro("play " + kData + "slides-story.json " + script + " " + out, &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("the document has no page 3"), std::string::npos) << said;
}

// The arrow tool's press on the marker under a frame whose text goes on
// picks it: the view shows the marker (the printed page does not), and the
// next press places a new frame of the chain there.
TEST_F(FlowwrapRoad, APressOnAFlowMarkerPlacesTheNextFrameWhereTheUserPressesNext) {
  json story = json::parse(lm::testing::ReadText(kData + "story.json"));
  story["pages"][0]["layers"][0]["objects"][1]["content"]["chars"] = "Later words.";
  const std::string input = Path("marked.json"), folder = Path("snapshots");
  lm::testing::WriteFile(input, story.dump());
  std::filesystem::create_directories(folder);
  const json pick = json::array({{{"press", {222, 136}}}, {{"release", {222, 136}}}});
  const std::string pickScript = Path("pick.json"), placeScript = Path("place.json");
  lm::testing::WriteFile(pickScript, pick.dump());
  json place = pick;
  place.push_back({{"press", {400, 420}}});
  place.push_back({{"release", {400, 420}}});
  lm::testing::WriteFile(placeScript, place.dump());

  int status = -1;
  const std::string picked = Path("picked.json"), printed = Path("picked.png");
  std::string said = Lumaro("--snapshot " + folder + " play " + input + " " + pickScript + " " + picked, &status);
  ASSERT_EQ(status, 0) << said;
  said = Lumaro("render " + picked + " " + printed, &status);
  ASSERT_EQ(status, 0) << said;
  const std::string checker = std::string(LUMARO_PYTHON) + " " + kData + "check_marker.py ";
  said = lm::testing::RunCommand(checker + folder + "/01-view.png " + printed + " 2>&1", &status);
  EXPECT_EQ(status, 0) << said;

  const std::string out = Path("placed.json");
  said = Lumaro("play " + input + " " + placeScript + " " + out, &status);
  ASSERT_EQ(status, 0) << said;
  said = lm::testing::RunCommand(checker + input + " " + out + " 400 420 2>&1", &status);
  EXPECT_EQ(status, 0) << said;
}

}  // namespace
