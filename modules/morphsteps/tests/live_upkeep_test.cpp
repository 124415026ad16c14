// A live blend kept up as its members move: a moved step splits the pair
// in two that share it, undo joins them again and redo splits once more;
// the blend group moved whole stays one pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "blend_build.h"
#include "blend_queries.h"
#include "blend_records.h"
#include "blend_state.h"
#include "host/memory.h"
#include "host/messages.h"
#include "live_spacing.h"
#include "morphsteps_fixture.h"
#include "outlines.h"
#include "sdk/services/object_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"

namespace {

using namespace lm::morphsteps;
using morphsteps_test::Pt;

class LiveUpkeepTest : public morphsteps_test::EngineTest {
 protected:
  // A live blend of six shapes from a square at (0, 0) to a circle 100 pt to
  // the right, one undo step.
  void SetUp() override {
    keyA = Rect(0, 0, 20, 20);
    keyB = Oval(0, 100, 20, 120);
    Fill(keyA, morphsteps_test::Rgb(65535, 0, 0));
    Fill(keyB, morphsteps_test::Rgb(0, 0, 65535));
    Select({keyA, keyB});
    ASSERT_EQ(undo().BeginUndoGroup(), 0);
    BlendSettings settings = morphsteps_test::Settings(6, kBlendFlagDynamic);
    BlendGroupInfo info{};
    ASSERT_EQ(BuildBlendFromSelection(settings, info, 0), 0);
    ASSERT_EQ(undo().EndUndoGroup(0), 0);
    group = lm::Host().GetMemberObject(kSelectionContainer, 0);
    for (int32_t i = 0; i < lm::Host().CountMemberObjects(group); ++i)
      members.push_back(lm::Host().GetMemberObject(group, i));
    ASSERT_EQ(members.size(), 6u);
  }
  lm::UndoService& undo() { return *lm::Services().undo; }
  void Move(lm::ObjectRef object, double h, double v) {
    ASSERT_EQ(undo().BeginUndoGroup(), 0);
    ASSERT_EQ(lm::Host().OffsetObject(object, Pt(h), Pt(v)), 0);
    ASSERT_EQ(undo().EndUndoGroup(0), 0);
  }
  // The pairs the object belongs to, as (keyA, keyB, members).
  struct Pair {
    lm::ObjectRef keyA, keyB;
    int16_t pathStart, pathEnd;
    std::vector<lm::ObjectRef> members;
  };
  std::vector<Pair> PairsOf(lm::ObjectRef object) {
    std::vector<Pair> out;
    for (lm::AttachmentRef attachment : BlendAttachmentsOf(object)) {
      const lm::AttachmentRecord* host = lm::Host().GetAttachmentRecord(attachment);
      const void* data = lm::Host().GetPluginObjectData(attachment);
      if (host == nullptr || data == nullptr || host->dataSize != kBlendRecordSize) continue;
      // An attachment's data is raw bytes of the stored blend record.
      const auto record =
          ReadBlendRecord(std::span<const std::byte>(static_cast<const std::byte*>(data), kBlendRecordSize));
      out.push_back({record->keyA, record->keyB, record->pathStart, record->pathEnd,
                     std::vector<lm::ObjectRef>(host->members, host->members + host->memberCount)});
    }
    return out;
  }
  // The user gives the object a fill of that colour (an ink of the
  // document, as the fill palette does), one undo step.
  void Recolour(lm::ObjectRef object, const lm::ColorRecord& color) {
    const lm::ObjectRef swatch = Rect(500, 500, 510, 510);
    Fill(swatch, color);
    ASSERT_EQ(undo().BeginUndoGroup(), 0);
    ASSERT_EQ(lm::Host().SetObjectFillInk(object, lm::Host().GetObjectFillInk(swatch)), 0);
    ASSERT_EQ(undo().EndUndoGroup(0), 0);
  }
  std::pair<double, double> Centre(lm::ObjectRef object) {
    const lm::FixedPoint c = StepCentre(object);
    return {lm::FixedToDouble(c.h), lm::FixedToDouble(c.v)};
  }

  lm::ObjectRef keyA = lm::kNoObject, keyB = lm::kNoObject, group = lm::kNoObject;
  std::vector<lm::ObjectRef> members;
};

TEST_F(LiveUpkeepTest, AMovedStepSplitsThePairAndUndoJoinsIt) {
  const lm::ObjectRef step = members[2];
  Move(step, 0, 60);  // from (50, 10) to (50, 70)
  const std::vector<Pair> pairs = PairsOf(step);
  ASSERT_EQ(pairs.size(), 2u);
  const Pair& first = pairs[0].keyA == keyA ? pairs[0] : pairs[1];
  const Pair& second = pairs[0].keyA == keyA ? pairs[1] : pairs[0];
  EXPECT_EQ(first.keyB, step);
  EXPECT_EQ(second.keyA, step);
  EXPECT_EQ(second.keyB, keyB);
  EXPECT_EQ(first.members, (std::vector<lm::ObjectRef>{members[0], members[1], members[2]}));
  EXPECT_EQ(second.members, (std::vector<lm::ObjectRef>{members[2], members[3], members[4], members[5]}));
  // The share of the range at the step: two of five gaps.
  EXPECT_EQ(first.pathStart, 0);
  EXPECT_EQ(first.pathEnd, 40);
  EXPECT_EQ(second.pathStart, 40);
  EXPECT_EQ(second.pathEnd, 100);
  // Each half's steps stand evenly between its keys.
  EXPECT_NEAR(Centre(members[1]).first, 30, 0.01);
  EXPECT_NEAR(Centre(members[1]).second, 40, 0.01);
  EXPECT_NEAR(Centre(members[3]).first, 50 + 60.0 / 3, 0.01);
  EXPECT_NEAR(Centre(members[3]).second, 70 - 60.0 / 3, 0.01);
  EXPECT_NEAR(Centre(members[4]).first, 50 + 120.0 / 3, 0.01);

  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  std::vector<Pair> joined = PairsOf(step);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].keyA, keyA);
  EXPECT_EQ(joined[0].keyB, keyB);
  EXPECT_EQ(joined[0].members, members);
  for (size_t i = 0; i < members.size(); ++i) EXPECT_NEAR(Centre(members[i]).second, 10, 0.01) << i;

  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(PairsOf(step).size(), 2u);
  EXPECT_NEAR(Centre(step).second, 70, 0.01);
  EXPECT_NEAR(Centre(members[1]).second, 40, 0.01);

  // Undone again, the joined pair is live: a moved key spaces all its steps.
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  Move(keyB, 0, 50);
  ASSERT_EQ(PairsOf(step).size(), 1u);
  for (size_t i = 0; i < members.size(); ++i) EXPECT_NEAR(Centre(members[i]).second, 10 + 10.0 * i, 0.01) << i;
}

// A key dragged about a thousand times: what the upkeep holds between moves
// stays the same (the history let go in between), each move costs about
// the same, and the steps end evenly spaced.
TEST_F(LiveUpkeepTest, AThousandMovesOfAKeyHoldNoMoreMemoryAndTakeLinearTime) {
  const auto moves = [&](int n) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) Move(keyB, 0, i % 2 == 0 ? 3 : -3);
    host_.host().undo().Clear();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  moves(10);
  const uint64_t settled = host_.host().memory().liveBytes();
  const double hundred = moves(100);
  EXPECT_EQ(host_.host().memory().liveBytes(), settled);
  const double thousand = moves(1000);
  EXPECT_EQ(host_.host().memory().liveBytes(), settled);
  // Ten times the moves: well below the hundredfold of a cost that grows.
  EXPECT_LT(thousand, 30 * hundred);
  EXPECT_EQ(PairsOf(keyB).size(), 1u);
  for (size_t i = 0; i < members.size(); ++i) EXPECT_NEAR(Centre(members[i]).first, 10 + 20.0 * i, 0.01) << i;
  for (size_t i = 0; i < members.size(); ++i) EXPECT_NEAR(Centre(members[i]).second, 10, 0.01) << i;
}

TEST_F(LiveUpkeepTest, TheGroupOrAllItsMembersMovedTogetherStayOnePair) {
  Move(group, 30, 40);
  for (lm::ObjectRef member : members) EXPECT_EQ(PairsOf(member).size(), 1u);
  EXPECT_NEAR(Centre(members[3]).first, 70 + 30, 0.01);
  EXPECT_NEAR(Centre(members[3]).second, 10 + 40, 0.01);
  lm::Services().selection->DeselectAll();
  for (lm::ObjectRef member : members) lm::Host().AddToSelection(member);
  ASSERT_EQ(lm::Host().CountSelectedObjects(), 6);
  Move(kSelectionContainer, 10, 10);
  for (lm::ObjectRef member : members) EXPECT_EQ(PairsOf(member).size(), 1u);
  EXPECT_NEAR(Centre(members[3]).first, 70 + 40, 0.01);
  EXPECT_NEAR(Centre(members[3]).second, 10 + 50, 0.01);
}

// A deleted key hands its place to the next step: the steps are spaced and
// coloured between it and the other key; undo brings the key back as the
// pair's key, redo takes it away again.
TEST_F(LiveUpkeepTest, ADeletedKeyPromotesTheNextStepAndUndoBringsItBack) {
  struct Case {
    const char* name;
    size_t deleted;  // index into the members
  };
  for (const Case c : {Case{"keyA", 0}, Case{"keyB", 5}, Case{"a step", 2}}) {
    SCOPED_TRACE(c.name);
    // keyB turns green, the pair not listening, so that the steps do not
    // follow and colouring them again shows.
    const lm::AttachmentRef pair = BlendAttachmentsOf(keyB).at(0);
    lm::Host().SuspendAttachment(pair);
    Fill(keyB, morphsteps_test::Rgb(0, 65535, 0));
    lm::Host().ResumeAttachment(pair);
    Move(keyB, 0, 50);  // the steps stand apart in v too
    ASSERT_EQ(undo().BeginUndoGroup(), 0);
    ASSERT_EQ(lm::Services().object->DeleteObject(members[c.deleted]), 0);
    ASSERT_EQ(undo().EndUndoGroup(0), 0);
    std::vector<lm::ObjectRef> left = members;
    left.erase(left.begin() + long(c.deleted));
    // The host is still telling of the deletion: the object leaves the pair
    // at the next deferred call, no step of its own.
    std::vector<lm::ObjectRef> listed = members;
    listed[c.deleted] = lm::kNoObject;
    ASSERT_EQ(PairsOf(left[1]).at(0).members, listed);
    const uint64_t changes = host_.host().undo().entriesAdded();
    EXPECT_EQ(host_.host().messages().RunPendingTasks(), 1);
    EXPECT_EQ(host_.host().undo().entriesAdded(), changes);
    const std::vector<Pair> pairs = PairsOf(left[1]);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].members, left);
    EXPECT_EQ(pairs[0].keyA, c.deleted == 0 ? members[1] : keyA);
    EXPECT_EQ(pairs[0].keyB, c.deleted == 5 ? members[4] : keyB);
    // Evenly between the pair's keys in place and in colour.
    const auto a = Centre(left.front());
    const auto b = Centre(left.back());
    const lm::ColorRecord fa = FillOf(left.front());
    const lm::ColorRecord fb = FillOf(left.back());
    for (size_t i = 1; i + 1 < left.size(); ++i) {
      const double t = double(i) / double(left.size() - 1);
      EXPECT_NEAR(Centre(left[i]).first, a.first + (b.first - a.first) * t, 0.01) << i;
      EXPECT_NEAR(Centre(left[i]).second, a.second + (b.second - a.second) * t, 0.01) << i;
      for (int k : {0, 1, 2}) {
        EXPECT_NEAR(FillOf(left[i]).components[k], fa.components[k] + (fb.components[k] - fa.components[k]) * t, 1.0)
            << i;
      }
    }
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    const std::vector<Pair> back = PairsOf(members[c.deleted]);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].keyA, keyA);
    EXPECT_EQ(back[0].keyB, keyB);
    EXPECT_EQ(back[0].members, members);
    for (size_t i = 0; i < members.size(); ++i) EXPECT_NEAR(Centre(members[i]).second, 10 + 10.0 * i, 0.01) << i;
    ASSERT_EQ(host_.host().undo().RedoStep(), 0);
    EXPECT_EQ(PairsOf(left[1])[0].members, left);
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);  // the move of keyB
  }
}

// A pair gone before the host's deferred call: the removal left for then
// does nothing.
TEST_F(LiveUpkeepTest, ARemovalLeftForLaterDoesNothingOnceThePairIsGone) {
  const lm::AttachmentRef pair = BlendAttachmentsOf(keyA).at(0);
  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Services().object->DeleteObject(members[2]), 0);
  ASSERT_EQ(undo().EndUndoGroup(0), 0);
  lm::Host().DisposeAttachment(pair);
  ASSERT_EQ(lm::Host().GetAttachmentRecord(pair), nullptr);
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 1);
  EXPECT_TRUE(BlendAttachmentsOf(keyA).empty());
  EXPECT_EQ(lm::Host().CountMemberObjects(group), 5);
}

// A re-coloured key takes its steps' colours along; a re-coloured step
// splits the pair there and each half is coloured between its keys; undo
// joins the halves.
TEST_F(LiveUpkeepTest, ARecolouredStepSplitsThePairAndEachHalfTakesItsColours) {
  const auto expectBetween = [&](const std::vector<lm::ObjectRef>& run) {
    const lm::ColorRecord a = FillOf(run.front());
    const lm::ColorRecord b = FillOf(run.back());
    for (size_t i = 1; i + 1 < run.size(); ++i) {
      const double t = double(i) / double(run.size() - 1);
      for (int k : {0, 1, 2}) {
        EXPECT_NEAR(FillOf(run[i]).components[k], a.components[k] + (b.components[k] - a.components[k]) * t, 1.0)
            << i << " " << k;
      }
    }
  };
  Recolour(keyB, morphsteps_test::Rgb(0, 65535, 0));
  EXPECT_NEAR(FillOf(members[4]).components[1], 65535.0 * 4 / 5, 1.0);
  expectBetween(members);
  ASSERT_EQ(PairsOf(members[2]).size(), 1u);

  Recolour(members[2], morphsteps_test::Rgb(65535, 65535, 65535));
  const std::vector<Pair> pairs = PairsOf(members[2]);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(FillOf(members[2]).components[2], 65535);
  expectBetween({members[0], members[1], members[2]});
  expectBetween({members[2], members[3], members[4], members[5]});
  EXPECT_GT(FillOf(members[1]).components[2], 16000);  // towards the white step now

  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  ASSERT_EQ(PairsOf(members[2]).size(), 1u);
  expectBetween(members);
}

std::vector<lm::FixedPoint> OutlineOf(lm::ObjectRef object) {
  lm::MemBlock block = lm::Host().ConvertObjectToPath(object, 1);
  std::vector<lm::FixedPoint> points(Points(block), Points(block) + PointCount(block));
  lm::Host().FreeMemBlock(block);
  return points;
}

void ExpectSameOutline(const std::vector<lm::FixedPoint>& a, const std::vector<lm::FixedPoint>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    EXPECT_NEAR(lm::FixedToDouble(a[k].h), lm::FixedToDouble(b[k].h), 0.001) << k;
    EXPECT_NEAR(lm::FixedToDouble(a[k].v), lm::FixedToDouble(b[k].v), 0.001) << k;
  }
}

// A reshaped key remakes the steps as a blend made now would have them;
// undo gives the old outlines back. A reshaped step splits the pair and
// remakes both halves.
TEST_F(LiveUpkeepTest, AReshapedKeyRemakesTheStepsAndAReshapedStepSplitsThePair) {
  std::vector<std::vector<lm::FixedPoint>> before;
  for (lm::ObjectRef member : members) before.push_back(OutlineOf(member));
  const lm::FixedRect taller{Pt(-30), Pt(100), Pt(50), Pt(140)};
  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().SetObjectFrame(keyB, &taller), 0);
  ASSERT_EQ(undo().EndUndoGroup(0), 0);
  EXPECT_EQ(PairsOf(keyB).size(), 1u);
  // The same keys blended afresh, one undo step.
  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  const lm::ObjectRef freshA = Rect(0, 0, 20, 20);
  const lm::ObjectRef freshB = Oval(-30, 100, 50, 140);
  Fill(freshA, morphsteps_test::Rgb(65535, 0, 0));
  Fill(freshB, morphsteps_test::Rgb(0, 0, 65535));
  Select({freshA, freshB});
  BlendSettings settings = morphsteps_test::Settings(6, kBlendFlagDynamic);
  BlendGroupInfo info{};
  ASSERT_EQ(BuildBlendFromSelection(settings, info, 0), 0);
  ASSERT_EQ(undo().EndUndoGroup(0), 0);
  const lm::ObjectRef fresh = lm::Host().GetMemberObject(kSelectionContainer, 0);
  ASSERT_EQ(lm::Host().CountMemberObjects(fresh), 6);
  for (int32_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    ExpectSameOutline(OutlineOf(members[size_t(i)]), OutlineOf(lm::Host().GetMemberObject(fresh, i)));
    EXPECT_EQ(FillOf(members[size_t(i)]).components[2], FillOf(lm::Host().GetMemberObject(fresh, i)).components[2]);
  }
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);  // the fresh blend
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);  // the reshape
  for (size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameOutline(OutlineOf(members[i]), before[i]);
  }

  const std::vector<lm::FixedPoint> step1 = OutlineOf(members[1]);
  std::vector<lm::FixedPoint> bigger = OutlineOf(members[2]);
  for (lm::FixedPoint& p : bigger) p.v = p.v * 2 - Pt(10);  // twice as tall about its middle
  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().SetObjectPoints(members[2], bigger.data(), int32_t(bigger.size())), 0);
  ASSERT_EQ(undo().EndUndoGroup(0), 0);
  // The host is still telling of the reshape: the halves replace the pair
  // at the next deferred call, no step of its own.
  EXPECT_EQ(PairsOf(members[2]).size(), 1u);
  const uint64_t changes = host_.host().undo().entriesAdded();
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 1);
  EXPECT_EQ(host_.host().undo().entriesAdded(), changes);
  EXPECT_EQ(PairsOf(members[2]).size(), 2u);
  const std::vector<lm::FixedPoint> remade = OutlineOf(members[1]);
  ASSERT_EQ(remade.size(), step1.size());
  // Halfway between the square and the taller step: taller than before.
  const auto height = [](const std::vector<lm::FixedPoint>& points) {
    lm::Fixed top = points[0].v, bottom = points[0].v;
    for (const lm::FixedPoint& p : points) top = std::min(top, p.v), bottom = std::max(bottom, p.v);
    return lm::FixedToDouble(bottom - top);
  };
  EXPECT_GT(height(remade), height(step1) + 1);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(PairsOf(members[2]).size(), 1u);
  ExpectSameOutline(OutlineOf(members[1]), step1);
}

// The middle key of P-Q-R deleted: one pair P-R takes all the steps,
// remade as a blend of P and R made now would have them; undo gives the
// two pairs and their steps back.
TEST_F(LiveUpkeepTest, DeletingTheSharedKeyJoinsThePairs) {
  const lm::ObjectRef p = Rect(200, 0, 20 + 200, 20);
  const lm::ObjectRef q = Oval(200, 100, 240, 140);
  const lm::ObjectRef r = Rect(200, 200, 260, 260);
  Fill(p, morphsteps_test::Rgb(65535, 0, 0));
  Fill(q, morphsteps_test::Rgb(0, 65535, 0));
  Fill(r, morphsteps_test::Rgb(0, 0, 65535));
  Select({p, q, r});
  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  BlendSettings settings = morphsteps_test::Settings(6, kBlendFlagDynamic);
  BlendGroupInfo info{};
  ASSERT_EQ(BuildBlendFromSelection(settings, info, 0), 0);
  ASSERT_EQ(undo().EndUndoGroup(0), 0);
  const lm::ObjectRef chain = lm::Host().GetMemberObject(kSelectionContainer, 0);
  std::vector<lm::ObjectRef> all;
  for (int32_t i = 0; i < lm::Host().CountMemberObjects(chain); ++i)
    all.push_back(lm::Host().GetMemberObject(chain, i));
  ASSERT_EQ(all.size(), 11u);
  ASSERT_EQ(PairsOf(q).size(), 2u);
  std::vector<std::vector<lm::FixedPoint>> before;
  for (lm::ObjectRef member : all) before.push_back(OutlineOf(member));

  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Services().object->DeleteObject(q), 0);
  ASSERT_EQ(undo().EndUndoGroup(0), 0);
  // The host is still telling of the deletion: the two attachments are
  // replaced at the next deferred call, no step of its own.
  const std::vector<lm::AttachmentRef> old = BlendAttachmentsOf(p);
  ASSERT_EQ(old.size(), 1u);
  ASSERT_NE(lm::Host().GetAttachmentRecord(old[0]), nullptr);
  const uint64_t changes = host_.host().undo().entriesAdded();
  EXPECT_EQ(host_.host().messages().RunPendingTasks(), 1);
  EXPECT_EQ(host_.host().undo().entriesAdded(), changes);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(old[0]), nullptr);
  std::vector<lm::ObjectRef> left = all;
  left.erase(left.begin() + 5);
  const std::vector<Pair> joined = PairsOf(p);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].keyA, p);
  EXPECT_EQ(joined[0].keyB, r);
  EXPECT_EQ(joined[0].members, left);
  // P and R blended afresh into ten shapes, one undo step.
  ASSERT_EQ(undo().BeginUndoGroup(), 0);
  const lm::ObjectRef freshP = Rect(200, 0, 20 + 200, 20);
  const lm::ObjectRef freshR = Rect(200, 200, 260, 260);
  Fill(freshP, morphsteps_test::Rgb(65535, 0, 0));
  Fill(freshR, morphsteps_test::Rgb(0, 0, 65535));
  Select({freshP, freshR});
  BlendSettings ten = morphsteps_test::Settings(10, kBlendFlagDynamic);
  ASSERT_EQ(BuildBlendFromSelection(ten, info, 0), 0);
  ASSERT_EQ(undo().EndUndoGroup(0), 0);
  const lm::ObjectRef fresh = lm::Host().GetMemberObject(kSelectionContainer, 0);
  ASSERT_EQ(lm::Host().CountMemberObjects(fresh), 10);
  for (int32_t i = 1; i < 9; ++i) {
    SCOPED_TRACE(i);
    const lm::ObjectRef step = lm::Host().GetMemberObject(fresh, i);
    ExpectSameOutline(OutlineOf(left[size_t(i)]), OutlineOf(step));
    for (int k : {0, 1, 2}) EXPECT_NEAR(FillOf(left[size_t(i)]).components[k], FillOf(step).components[k], 1.0);
  }
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);  // the fresh blend
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);  // the deletion
  ASSERT_EQ(PairsOf(q).size(), 2u);
  // The undo record knew the pair the deferred join made: it is gone.
  ASSERT_EQ(PairsOf(p).size(), 1u);
  EXPECT_EQ(PairsOf(p)[0].keyB, q);
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameOutline(OutlineOf(all[i]), before[i]);
  }
}

}  // namespace
