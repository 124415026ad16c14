// A selected live blend group re-blended with new settings: every pair
// gets the new number of shapes in place, one undo step brings the old
// steps and settings back and redo the new ones; a count no pair can have
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "blend_build.h"
#include "blend_queries.h"
#include "blend_records.h"
#include "blend_state.h"
#include "live_spacing.h"
#include "morphsteps_fixture.h"
#include "sdk/services/undo_service.h"

namespace {

using namespace lm::morphsteps;

class GroupReblendTest : public morphsteps_test::EngineTest {
 protected:
  // A live blend of the keys (square, circle, ...) 100 pt apart, `shapes` a pair.
  lm::ObjectRef Blend(int32_t keys, int32_t shapes, int16_t colourMode = kColourNormal) {
    std::vector<lm::ObjectRef> made;
    for (int32_t i = 0; i < keys; ++i) {
      made.push_back(i % 2 == 0 ? Rect(0, 100.0 * i, 20, 100.0 * i + 20) : Oval(0, 100.0 * i, 20, 100.0 * i + 20));
      Fill(made.back(), morphsteps_test::Rgb(i % 2 == 0 ? 65535 : 0, 0, i % 2 == 0 ? 0 : 65535));
    }
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef key : made) lm::Services().selection->SelectObject(key, nullptr, 0, 0);
    BlendSettings settings = morphsteps_test::Settings(shapes, kBlendFlagDynamic);
    settings.colourMode = colourMode;
    BlendGroupInfo info{};
    EXPECT_EQ(undo().BeginUndoGroup(), 0);
    EXPECT_EQ(BuildBlendFromSelection(settings, info, 0), 0);
    EXPECT_EQ(undo().EndUndoGroup(0), 0);
    return lm::Host().GetMemberObject(kSelectionContainer, 0);
  }
  // Apply with the group selected, as the palette does: one undo step.
  int16_t Reblend(lm::ObjectRef group, int32_t shapes, int16_t colourMode = kColourNormal) {
    Select({group});
    BlendCommand command{};
    SetBlendDefaults(command, 0);
    ReadBlendGroupInfo(lm::Host().GetMemberObject(group, 0), command.groupInfo);
    BlendSettings settings = morphsteps_test::Settings(shapes, kBlendFlagDynamic);
    settings.colourMode = colourMode;
    Engine().error = kErrorNone;
    EXPECT_EQ(undo().BeginUndoGroup(), 0);
    EXPECT_EQ(BuildBlendFromSelection(settings, command.groupInfo, 0), 0);
    EXPECT_EQ(undo().EndUndoGroup(0), 0);
    lm::Host().FreeMemBlock(command.groupInfo.entries);
    return Engine().error;
  }
  lm::UndoService& undo() { return *lm::Services().undo; }
  std::vector<lm::ObjectRef> Members(lm::ObjectRef group) {
    std::vector<lm::ObjectRef> out;
    for (int32_t i = 0; i < lm::Host().CountMemberObjects(group); ++i)
      out.push_back(lm::Host().GetMemberObject(group, i));
    return out;
  }
  // Each pair's (members, colour mode), in the group's order.
  std::vector<std::pair<std::vector<lm::ObjectRef>, int16_t>> Pairs(lm::ObjectRef group) {
    std::vector<std::pair<std::vector<lm::ObjectRef>, int16_t>> out;
    std::vector<lm::AttachmentRef> seen;
    for (lm::ObjectRef member : Members(group)) {
      for (lm::AttachmentRef attachment : BlendAttachmentsOf(member)) {
        if (std::find(seen.begin(), seen.end(), attachment) != seen.end()) continue;
        seen.push_back(attachment);
        StepList list;
        NewStepList(list);
        EXPECT_TRUE(SortedMembers(attachment, group, list));
        out.emplace_back(std::vector<lm::ObjectRef>(list.items, list.items + list.count),
                         PairRecordOf(attachment)->colourMode);
        FreeStepList(list);
      }
    }
    return out;
  }
  double CentreH(lm::ObjectRef object) { return lm::Host().FixedToDouble(StepCentre(object).h); }
};

TEST_F(GroupReblendTest, EveryPairTakesItsShareOfTheNewCountInPlaceAndUndoRedoSwapTheSteps) {
  struct Case {
    const char* name;
    int32_t keys, shapes;
    int16_t ranges[2][2];  // the pairs' ranges of the path, {-1} as built
    int32_t newShapes;
    std::vector<size_t> pairShapes;
  };
  const Case cases[] = {
      {"single pair takes the count exactly", 2, 6, {{-1}}, 9, {9}},
      {"two pairs over the whole range take it each", 3, 6, {{-1}}, 12, {12, 12}},
      {"halves of the range: the first keeps the shared key", 3, 6, {{0, 50}, {50, 100}}, 12, {7, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lm::ObjectRef group = Blend(c.keys, c.shapes);
    if (c.ranges[0][0] >= 0) {
      const auto before = Pairs(group);
      for (size_t k = 0; k < before.size(); ++k) {
        for (lm::AttachmentRef attachment : BlendAttachmentsOf(before[k].first.front())) {
          BlendRecord record = *PairRecordOf(attachment);
          if (record.keyB != before[k].first.back()) continue;
          record.pathStart = c.ranges[k][0];
          record.pathEnd = c.ranges[k][1];
          WritePairRecord(attachment, record);
        }
      }
    }
    const std::vector<lm::ObjectRef> old = Members(group);
    const auto oldPairs = Pairs(group);
    ASSERT_EQ(Reblend(group, c.newShapes, kColourRainbow), kErrorNone);
    const auto pairs = Pairs(group);
    ASSERT_EQ(pairs.size(), c.pairShapes.size());
    size_t total = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
      EXPECT_EQ(pairs[k].first.size(), c.pairShapes[k]) << k;
      EXPECT_EQ(pairs[k].second, kColourRainbow) << k;
      // The keys stay; the steps stand evenly between them.
      EXPECT_EQ(pairs[k].first.front(), oldPairs[k].first.front());
      EXPECT_EQ(pairs[k].first.back(), oldPairs[k].first.back());
      const double h0 = CentreH(pairs[k].first.front());
      const double h1 = CentreH(pairs[k].first.back());
      const size_t gaps = pairs[k].first.size() - 1;
      for (size_t i = 0; i <= gaps; ++i) EXPECT_NEAR(CentreH(pairs[k].first[i]), h0 + (h1 - h0) * i / gaps, 0.01);
      total += pairs[k].first.size();
    }
    const std::vector<lm::ObjectRef> fresh = Members(group);
    EXPECT_EQ(fresh.size(), total - (pairs.size() - 1));
    for (size_t i = 1; i + 1 < old.size(); ++i) {
      if (std::find(fresh.begin(), fresh.end(), old[i]) == fresh.end()) continue;
      // Only the shared keys stay members.
      EXPECT_EQ(old[i], oldPairs[0].first.back()) << i;
    }

    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    EXPECT_EQ(Members(group), old);
    EXPECT_EQ(Pairs(group), oldPairs);
    ASSERT_EQ(host_.host().undo().RedoStep(), 0);
    EXPECT_EQ(Members(group), fresh);
    EXPECT_EQ(Pairs(group), pairs);
  }
}

TEST_F(GroupReblendTest, ACountNoPairCanHaveIsRefusedAndTheGroupStaysAsItWas) {
  const lm::ObjectRef group = Blend(2, 6);
  const std::vector<lm::ObjectRef> old = Members(group);
  const auto oldPairs = Pairs(group);
  for (int32_t shapes : {0, 1, 1002}) {
    SCOPED_TRACE(shapes);
    EXPECT_EQ(Reblend(group, shapes), kErrorNotBlendable);
    EXPECT_EQ(Members(group), old);
    EXPECT_EQ(Pairs(group), oldPairs);
  }
}

}  // namespace

namespace {

// When the history drops the re-blend, the steps it took out of the
// document go with it; the ones in the group stay.
TEST_F(GroupReblendTest, ADroppedReblendDisposesTheStepsOutOfTheDocument) {
  for (const bool undone : {false, true}) {
    SCOPED_TRACE(undone);
    const lm::ObjectRef group = Blend(2, 6);
    const std::vector<lm::ObjectRef> old = Members(group);
    ASSERT_EQ(Reblend(group, 9), kErrorNone);
    const std::vector<lm::ObjectRef> fresh = Members(group);
    if (undone) {
      ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    }
    host_.host().undo().Clear();
    const std::vector<lm::ObjectRef>& kept = undone ? old : fresh;
    const std::vector<lm::ObjectRef>& out = undone ? fresh : old;
    EXPECT_EQ(Members(group), kept);
    for (size_t i = 1; i + 1 < out.size(); ++i) EXPECT_EQ(lm::Host().GetObjectKind(out[i]), -1) << i;
    for (lm::ObjectRef step : kept) EXPECT_NE(lm::Host().GetObjectKind(step), -1);
  }
}

}  // namespace
