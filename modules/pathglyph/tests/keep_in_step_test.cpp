// A curve text and its path stay together: moving either or both moves
// the pair once, and a scaled path takes the characters along.
#include <cmath>
#include <cstring>
#include <string>

#include "curve_text_make.h"
#include "host/documents.h"
#include "host/object_commands.h"
#include "path_visibility.h"
#include "pathglyph_fixture.h"
#include "sdk/messages.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_tool_messages.h"

namespace lm::pathglyph::testing {
namespace {

class KeepInStepTest : public PathglyphTest {
 protected:
  KeepInStepTest() : circle_(Object(kCircle)) {
    BindTextToPathRequest request{Object(kText), circle_, -7};
    EXPECT_EQ(host_.Send(tool_, TM_BIND_TEXT_TO_PATH, &request), 0);
    text_ = request.result;
  }
  // The frame: the bounds of a moved circle lose its stroke's margin.
  FixedRect Bounds(ObjectRef object) { return procs().GetObjectHeader(object)->frame; }
  // How far each placed character's point on the path lies from the
  // circle's centre (v, h), the farthest off `radius`.
  double WorstOffCircle(double radius, double cv = 300, double ch = 256) {
    auto* record = static_cast<CurveTextRecord*>(procs().GetObjectRecord(text_));
    double worst = 0;
    int placed = 0;
    for (int32_t i = 0; i < record->numOfCharacters; ++i) {
      const CurveTextChar& c = CharTable(record)[i];
      if (c.angle == kNotPlaced) continue;
      const double v = FixedToDouble(record->refOrigin.v + c.center.v) - cv;
      const double h = FixedToDouble(record->refOrigin.h + c.center.h) - ch;
      worst = std::max(worst, std::abs(std::hypot(v, h) - radius));
      ++placed;
    }
    EXPECT_GT(placed, 3);
    return worst;
  }
  ObjectRef circle_, text_ = -1;
};

TEST_F(KeepInStepTest, MovingEitherOrBothMovesThePairOnce) {
  ASSERT_NE(text_, -1);
  const FixedRect text = Bounds(text_), path = Bounds(circle_);
  struct Case {
    const char* name;
    bool withText, withPath;
  };
  int moves = 0;
  for (const Case& c : {Case{"the path", false, true}, Case{"the text", true, false}, Case{"both", true, true}}) {
    host::Documents& docs = host_.host().documents();
    docs.SelectOnly(c.withText ? text_ : circle_);
    if (c.withText && c.withPath) docs.Select(circle_);
    const FixedRect textBefore = Bounds(text_), pathBefore = Bounds(circle_);
    ASSERT_EQ(procs().OffsetObject(kSelectionObject, F(40), F(25)), 0) << c.name;
    for (const auto& [moved, before] : {std::pair{Bounds(text_), textBefore}, std::pair{Bounds(circle_), pathBefore}}) {
      EXPECT_EQ(moved.left - before.left, F(40)) << c.name;
      EXPECT_EQ(moved.top - before.top, F(25)) << c.name;
      EXPECT_EQ(moved.right - before.right, F(40)) << c.name;
    }
    ++moves;
    EXPECT_LT(WorstOffCircle(100, 300 + 25 * moves, 256 + 40 * moves), 1.0) << c.name << ": on the moved circle";
  }
  EXPECT_EQ(Bounds(text_).left - text.left, F(120));
  EXPECT_EQ(Bounds(circle_).top - path.top, F(75));
}

TEST_F(KeepInStepTest, AScaledPathTakesTheCharactersAlongUnlessPropagationIsSuspended) {
  ASSERT_NE(text_, -1);
  EXPECT_LT(WorstOffCircle(100), 1.0) << "the characters start on the circle";
  const FixedPoint centre{F(300), F(256)};
  ASSERT_EQ(procs().ScaleObject(circle_, F(1.5), F(1.5), &centre), 0);
  EXPECT_LT(WorstOffCircle(150), 1.5) << "they follow the grown circle";

  // A module that changes the pair itself suspends the following.
  host_.host().globals().propagationSuspended = 1;
  ASSERT_EQ(procs().ScaleObject(circle_, F(2), F(2), &centre), 0);
  host_.host().globals().propagationSuspended = 0;
  EXPECT_LT(WorstOffCircle(150), 1.5) << "a suspended change is not followed";
  ASSERT_EQ(procs().OffsetObject(circle_, F(10), 0), 0);
  EXPECT_LT(WorstOffCircle(300, 300, 266), 1.5) << "the next change is followed again";
}

// A copy of the text made alone keeps a path of its own: a hidden copy of
// the circle, tied to it; the copy holds its own references to its inks.
TEST_F(KeepInStepTest, ACopyOfTheTextAloneGetsAHiddenCopyOfThePath) {
  ASSERT_NE(text_, -1);
  host::Documents& docs = host_.host().documents();
  auto* record = static_cast<CurveTextRecord*>(procs().GetObjectRecord(text_));
  const InkRef ink = InkRef(StyleTable(record)[0].style.ink);
  ASSERT_NE(docs.FindInk(ink), nullptr);
  const int32_t held = docs.FindInk(ink)->moduleRefs;
  ASSERT_GT(held, 0);

  const ObjectRef copy = procs().DuplicateObject(text_);
  ASSERT_NE(copy, kNoObject);
  const ObjectRef path = PathOfCurveText(copy);
  ASSERT_NE(path, -1);
  EXPECT_NE(path, circle_);
  EXPECT_EQ(PathOfCurveText(text_), circle_) << "the source keeps its own path";
  EXPECT_EQ(procs().GetObjectKind(path), procs().GetObjectKind(circle_));
  const FixedRect pathFrame = Bounds(path), circleFrame = Bounds(circle_);
  EXPECT_EQ(std::memcmp(&pathFrame, &circleFrame, sizeof(FixedRect)), 0);
  EXPECT_EQ(procs().GetObjectFlags(path) & (kObjectBusy | kObjectHidden), kObjectBusy | kObjectHidden);
  EXPECT_EQ(static_cast<CurveTextRecord*>(procs().GetObjectRecord(copy))->pathVisible, 0);
  EXPECT_EQ(docs.FindInk(ink)->moduleRefs, 2 * held) << "the copy holds its styles' inks as the source does";

  // Placed, its path is shown above it.
  const ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host_.host().services().page->PlaceObjectAt(&top, copy), 0);
  ASSERT_TRUE(HidePathFor(copy, kShowPath));
  ObjectPosition textAt{}, pathAt{};
  ASSERT_EQ(host_.host().services().page->GetObjectPosition(copy, &textAt), 0);
  ASSERT_EQ(host_.host().services().page->GetObjectPosition(path, &pathAt), 0);
  EXPECT_EQ(pathAt.index, textAt.index + 1);
  EXPECT_EQ(procs().GetObjectFlags(path) & kObjectHidden, 0u);
}

// Turned without its path, the text gives the path its transformation, so
// that they still meet as drawn; turned together each turns itself; undo
// takes both back.
TEST_F(KeepInStepTest, ATextTurnedAloneTurnsItsPathWithIt) {
  ASSERT_NE(text_, -1);
  TransformService& transforms = *host_.host().services().transform;
  host::Documents& docs = host_.host().documents();
  docs.SelectOnly(text_);
  ASSERT_EQ(Play(R"({"transform": {"rotate": 90}})"), "");
  Matrix text{}, path{};
  ASSERT_NE(transforms.GetObjectTransform(text_, &text), 0);
  ASSERT_NE(transforms.GetObjectTransform(circle_, &path), 0) << "the path took the text's turn";
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(path.m[i], text.m[i], 1e-9) << i;
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  EXPECT_EQ(transforms.GetObjectTransform(text_, nullptr), 0);
  EXPECT_EQ(transforms.GetObjectTransform(circle_, nullptr), 0) << "one undo step takes both back";

  // Turned together, the path keeps a transformation of its own: squeezed
  // first, it stays squeezed besides the turn.
  Matrix squeeze = kIdentityMatrix;
  squeeze.m[0] = 0.5;
  ASSERT_EQ(transforms.SetObjectTransform(circle_, &squeeze), 0);
  docs.SelectOnly(text_);
  docs.Select(circle_);
  ASSERT_EQ(Play(R"({"transform": {"rotate": 90}})"), "");
  ASSERT_NE(transforms.GetObjectTransform(text_, &text), 0);
  ASSERT_NE(transforms.GetObjectTransform(circle_, &path), 0);
  double apart = 0;
  for (int i = 0; i < 9; ++i) apart = std::max(apart, std::abs(path.m[i] - text.m[i]));
  EXPECT_GT(apart, 0.1) << "the selected path was not given the text's turn";
}

// Locking the path locks its text; locking the text alone leaves the path.
TEST_F(KeepInStepTest, ALockedPathLocksItsText) {
  ASSERT_NE(text_, -1);
  ObjectRef text = text_;
  procs().BroadcastMessage(TM_NOTIFY_OBJECT_LOCKED, &text);
  EXPECT_EQ(procs().GetObjectFlags(circle_) & kObjectLocked, 0u);
  ObjectRef circle = circle_;
  procs().BroadcastMessage(TM_NOTIFY_OBJECT_LOCKED, &circle);
  EXPECT_EQ(procs().GetObjectFlags(text_) & kObjectLocked, kObjectLocked);
}

// A text deleted alone takes its hidden path with it (nothing is left in
// the document that no one sees); undo brings both back, still bound. A
// shown path stays.
TEST_F(KeepInStepTest, ATextDeletedAloneTakesItsHiddenPathWithIt) {
  ASSERT_NE(text_, -1);
  host::Documents& docs = host_.host().documents();
  ASSERT_TRUE(HidePathFor(text_, kHidePath));
  docs.SelectOnly(text_);
  ASSERT_EQ(host::ClearSelection(), 0);
  EXPECT_EQ(docs.FindObject(text_), nullptr);
  EXPECT_EQ(docs.FindObject(circle_), nullptr) << "the hidden path went with its text";
  ASSERT_EQ(Play(R"({"menu": ["Edit", "Undo"]})"), "");
  ASSERT_NE(docs.FindObject(text_), nullptr);
  ASSERT_NE(docs.FindObject(circle_), nullptr);
  EXPECT_EQ(PathOfCurveText(text_), circle_);

  ASSERT_TRUE(HidePathFor(text_, kShowPath));
  docs.SelectOnly(text_);
  ASSERT_EQ(host::ClearSelection(), 0);
  EXPECT_EQ(docs.FindObject(text_), nullptr);
  EXPECT_NE(docs.FindObject(circle_), nullptr) << "a shown path is the user's";
}

}  // namespace
}  // namespace lm::pathglyph::testing
