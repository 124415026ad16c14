// The object menu of a selected curve text, chosen through the host's
// Object menu as the user does: the path hidden and shown again, upright
// and tangent characters, each undone; a locked text offers no turn.
#include <string>

#include "curve_text_object.h"
#include "pathglyph_fixture.h"

namespace lm::pathglyph::testing {
namespace {

class ObjectMenuTest : public PathglyphTest {
 protected:
  ObjectMenuTest() {
    host::LoadDocumentFile(host_.host(), kData + "bound.json");
    text_ = Object(0);
    circle_ = Object(1);
  }
  std::string Choose(const std::string& item) {
    return Play(R"({"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Object", ")" + item + R"("]})");
  }
  bool PathHidden() { return (procs().GetObjectFlags(circle_) & kObjectHidden) != 0; }
  const CurveTextHeader* Record() { return CurveTextRecordOf(text_); }

  ObjectRef text_ = -1, circle_ = -1;
};

TEST_F(ObjectMenuTest, HidePathThenShowPath) {
  ASSERT_FALSE(PathHidden());
  EXPECT_NE(Choose("Show Path"), "") << "a shown path offers Hide Path only";
  ASSERT_EQ(Choose("Hide Path"), "");
  EXPECT_TRUE(PathHidden());
  EXPECT_EQ(Record()->pathVisible, 0);
  EXPECT_NE(Choose("Hide Path"), "");
  ASSERT_EQ(Choose("Show Path"), "");
  EXPECT_FALSE(PathHidden());
  EXPECT_EQ(Record()->pathVisible, 1);
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_TRUE(PathHidden());
  EXPECT_EQ(Record()->pathVisible, 0);
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Redo"]})"), "");
  EXPECT_FALSE(PathHidden());
}

TEST_F(ObjectMenuTest, VerticalTextThenTangentText) {
  ASSERT_EQ(Record()->flags & kFlagVertical, 0u);
  ASSERT_EQ(Choose("Vertical Text"), "");
  EXPECT_NE(Record()->flags & kFlagVertical, 0u);
  ASSERT_EQ(Choose("Tangent Text"), "");
  EXPECT_EQ(Record()->flags & kFlagVertical, 0u);
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_NE(Record()->flags & kFlagVertical, 0u);
}

TEST_F(ObjectMenuTest, ALockedTextOffersNoTurnButItsPath) {
  procs().SetObjectFlags(text_, kObjectLocked, 1);
  const std::string refused = Choose("Vertical Text");
  EXPECT_NE(refused.find("no enabled item"), std::string::npos) << refused;
  EXPECT_EQ(Record()->flags & kFlagVertical, 0u);
  EXPECT_EQ(Choose("Hide Path"), "");
  EXPECT_TRUE(PathHidden());
}

}  // namespace
}  // namespace lm::pathglyph::testing
