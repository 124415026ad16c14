// The interactive choices of a blend: start points clicked on the two
// outlines, and the path clicked for the steps to follow, with the clicks
// and keys of a played user.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "blend_build.h"
#include "blend_queries.h"
#include "blend_records.h"
#include "blend_state.h"
#include "choice_seams.h"
#include "choices.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "live_spacing.h"
#include "morphsteps_fixture.h"
#include "outlines.h"
#include "path_cache.h"
#include "sdk/path_records.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"

namespace {

using namespace lm::morphsteps;
using Kind = lm::host::UserAction::Kind;
using morphsteps_test::Pt;

// Straight segments through the corners (v, h), four points to a segment.
std::vector<lm::FixedPoint> Polyline(const std::vector<std::pair<double, double>>& corners) {
  std::vector<lm::FixedPoint> points;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const auto [v0, h0] = corners[i];
    const auto [v1, h1] = corners[i + 1];
    for (int k = 0; k < 4; ++k) points.push_back({Pt(v0 + (v1 - v0) * k / 3.0), Pt(h0 + (h1 - h0) * k / 3.0)});
  }
  return points;
}

// An open run of three segments, and a closed square of four.
const std::vector<std::pair<double, double>> kOpen = {{100, 100}, {100, 200}, {150, 200}, {150, 300}};
const std::vector<std::pair<double, double>> kSquare = {{300, 100}, {300, 200}, {400, 200}, {400, 100}, {300, 100}};

class ChoicesTest : public morphsteps_test::EngineTest {
 protected:
  ChoicesTest() {
    ui().SetModalActionSource([this]() -> std::optional<lm::host::UserAction> {
      if (closeBefore_ == 0) {
        lm::DocumentRef front = lm::kNoRef;
        lm::Services().document->GetCurrentDocument(&front);
        lm::Host().CloseDocument(front);
      }
      if (closeBefore_ >= 0) --closeBefore_;
      if (later_.empty()) return std::nullopt;
      lm::host::UserAction next = later_.front();
      later_.erase(later_.begin());
      return next;
    });
  }
  ~ChoicesTest() override { ui().SetModalActionSource({}); }

 public:
  lm::host::Ui& ui() { return host_.host().ui(); }
  static lm::host::UserAction At(Kind kind, double h, double v) {
    lm::host::UserAction step(kind);
    step.point[0] = h, step.point[1] = v;
    return step;
  }
  // A click at a corner (v, h) of the fixtures.
  void Click(std::pair<double, double> corner) {
    later_.push_back(At(Kind::kPointerMove, corner.second, corner.first));
    later_.push_back(At(Kind::kPointerDown, corner.second, corner.first));
    later_.push_back(At(Kind::kPointerUp, corner.second, corner.first));
  }
  // A live blend of five shapes from a to b bound to the path clicked at
  // (300, 200); its group.
  lm::ObjectRef BlendBoundAt300(lm::ObjectRef a, lm::ObjectRef b) {
    Select({a, b});
    Click({300, 200});
    BlendSettings settings = morphsteps_test::Settings(5, kBlendFlagDynamic | kBlendFlagBindToPath);
    BlendGroupInfo info{};
    EXPECT_EQ(BuildBlendFromSelection(settings, info, 0), 0);
    return lm::Host().GetMemberObject(kSelectionContainer, 0);
  }
  void Key(uint16_t key, const char* text = "") {
    lm::host::UserAction step(Kind::kPressKey);
    step.key = key;
    step.text = text;
    later_.push_back(step);
  }
  void Clock(uint64_t milliseconds) {
    lm::host::UserAction step(Kind::kAdvanceClock);
    step.milliseconds = milliseconds;
    later_.push_back(step);
  }

 protected:
  static lm::FixedPoint First(lm::MemBlock block) { return Points(block)[0]; }
  static lm::FixedPoint Corner(std::pair<double, double> c) { return {Pt(c.first), Pt(c.second)}; }

  std::vector<lm::host::UserAction> later_;
  int closeBefore_ = -1;  // the front document closes before the user's step of this index
};

TEST_F(ChoicesTest, TheClickedAnchorsBecomeTheStartsOfBothOutlines) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> clicks;  // corners clicked in order
    lm::FixedPoint openStart;                       // where the open outline starts after
    lm::FixedPoint squareStart;
    bool openReversed;
  };
  const Case cases[] = {
      // The first click on the second outline chooses there first; a click
      // on the same outline again is not the second choice.
      {"second outline first", {kSquare[2], kSquare[3], kOpen[0]}, Corner(kOpen[0]), Corner(kSquare[2]), false},
      {"open outline's first point keeps it", {kOpen[0], kSquare[1]}, Corner(kOpen[0]), Corner(kSquare[1]), false},
      {"open outline's last point reverses it", {kOpen[3], kSquare[0]}, Corner(kOpen[3]), Corner(kSquare[0]), true},
      {"an inner anchor reverses it too", {kOpen[1], kSquare[3]}, Corner(kOpen[3]), Corner(kSquare[3]), true},
      // A click on no anchor is no choice.
      {"a miss is ignored", {{250, 250}, kOpen[0], {10, 10}, kSquare[1]}, Corner(kOpen[0]), Corner(kSquare[1]), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    later_.clear();
    Clock(1000);  // no double click with the last case's click
    for (const auto& corner : c.clicks) Click(corner);
    lm::MemBlock open = morphsteps_test::PathBlock(Polyline(kOpen));
    lm::MemBlock square = morphsteps_test::PathBlock(Polyline(kSquare));
    Engine().error = kErrorNone;
    EXPECT_EQ(ChoosePoints(open, square), kChoiceDone);
    EXPECT_EQ(Engine().error, kErrorNone);
    EXPECT_EQ(First(open), c.openStart);
    EXPECT_EQ(First(square), c.squareStart);
    EXPECT_TRUE(IsPathClosed(square));
    EXPECT_EQ(PointCount(square), 16);
    EXPECT_EQ(Points(open)[PointCount(open) - 1], c.openReversed ? Corner(kOpen[0]) : Corner(kOpen[3]));
    lm::Host().FreeMemBlock(open);
    lm::Host().FreeMemBlock(square);
  }
}

TEST_F(ChoicesTest, AClosedOutlineStartsAtItsFifthPointWhenThatAnchorIsChosen) {
  const std::vector<lm::FixedPoint> before = Polyline(kSquare);
  lm::MemBlock square = morphsteps_test::PathBlock(before);
  lm::WindowPoint at{};
  const lm::FixedPoint second = Corner(kSquare[1]);
  lm::Host().DocToWindowPoint(&second, &at);
  int32_t index = 0;
  ASSERT_TRUE(HitPathAnchor(at, square, &index));
  EXPECT_EQ(index, 5);
  SetPathStart(square, index);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(Points(square)[i], before[size_t((i + 4) % 16)]) << i;
  lm::Host().FreeMemBlock(square);
}

TEST_F(ChoicesTest, EscADoubleClickOrAUserWhoStopsCancelsOtherKeysDoNot) {
  struct Case {
    const char* name;
    void (*input)(ChoicesTest&);
    ChoiceResult result;
  };
  const Case cases[] = {
      {"Esc", [](ChoicesTest& t) { t.Key(lm::kKeyEscape); }, kChoiceCancelled},
      {"a double click",
       [](ChoicesTest& t) {
         t.Click({250, 250});
         t.Click({250, 250});
       },
       kChoiceCancelled},
      {"nothing more from the user", [](ChoicesTest&) {}, kChoiceCancelled},
      {"other keys, then both anchors",
       [](ChoicesTest& t) {
         t.Key(0, "x");
         t.Key(lm::kKeyTab);
         t.Click(kOpen[0]);
         t.Key(0, "y");
         t.Click(kSquare[0]);
       },
       kChoiceDone},
      {"half a minute of nothing",
       [](ChoicesTest& t) {
         t.Click(kOpen[0]);
         t.Clock(31000);
         t.Click(kSquare[0]);
       },
       kChoiceCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    later_.clear();
    Clock(1000);
    c.input(*this);
    lm::MemBlock open = morphsteps_test::PathBlock(Polyline(kOpen));
    lm::MemBlock square = morphsteps_test::PathBlock(Polyline(kSquare));
    Engine().error = kErrorNone;
    EXPECT_EQ(ChoosePoints(open, square), c.result);
    EXPECT_EQ(Engine().error, c.result == kChoiceDone ? kErrorNone : kErrorCancelled);
    lm::Host().FreeMemBlock(open);
    lm::Host().FreeMemBlock(square);
  }
  Engine().error = kErrorNone;
  EXPECT_EQ(ChoosePoints(nullptr, nullptr), kChoiceCancelled);
  EXPECT_EQ(Engine().error, kErrorNoPath);
}

TEST_F(ChoicesTest, APathIsOfferedByItsKindAndAGroupedOneOnlyForAStaticBlend) {
  const lm::ObjectRef curve = Bezier(Polyline({{100, 100}, {100, 300}}), false);
  const lm::ObjectRef loose = Oval(200, 100, 260, 160);
  const lm::ObjectRef member = Rect(300, 100, 360, 160);
  const lm::ObjectRef other = Rect(300, 400, 360, 460);
  const lm::ObjectRef group = NewGroup({member, other});
  const lm::ObjectRef text = lm::Host().NewObject();
  lm::Host().MakeObjectOfKind(lm::kObjectText, text);
  const lm::FixedRect frame{Pt(500), Pt(100), Pt(560), Pt(300)};
  lm::Host().SetObjectFrame(text, &frame);
  lm::Services().page->PlaceObjectAt(nullptr, text);
  struct Case {
    std::pair<double, double> at;
    uint32_t flags;
    lm::ObjectRef offered;
  };
  const Case cases[] = {
      {{100, 200}, kBlendFlagDynamic, curve},
      {{230, 130}, kBlendFlagDynamic, loose},
      {{330, 130}, 0, member},
      {{330, 130}, kBlendFlagDynamic, lm::kNoObject},
      {{530, 200}, 0, lm::kNoObject},
      {{700, 500}, 0, lm::kNoObject},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.first << "," << c.at.second << " flags " << c.flags);
    lm::WindowPoint window{};
    const lm::FixedPoint point = Corner(c.at);
    lm::Host().DocToWindowPoint(&point, &window);
    EXPECT_EQ(PathCandidateAt(window, c.flags), c.offered);
  }
  (void)group;
  // Clicks on what cannot serve are passed over; the curve is taken.
  later_.clear();
  Click({530, 200});
  Click({330, 130});
  Click({100, 200});
  EXPECT_EQ(ChoosePath(0, kBlendFlagDynamic), curve);
  later_.clear();
  Key(lm::kKeyEscape);
  EXPECT_EQ(ChoosePath(0, kBlendFlagDynamic), lm::kNoObject);
}

// The document a choice began in closes under it: what the user clicks
// afterwards lies in another document and chooses nothing.
TEST_F(ChoicesTest, AChoiceEndsWhenItsDocumentCloses) {
  const lm::ObjectRef curve = Bezier(Polyline({{100, 100}, {100, 300}}), false);
  lm::WindowPoint onCurve{};
  const lm::FixedPoint point = Corner({100, 200});
  lm::Host().DocToWindowPoint(&point, &onCurve);
  lm::Host().NewDocumentOfKind(1);
  Clock(1000);
  Click({100, 200});
  closeBefore_ = 1;
  EXPECT_EQ(ChoosePath(0, 0), lm::kNoObject);
  // The click would have taken the first document's curve.
  ASSERT_EQ(PathCandidateAt(onCurve, 0), curve);

  lm::Host().NewDocumentOfKind(1);
  later_.clear();
  Clock(1000);
  Click(kOpen[0]);
  Click(kSquare[0]);
  closeBefore_ = 4;  // after the first click
  lm::MemBlock open = morphsteps_test::PathBlock(Polyline(kOpen));
  lm::MemBlock square = morphsteps_test::PathBlock(Polyline(kSquare));
  EXPECT_EQ(ChoosePoints(open, square), kChoiceCancelled);
  EXPECT_EQ(Engine().error, kErrorCancelled);
  lm::Host().FreeMemBlock(open);
  lm::Host().FreeMemBlock(square);
}

// The bound pair's members along the curve: keyA at its start, keyB at its
// end, the steps evenly by length between them.
TEST_F(ChoicesTest, ABlendBoundToAClickedPathSpreadsItsStepsAlongIt) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  const lm::ObjectRef curve = Bezier(Polyline({{300, 100}, {300, 300}, {400, 300}}), false);
  Select({a, b});
  Click({300, 200});
  BlendSettings settings = morphsteps_test::Settings(5, kBlendFlagDynamic | kBlendFlagBindToPath);
  BlendGroupInfo info{};
  ASSERT_EQ(BuildBlendFromSelection(settings, info, 0), 0);
  ASSERT_EQ(Engine().error, kErrorNone);
  const lm::ObjectRef group = lm::Host().GetMemberObject(kSelectionContainer, 0);
  ASSERT_EQ(lm::Host().GetObjectKind(group), lm::kObjectGroup);
  // Five shapes (keyA, three steps, keyB), then the path.
  ASSERT_EQ(lm::Host().CountMemberObjects(group), 6);
  EXPECT_EQ(lm::Host().GetMemberObject(group, 5), curve);
  // The run is 200 pt along v = 300, then 100 pt down h = 300: 300 pt long.
  for (int32_t i = 0; i < 5; ++i) {
    const lm::ObjectRef member = lm::Host().GetMemberObject(group, i);
    const double s = 300.0 * i / 4;
    const double v = s <= 200 ? 300 : 300 + (s - 200);
    const double h = s <= 200 ? 100 + s : 300;
    const lm::FixedPoint centre = StepCentre(member);
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), v, 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), h, 0.01) << i;
  }
  // The moved path takes them along; the undo of the move puts them back.
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().OffsetObject(curve, Pt(50), Pt(20)), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  for (int32_t i = 0; i < 5; ++i) {
    const double s = 300.0 * i / 4;
    const lm::FixedPoint centre = StepCentre(lm::Host().GetMemberObject(group, i));
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), 20 + (s <= 200 ? 300 : 300 + (s - 200)), 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), 50 + (s <= 200 ? 100 + s : 300), 0.01) << i;
  }
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  const lm::FixedPoint first = StepCentre(lm::Host().GetMemberObject(group, 0));
  EXPECT_NEAR(lm::Host().FixedToDouble(first.h), 100, 0.01);
  EXPECT_NEAR(lm::Host().FixedToDouble(first.v), 300, 0.01);
  // keyB dragged to the curve's middle ends the pair's range there: the
  // steps stand evenly over the first 150 pt, keyB on the curve.
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().OffsetObject(b, Pt(-50), Pt(-97)), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  for (int32_t i = 0; i < 5; ++i) {
    const lm::FixedPoint centre = StepCentre(lm::Host().GetMemberObject(group, i));
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), 300, 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), 100 + 150.0 * i / 4, 0.01) << i;
  }
  // Undone, the pair's range is whole again: the path moved once more takes
  // the shapes over all of it.
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().OffsetObject(curve, Pt(10), Pt(0)), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  const lm::FixedPoint last = StepCentre(lm::Host().GetMemberObject(group, 4));
  EXPECT_NEAR(lm::Host().FixedToDouble(last.h), 310, 0.01);
  EXPECT_NEAR(lm::Host().FixedToDouble(last.v), 400, 0.01);
}

// A step of a bound pair moved splits the pair where the step now lies
// along the path: each half stands evenly over its part of it.
TEST_F(ChoicesTest, AMovedStepOfABoundPairSplitsItWhereItNowLies) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  Bezier(Polyline({{300, 100}, {300, 300}, {400, 300}}), false);
  Select({a, b});
  Click({300, 200});
  BlendSettings settings = morphsteps_test::Settings(5, kBlendFlagDynamic | kBlendFlagBindToPath);
  BlendGroupInfo info{};
  ASSERT_EQ(BuildBlendFromSelection(settings, info, 0), 0);
  const lm::ObjectRef group = lm::Host().GetMemberObject(kSelectionContainer, 0);
  const lm::ObjectRef step = lm::Host().GetMemberObject(group, 1);  // at 75 pt along the path
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().OffsetObject(step, Pt(75), Pt(5)), 0);  // beside the path at 150 pt: half of it
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  // The path (300 pt) is 200 pt along v = 300, then 100 pt down h = 300.
  const auto at = [](double s) { return s <= 200 ? std::pair{100 + s, 300.0} : std::pair{300.0, 300 + s - 200}; };
  const double want[5] = {0, 150, 200, 250, 300};
  for (int32_t i = 0; i < 5; ++i) {
    const lm::FixedPoint centre = StepCentre(lm::Host().GetMemberObject(group, i));
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), at(want[i]).first, 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), at(want[i]).second, 0.01) << i;
  }
}

TEST_F(ChoicesTest, ACancelledPathChoiceBuildsNothing) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  Select({a, b});
  Key(lm::kKeyEscape);
  BlendSettings settings = morphsteps_test::Settings(4, kBlendFlagDynamic | kBlendFlagBindToPath);
  BlendGroupInfo info{};
  BuildBlendFromSelection(settings, info, 0);
  EXPECT_EQ(Engine().error, kErrorCancelled);
  EXPECT_EQ(lm::Host().GetLinkedObject(a, lm::kFieldGroup), lm::kNoObject);
  EXPECT_EQ(lm::Services().page->GetObjectCount(lm::Services().page->GetCurrentLayer()), 2);
}

}  // namespace

// A bound blend group answers its path; unbound from it, the steps stand
// evenly on the line between the keys and the path leaves the pair (not the
// group); undo binds the pair again with its steps along the path.
TEST_F(ChoicesTest, AGroupUnboundFromItsPathSpacesItsStepsOnTheLineAndUndoBindsItAgain) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  const lm::ObjectRef curve = Bezier(Polyline({{300, 100}, {300, 300}, {400, 300}}), false);
  const lm::ObjectRef group = BlendBoundAt300(a, b);
  ASSERT_EQ(GetBlendPath(group), curve);
  auto centres = [&] {
    std::vector<std::pair<double, double>> out;
    for (int32_t i = 0; i < 5; ++i) {
      const lm::FixedPoint c = StepCentre(lm::Host().GetMemberObject(group, i));
      out.emplace_back(lm::Host().FixedToDouble(c.h), lm::Host().FixedToDouble(c.v));
    }
    return out;
  };
  const auto along = centres();
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(UnbindFromPath(curve), kChoiceDone);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  EXPECT_EQ(GetBlendPath(group), lm::kNoObject);
  EXPECT_EQ(UnbindFromPath(curve), kChoiceNotHandled);
  EXPECT_EQ(lm::Host().GetLinkedObject(curve, lm::kFieldGroup), group);
  const std::vector<lm::AttachmentRef> pairs = BlendAttachmentsOf(a);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_TRUE(BlendAttachmentsOf(curve).empty());
  const BlendRecord record = *PairRecordOf(pairs[0]);
  EXPECT_EQ(record.path, lm::kNoObject);
  EXPECT_EQ(record.flags & kBlendFlagBindToPath, 0u);
  // Unbound, the pair no longer hears the drags a path needs.
  EXPECT_EQ(lm::Host().GetAttachmentRecord(pairs[0])->eventMask, kPairMask);
  const auto line = centres();
  // The keys stay where the path put them: (100, 300) and (300, 400).
  for (size_t i = 0; i < line.size(); ++i) {
    EXPECT_NEAR(line[i].first, 100 + 50.0 * double(i), 0.01) << i;
    EXPECT_NEAR(line[i].second, 300 + 25.0 * double(i), 0.01) << i;
  }
  // Unbound, a moved key spaces the steps on the line.
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().OffsetObject(b, Pt(0), Pt(100)), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  EXPECT_NEAR(centres()[2].second, 350 + 50, 0.01);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);

  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(GetBlendPath(group), curve);
  EXPECT_EQ(PairRecordOf(BlendAttachmentsOf(a)[0])->path, curve);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(BlendAttachmentsOf(a)[0])->eventMask, kBoundPairMask);
  const auto back = centres();
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_NEAR(back[i].first, along[i].first, 0.01) << i;
    EXPECT_NEAR(back[i].second, along[i].second, 0.01) << i;
  }
}

// Re-blended with Bind to a path on, a bound group keeps its path: the new
// shapes stand evenly along it, the path still in the pair.
TEST_F(ChoicesTest, ABoundGroupReblendedWithBindOnKeepsItsShapesAlongThePath) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  const lm::ObjectRef curve = Bezier(Polyline({{300, 100}, {300, 300}, {400, 300}}), false);
  const lm::ObjectRef group = BlendBoundAt300(a, b);
  BlendCommand command{};
  SetBlendDefaults(command, 0);
  ReadBlendGroupInfo(a, command.groupInfo);
  ASSERT_EQ(command.groupInfo.entryCount, 1);
  Select({group});
  BlendSettings settings = morphsteps_test::Settings(7, kBlendFlagDynamic | kBlendFlagBindToPath);
  ASSERT_EQ(BuildBlendFromSelection(settings, command.groupInfo, 0), 0);
  lm::Host().FreeMemBlock(command.groupInfo.entries);
  ASSERT_EQ(Engine().error, kErrorNone);
  EXPECT_EQ(GetBlendPath(group), curve);
  ASSERT_EQ(lm::Host().CountMemberObjects(group), 8);
  EXPECT_EQ(lm::Host().GetMemberObject(group, 7), curve);
  ASSERT_EQ(BlendAttachmentsOf(curve).size(), 1u);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(BlendAttachmentsOf(curve)[0])->memberCount, 8);
  // 300 pt along the run: 200 pt on v = 300, then 100 pt down h = 300.
  for (int32_t i = 0; i < 7; ++i) {
    const double s = 300.0 * i / 6;
    const lm::FixedPoint centre = StepCentre(lm::Host().GetMemberObject(group, i));
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), s <= 200 ? 300 : 300 + (s - 200), 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), s <= 200 ? 100 + s : 300, 0.01) << i;
  }
}

// Re-blended with Bind to a path on, an unbound group is bound to the path
// the user clicks: the path joins the group and the pair, the shapes stand
// evenly along it, and one undo takes it all back.
TEST_F(ChoicesTest, AnUnboundGroupIsBoundToAClickedPathAsOneUndoStep) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  const lm::ObjectRef curve = Bezier(Polyline({{300, 100}, {300, 300}, {400, 300}}), false);
  Select({a, b});
  BlendSettings plain = morphsteps_test::Settings(5, kBlendFlagDynamic);
  BlendGroupInfo made{};
  ASSERT_EQ(BuildBlendFromSelection(plain, made, 0), 0);
  const lm::ObjectRef group = lm::Host().GetMemberObject(kSelectionContainer, 0);
  ASSERT_EQ(GetBlendPath(group), lm::kNoObject);
  BlendCommand command{};
  SetBlendDefaults(command, 0);
  EXPECT_EQ(BindGroupToPath(group, a, plain, command.groupInfo), kChoiceNotHandled) << "a key is no path";

  Select({group});
  Click({300, 200});
  BlendSettings settings = morphsteps_test::Settings(5, kBlendFlagDynamic | kBlendFlagBindToPath);
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(BuildBlendFromSelection(settings, command.groupInfo, 0), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  ASSERT_EQ(Engine().error, kErrorNone);
  EXPECT_EQ(GetBlendPath(group), curve);
  EXPECT_EQ(lm::Host().GetLinkedObject(curve, lm::kFieldGroup), group);
  ASSERT_EQ(BlendAttachmentsOf(curve).size(), 1u);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(BlendAttachmentsOf(curve)[0])->eventMask, kBoundPairMask);
  EXPECT_EQ(BindGroupToPath(group, curve, settings, command.groupInfo), kChoiceNotHandled) << "bound already";
  // 300 pt along the run: 200 pt on v = 300, then 100 pt down h = 300.
  for (int32_t i = 0; i < 5; ++i) {
    const double s = 300.0 * i / 4;
    const lm::FixedPoint centre = StepCentre(lm::Host().GetMemberObject(group, i));
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), s <= 200 ? 300 : 300 + (s - 200), 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), s <= 200 ? 100 + s : 300, 0.01) << i;
  }

  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  lm::Host().FreeMemBlock(command.groupInfo.entries);
  EXPECT_EQ(GetBlendPath(group), lm::kNoObject);
  EXPECT_EQ(lm::Host().GetLinkedObject(curve, lm::kFieldGroup), lm::kNoObject);
  EXPECT_TRUE(BlendAttachmentsOf(curve).empty());
  const std::vector<lm::AttachmentRef> pairs = BlendAttachmentsOf(a);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(PairRecordOf(pairs[0])->path, lm::kNoObject);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(pairs[0])->eventMask, kPairMask);
  // The shapes stand on the line between the keys again.
  for (int32_t i = 0; i < 5; ++i) {
    const lm::FixedPoint centre = StepCentre(lm::Host().GetMemberObject(group, i));
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), 120, 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), 120 + 75.0 * i, 0.01) << i;
  }
}

// A member of a bound pair dragged near the path is brought onto it at each
// step of the drag, and the drag tells how far along the path it stands; far
// from the path it is left where it is, and once the move settles nothing
// is kept for the next drag.
TEST_F(ChoicesTest, AMemberDraggedNearItsPathIsBroughtOntoIt) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  Bezier(Polyline({{300, 100}, {300, 300}, {400, 300}}), false);
  BlendBoundAt300(a, b);
  const std::vector<lm::AttachmentRef> pairs = BlendAttachmentsOf(b);
  ASSERT_EQ(pairs.size(), 1u);
  // Bounds 20 pt square about the centre (h, v).
  auto around = [](double h, double v) { return lm::FixedRect{Pt(v - 10), Pt(h - 10), Pt(v + 10), Pt(h + 10)}; };
  lm::FixedRect rect = around(300, 400);
  lm::AttachmentEvent event{};
  event.attachment = pairs[0];
  event.object = b;
  event.rect = &rect;
  OnBlendAttachmentEvent(lm::TM_ATTACHMENT_MOVE_BEGIN, event);
  struct Case {
    double h, v;          // the centre the drag reached
    double wantH, wantV;  // where the member is brought
    double fraction;      // of the path's 300 pt
  };
  const Case cases[] = {
      {190, 310, 190, 300, 0.3},  // 10 pt below the first part
      {320, 350, 300, 350, 0.833333},
      {190, 700, 190, 700, 1.0},  // 320 pt from the path's end: left there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    rect = around(c.h, c.v);
    OnBlendAttachmentEvent(lm::TM_ATTACHMENT_MOVE_STEP, event);
    EXPECT_NEAR(lm::FixedToDouble(rect.left) + 10, c.wantH, 0.01);
    EXPECT_NEAR(lm::FixedToDouble(rect.top) + 10, c.wantV, 0.01);
    EXPECT_NEAR(lm::FixedToDouble(rect.right - rect.left), 20, 1e-4);
    ASSERT_TRUE(DragFractionOf(b).has_value());
    EXPECT_NEAR(lm::FixedToDouble(*DragFractionOf(b)), c.fraction, 1e-3);
  }
  // A drag of another member of the pair is not brought onto the path the
  // first one's drag keeps.
  lm::AttachmentEvent other = event;
  other.object = a;
  rect = around(190, 310);
  OnBlendAttachmentEvent(lm::TM_ATTACHMENT_MOVE_END, other);
  EXPECT_NEAR(lm::FixedToDouble(rect.top) + 10, 310, 1e-4);
  ClearPathCache();
  EXPECT_FALSE(DragFractionOf(b).has_value());

  // Moved by the host, keyB reaches the path where the drag brought it and
  // ends the pair's range there (30 % of the path): the steps stand evenly
  // over its first 90 pt, and nothing is kept once the move settled.
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().OffsetObject(b, Pt(190 - 300), Pt(310 - 400)), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  EXPECT_EQ(PairRecordOf(pairs[0])->pathEnd, 30);
  EXPECT_FALSE(DragFractionOf(b).has_value());
  const lm::ObjectRef group = lm::Host().GetLinkedObject(b, lm::kFieldGroup);
  for (int32_t i = 0; i < 5; ++i) {
    const lm::FixedPoint centre = StepCentre(lm::Host().GetMemberObject(group, i));
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.v), 300, 0.01) << i;
    EXPECT_NEAR(lm::Host().FixedToDouble(centre.h), 100 + 90.0 * i / 4, 0.01) << i;
  }
}

// Apply with Bind to a path turned off unbinds the selected group, and the
// palette then describes the unbound group, not the bound one it read.
TEST_F(ChoicesTest, ThePaletteDescribesAGroupItUnboundAsUnbound) {
  const lm::ObjectRef a = Rect(100, 100, 140, 140);
  const lm::ObjectRef b = Oval(100, 400, 140, 440);
  Bezier(Polyline({{300, 100}, {300, 300}, {400, 300}}), false);
  const lm::ObjectRef group = BlendBoundAt300(a, b);
  Select({group});
  ASSERT_GE(ui().ChooseMenuItem(1250, "Blend..."), 0);
  ASSERT_FALSE(ui().palettes().empty());
  lm::DialogWindow* palette = ui().palettes().back();
  ui().script().SetValue(26, 0).PressItem(3);
  ui().AnswerInPalette(palette);
  EXPECT_EQ(GetBlendPath(group), lm::kNoObject);
  EXPECT_EQ(lm::Host().GetDialogItemValue(palette, 26), 0.0);
  // A second Apply re-blends the unbound group as unbound: its shapes stay
  // on the line between the keys.
  ui().script().PressItem(3);
  ui().AnswerInPalette(palette);
  const lm::FixedPoint first = StepCentre(lm::Host().GetMemberObject(group, 0));
  const lm::FixedPoint middle = StepCentre(lm::Host().GetMemberObject(group, 2));
  const lm::FixedPoint last = StepCentre(lm::Host().GetMemberObject(group, 4));
  EXPECT_NEAR(lm::FixedToDouble(middle.h), (lm::FixedToDouble(first.h) + lm::FixedToDouble(last.h)) / 2, 0.01);
  EXPECT_NEAR(lm::FixedToDouble(middle.v), (lm::FixedToDouble(first.v) + lm::FixedToDouble(last.v)) / 2, 0.01);
  lm::Host().ClosePalette(palette);
}
