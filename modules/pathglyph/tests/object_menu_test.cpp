// The object menu of a selected curve text, chosen through the host's
// Object menu as the user does: the path hidden and shown again, upright
// and tangent characters, each undone; a locked text offers no turn.
#include <cstring>
#include <string>

#include "curve_text_object.h"
#include "pathglyph_fixture.h"
#include "sdk/text_records.h"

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

// The style report: the first character's style, the font marked as
// differing once a second font is in the text, the alignment code, and the
// faces and run flags of every style met added to the host's union words.
TEST_F(ObjectMenuTest, TheStyleReportMarksWhatDiffers) {
  HostGlobals& globals = host_.host().globals();
  const auto ask = [this, &globals] {
    globals.faceUnion = 0;
    globals.runFlagUnion = 0;
    TextStyleQuery query{};
    query.object = text_;
    EXPECT_EQ(host_.Send(tool_, TM_OBJECT_GET_TEXT_STYLE, &query), 1);
    return query;
  };
  const TextStyleQuery one = ask();
  EXPECT_EQ(one.answered, 1);
  const CurveTextHeader* record = Record();
  const CurveTextChar* chars = CharTable(const_cast<CurveTextHeader*>(record));
  const int16_t font = CurveTextStyleAt(const_cast<CurveTextHeader*>(record), chars[0].styleIndex)->style.font;
  EXPECT_EQ(one.style.font, font);
  EXPECT_EQ(one.paragraphMask & 0x400000FFu, 0x40000004u);
  ASSERT_EQ(Record()->textAlign, kAlignRight) << "the sample's title is set right";
  EXPECT_EQ(one.format.alignment, -1);
  EXPECT_NE(one.runMask & 0x8000u, 0u);
  EXPECT_EQ(globals.faceUnion, one.style.face);
  EXPECT_EQ(globals.runFlagUnion, one.style.flags);

  // The last character in a style of another font.
  const uint32_t size = procs().GetPluginObjectDataSize(text_);
  auto* copy = static_cast<CurveTextRecord*>(procs().AllocMemBlock(size, kMemFlagsZeroedTracked));
  std::memcpy(copy, record, size);
  CurveTextStyleElement other = *CurveTextStyleAt(copy, chars[0].styleIndex);
  other.style.font = int16_t(font + 1);
  ASSERT_EQ(other.style.face & kFaceShadow, 0) << "the sample is not shadowed";
  other.style.face |= kFaceShadow;
  other.style.flags |= kRunLink;
  const int32_t index = InternCurveTextStyle(&copy, other);
  ASSERT_GE(index, 0);
  CharTable(copy)[copy->numOfCharacters - 1].styleIndex = int16_t(index);
  ASSERT_EQ(procs().SetObjectData(text_, copy, procs().GetBlockSize(copy)), 0);
  FreeCurveTextRecord(copy);
  const TextStyleQuery two = ask();
  EXPECT_EQ(two.style.font, font) << "the first character's font";
  EXPECT_NE(two.runMask, one.runMask) << "the font is marked as differing";
  EXPECT_EQ(two.style.face & kFaceShadow, 0) << "the first character is not shadowed";
  EXPECT_EQ(globals.faceUnion, one.style.face | kFaceShadow) << "the last character's face is in the union";
  EXPECT_EQ(globals.runFlagUnion, one.style.flags | kRunLink);
}

}  // namespace
}  // namespace lm::pathglyph::testing
