// A curve text scaled by the host as a whole has its characters scaled with
// its frame, undoably; a text copied with its path and then laid out along
// the copy grown bigger keeps its characters' size (the layout sets the
// frame, which is no rescale).
#include "char_scale.h"
#include "curve_text_object.h"
#include "pathglyph_fixture.h"

namespace lm::pathglyph::testing {
namespace {

constexpr int16_t kMovedAsAWhole = 11494;

class FrameChangeTest : public PathglyphTest {
 protected:
  FrameChangeTest() { host::LoadDocumentFile(host_.host(), kData + "bound.json"); }
  CharScale ScaleOf(ObjectRef text) { return CharScaleOf(StyleTable(CurveTextRecordOf(text))[0]); }
  Fixed FirstLength(ObjectRef text) { return CharTable(CurveTextRecordOf(text))[0].charLen; }
};

TEST_F(FrameChangeTest, AScaleOfTheTextScalesItsCharactersAndUndoTakesItBack) {
  const ObjectRef text = Object(0);
  CurveTextRecordOf(text)->objectMoved = kMovedAsAWhole;
  const Fixed length = FirstLength(text);
  procs().BeginUndoStep();
  ASSERT_EQ(procs().ScaleObject(text, F(2), F(3), nullptr), 0);
  procs().EndUndoStep();
  EXPECT_NEAR(ScaleOf(text).h, 2.0, 0.01);
  EXPECT_NEAR(ScaleOf(text).v, 3.0, 0.01);
  EXPECT_NEAR(FixedToDouble(FirstLength(text)), 2.0 * FixedToDouble(length), 0.02 * FixedToDouble(length));
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_TRUE(ScaleOf(text).IsOne());
  EXPECT_EQ(FirstLength(text), length);
}

TEST_F(FrameChangeTest, ACopyLaidOutAlongItsGrownPathKeepsItsCharacterSize) {
  ASSERT_EQ(Play(R"({"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]},
                    {"menu": ["Edit", "Duplicate"]})"),
            "");
  const ObjectRef copy = Object(1), copiedCircle = Object(3);
  ASSERT_NE(CurveTextRecordOf(copy), nullptr);
  ASSERT_EQ(CurveTextRecordOf(copy)->objectMoved, kMovedAsAWhole);
  FixedRect before{};
  ASSERT_EQ(procs().GetObjectBounds(copy, &before), 0);
  const Fixed length = FirstLength(copy);
  ASSERT_EQ(procs().ScaleObject(copiedCircle, F(2), F(2), nullptr), 0);
  FixedRect after{};
  ASSERT_EQ(procs().GetObjectBounds(copy, &after), 0);
  EXPECT_GT(after.right - after.left, before.right - before.left);  // laid out along the bigger circle
  EXPECT_TRUE(ScaleOf(copy).IsOne());
  EXPECT_EQ(FirstLength(copy), length);
}

}  // namespace
}  // namespace lm::pathglyph::testing
