// Building blends from the selection: live groups with their attachments,
// static blends beside their keys, groups as key objects, and what the
// build refuses or asks about.
#include <gtest/gtest.h>

#include <cstring>

#include <vector>

#include "blend_build.h"
#include "blend_palette.h"
#include "blend_queries.h"
#include "blend_records.h"
#include "blend_state.h"
#include "host/alerts.h"
#include "module_state.h"
#include "morphsteps_fixture.h"
#include "sdk/gradient_records.h"
#include "sdk/services/undo_service.h"

namespace {

using namespace lm::morphsteps;

class BlendBuildTest : public morphsteps_test::EngineTest {
 protected:
  int16_t Build(int32_t shapeCount, uint32_t flags) {
    BlendSettings settings = morphsteps_test::Settings(shapeCount, flags);
    BlendGroupInfo info{};
    return BuildBlendFromSelection(settings, info, 0);
  }
  std::vector<lm::ObjectRef> Members(lm::ObjectRef group) {
    std::vector<lm::ObjectRef> out;
    for (int32_t i = 0; i < lm::Host().CountMemberObjects(group); ++i)
      out.push_back(lm::Host().GetMemberObject(group, i));
    return out;
  }
  std::optional<BlendRecord> RecordOf(lm::AttachmentRef attachment) {
    const lm::AttachmentRecord* host = lm::Host().GetAttachmentRecord(attachment);
    const void* data = lm::Host().GetPluginObjectData(attachment);
    if (host == nullptr || data == nullptr) return std::nullopt;
    // An attachment's data is raw bytes of the stored blend record.
    return ReadBlendRecord(std::span<const std::byte>(static_cast<const std::byte*>(data), host->dataSize));
  }
};

TEST_F(BlendBuildTest, ThreeKeysMakeALiveGroupOfTwoPairsWithTheirAttachments) {
  const lm::ObjectRef p = Rect(0, 0, 20, 20);
  const lm::ObjectRef q = Rect(0, 100, 20, 120);
  const lm::ObjectRef r = Rect(0, 200, 20, 220);
  Select({p, q, r});
  EXPECT_EQ(Build(12, kBlendFlagDynamic), 0);
  EXPECT_EQ(Engine().error, kErrorNone);
  ASSERT_EQ(lm::Host().CountSelectedObjects(), 1);
  const lm::ObjectRef group = lm::Host().GetMemberObject(1, 0);
  EXPECT_EQ(IsBlendGroup(group), 1);
  const std::vector<lm::ObjectRef> members = Members(group);
  ASSERT_EQ(members.size(), 23u);
  EXPECT_EQ(members[0], p);
  EXPECT_EQ(members[11], q);
  EXPECT_EQ(members[22], r);
  for (lm::ObjectRef member : members) {
    EXPECT_EQ(lm::Host().GetLinkedObject(member, lm::kFieldGroup), group);
    EXPECT_EQ(IsBlendMember(member), 1);
  }
  // The steps of the first pair lie between P and Q, evenly.
  lm::FixedRect bounds{};
  lm::Host().GetObjectBounds(members[5], &bounds);
  EXPECT_NEAR(lm::Host().FixedToDouble(bounds.left), 500.0 / 11.0, 0.01);
  // Q belongs to both pairs; each pair's record names its keys.
  const std::vector<lm::AttachmentRef> ofQ = BlendAttachmentsOf(q);
  ASSERT_EQ(ofQ.size(), 2u);
  const auto first = RecordOf(ofQ[0]);
  const auto second = RecordOf(ofQ[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->keyA, p);
  EXPECT_EQ(first->keyB, q);
  EXPECT_EQ(second->keyA, q);
  EXPECT_EQ(second->keyB, r);
  EXPECT_EQ(first->path, lm::kNoObject);
  EXPECT_EQ(first->flags, kBlendFlagDynamic);
  EXPECT_EQ(lm::Host().CountAttachmentMembers(ofQ[0]), 12);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(ofQ[0])->eventMask, kPairMask);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(ofQ[0])->dataSize, 28u);
  EXPECT_EQ(lm::Host().GetAttachmentRecord(GroupMarkOf(group))->eventMask, kGroupMarkMask);
}

// Outside any undo group, with a history shorter than the build's changes,
// the build's own steps must not push out the record that owns the blend's
// snapshot before the build has filled it in; undoing the build takes the
// whole blend away.
TEST_F(BlendBuildTest, AShortHistoryKeepsTheBlendsRecordWhileItIsBuilt) {
  host_.host().undo().SetDepth(2);
  Select(
      {Rect(0, 0, 20, 20), Rect(0, 100, 20, 120), Rect(0, 200, 20, 220), Rect(0, 300, 20, 320), Rect(0, 400, 20, 420)});
  host_.host().undo().Clear();
  EXPECT_EQ(Build(4, kBlendFlagDynamic), 0);
  ASSERT_EQ(lm::Host().CountSelectedObjects(), 1);
  const lm::ObjectRef group = lm::Host().GetMemberObject(1, 0);
  EXPECT_EQ(IsBlendGroup(group), 1);
  EXPECT_EQ(Members(group).size(), 5u + 4u * 2u);  // two steps a pair
  ASSERT_EQ(host_.host().undo().UndoStepCount(), 1u);
  EXPECT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(IsBlendGroup(group), 0);
}

// A selected group is described pair by pair from its first key; a pair
// whose record names a key its attachment does not hold is left out.
TEST_F(BlendBuildTest, AGroupIsDescribedPairByPairAlongItsChain) {
  std::vector<lm::ObjectRef> keys;
  for (int k = 0; k < 5; ++k) keys.push_back(Rect(0, 100.0 * k, 20, 100.0 * k + 20));
  Select({keys[0], keys[1], keys[2], keys[3], keys[4]});
  // In one undo step, as the Blend command builds.
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(Build(12, kBlendFlagDynamic), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  BlendCommand command{};
  SetBlendDefaults(command, 0);
  command.isBlendGroupSelected = 0;
  SelectBlendSource(command);
  EXPECT_EQ(command.isBlendGroupSelected, 1);
  EXPECT_EQ(command.canStartBlend, 0);
  BlendGroupInfo& info = command.groupInfo;
  ASSERT_EQ(info.entryCount, 4);
  EXPECT_GE(info.capacity, 5);  // grown by four entries from four
  EXPECT_EQ(info.shapeTotal, 4 * 12 - 3);
  EXPECT_EQ(info.lastKey, uint32_t(keys[4]));
  EXPECT_EQ(info.minPathStart, 0);
  EXPECT_EQ(info.maxPathEnd, 100);
  EXPECT_EQ(info.flags, uint32_t(kBlendFlagDynamic));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(info.entries[k].record.keyA, keys[size_t(k)]);
    EXPECT_EQ(info.entries[k].record.keyB, keys[size_t(k) + 1]);
    EXPECT_EQ(RecordOf(lm::AttachmentRef(info.entries[k].attachment))->keyA, keys[size_t(k)]);
  }
  // The third pair's record names an object that is no member of its pair:
  // the chain ends before it.
  const lm::AttachmentRef third = lm::AttachmentRef(info.entries[2].attachment);
  auto* bytes = static_cast<uint8_t*>(lm::Host().GetPluginObjectData(third));
  const lm::ObjectRef stranger = Rect(300, 300, 320, 320);
  std::memcpy(bytes + 4, &stranger, 4);
  ReadBlendGroupInfo(keys[0], info);
  EXPECT_EQ(info.entryCount, 2);
  EXPECT_EQ(info.shapeTotal, 2 * 12 - 2);
  EXPECT_EQ(info.lastKey, uint32_t(lm::kNoObject));
  lm::Host().FreeMemBlock(info.entries);
}

// Moving a key of a live pair spaces its steps evenly again between the
// keys, in the same undo step as the move.
TEST_F(BlendBuildTest, MovingAKeySpacesTheStepsAgain) {
  const lm::ObjectRef p = Rect(0, 0, 20, 20);
  const lm::ObjectRef q = Oval(0, 100, 20, 120);
  Select({p, q});
  lm::UndoService& undo = *lm::Services().undo;
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(Build(6, kBlendFlagDynamic), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  const std::vector<lm::ObjectRef> members = Members(lm::Host().GetMemberObject(1, 0));
  ASSERT_EQ(members.size(), 6u);
  auto centres = [&] {
    std::vector<std::pair<double, double>> out;
    for (lm::ObjectRef m : members) {
      lm::FixedRect r{};
      lm::Host().GetObjectBounds(m, &r);
      out.push_back({lm::FixedToDouble(r.left + r.right) / 2, lm::FixedToDouble(r.top + r.bottom) / 2});
    }
    return out;
  };
  const auto before = centres();
  ASSERT_EQ(undo.BeginUndoGroup(), 0);
  ASSERT_EQ(lm::Host().OffsetObject(q, morphsteps_test::Pt(100), morphsteps_test::Pt(50)), 0);
  ASSERT_EQ(undo.EndUndoGroup(0), 0);
  const auto after = centres();
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(after[i].first, 10 + 40.0 * double(i), 0.01) << i;
    EXPECT_NEAR(after[i].second, 10 + 10.0 * double(i), 0.01) << i;
  }
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  const auto undone = centres();
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(undone[i].first, before[i].first, 0.01) << i;
    EXPECT_NEAR(undone[i].second, before[i].second, 0.01) << i;
  }
}

TEST_F(BlendBuildTest, StaticBlendStacksTheStepsBetweenItsKeys) {
  const lm::ObjectRef below = Rect(50, 50, 60, 60);
  const lm::ObjectRef a = Rect(0, 0, 20, 20);
  const lm::ObjectRef b = Rect(0, 100, 20, 120);
  const lm::ObjectRef above = Rect(70, 70, 80, 80);
  Select({a, b});
  EXPECT_EQ(Build(5, 0), 0);
  const lm::LayerRef layer = lm::Services().page->GetCurrentLayer();
  ASSERT_EQ(lm::Services().page->GetObjectCount(layer), 7);
  auto at = [layer](int32_t i) { return lm::Services().page->GetObjectByIndex(layer, i); };
  EXPECT_EQ(at(1), below);
  EXPECT_EQ(at(2), a);
  EXPECT_EQ(at(6), b);
  EXPECT_EQ(at(7), above);
  for (int32_t i = 3; i <= 5; ++i) EXPECT_EQ(lm::Host().GetObjectKind(at(i)), lm::kObjectBezier);
  EXPECT_EQ(lm::Host().CountSelectedObjects(), 5);
  EXPECT_TRUE(BlendAttachmentsOf(a).empty());
}

TEST_F(BlendBuildTest, OneObjectThatIsNotABlendGroupIsLeftAlone) {
  const lm::ObjectRef a = Rect(0, 0, 20, 20);
  Select({a});
  EXPECT_EQ(Build(12, kBlendFlagDynamic), 0);
  EXPECT_EQ(lm::Services().page->GetObjectCount(lm::Services().page->GetCurrentLayer()), 1);
  EXPECT_EQ(lm::Host().GetLinkedObject(a, lm::kFieldGroup), lm::kNoObject);
}

TEST_F(BlendBuildTest, AGradientKeyAsksCancelOrIgnore) {
  lm::GradientInk gradient;
  gradient.header.version = lm::kGradientInkVersion;
  gradient.header.revision = lm::kGradientInkRevision;
  gradient.header.stopCount = 0;
  const std::vector<uint8_t> bytes = lm::WriteGradientInk(gradient);
  const lm::ObjectRef a = Rect(0, 0, 20, 20);
  const lm::ObjectRef b = Rect(0, 100, 20, 120);
  lm::Host().SetObjectFillInkData(a, lm::kInkObjectFill, bytes.data(), uint32_t(bytes.size()), "");
  ASSERT_EQ(lm::Host().GetInkType(lm::Host().GetObjectFillInk(a)), lm::kInkObjectFill);
  Select({a, b});
  host_.host().alerts().Answer({1});
  EXPECT_EQ(Build(5, kBlendFlagDynamic), 0);
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_.host().alerts().shown()[0].message, "Some objects do not have solid color inks.");
  EXPECT_EQ(host_.host().alerts().shown()[0].buttons, (std::vector<std::string>{"Cancel", "Ignore", ""}));
  EXPECT_EQ(Engine().error, kErrorCancelled);
  EXPECT_EQ(lm::Services().page->GetObjectCount(lm::Services().page->GetCurrentLayer()), 2);
  host_.host().alerts().Answer({2});
  EXPECT_EQ(Build(5, kBlendFlagDynamic), 0);
  EXPECT_EQ(Engine().error, kErrorNone);
  EXPECT_EQ(lm::Services().page->GetObjectCount(lm::Services().page->GetCurrentLayer()), 1);
}

// A key with a lens or a live effect is blended by its outline and inks
// alone; the user is told once and the blend is made.
TEST_F(BlendBuildTest, EffectsThatCannotBeBlendedAreToldOnceAndTheBlendGoesOn) {
  for (uint32_t mark : {uint32_t(lm::kFieldLiveEffect), uint32_t(lm::kFieldLensObject), 0u}) {
    SCOPED_TRACE(mark);
    const lm::ObjectRef a = Rect(0, 0, 20, 20);
    const lm::ObjectRef b = Rect(0, 100, 20, 120);
    if (mark != 0) lm::Host().SetObjectField(b, 1, mark);
    Select({a, b});
    host_.host().alerts().Answer({1});
    const size_t before = host_.host().alerts().shown().size();
    EXPECT_EQ(Build(4, 0), 0);
    EXPECT_EQ(Engine().error, kErrorNone);
    const auto& shown = host_.host().alerts().shown();
    ASSERT_EQ(shown.size(), before + (mark != 0 ? 1u : 0u));
    if (mark != 0) {
      EXPECT_EQ(shown.back().message, "Some effects like Auravex or transparency will not be blended");
    }
  }
  // Three pairs of static steps beside their keys.
  EXPECT_EQ(lm::Services().page->GetObjectCount(lm::Services().page->GetCurrentLayer()), 12);
}

TEST_F(BlendBuildTest, GroupsBlendMemberByMemberAndClearTheLiveFlag) {
  const lm::ObjectRef g1 = NewGroup({Rect(0, 0, 10, 10), Rect(20, 0, 30, 10), Rect(40, 0, 50, 10)});
  const lm::ObjectRef g2 = NewGroup({Rect(0, 100, 10, 110), Rect(20, 100, 30, 110)});
  BlendToolData* tool = ToolData();
  ASSERT_NE(tool, nullptr);
  tool->command.settings.flags = kBlendFlagDynamic;
  Select({g1, g2});
  EXPECT_EQ(Build(4, 0), 0);
  EXPECT_EQ(Engine().error, kErrorNone);
  EXPECT_EQ(tool->command.settings.flags & kBlendFlagDynamic, 0u);
  EXPECT_EQ(tool->selectionClass, 2);
  // Two step positions, each a group of the three member pairs' steps.
  const lm::LayerRef layer = lm::Services().page->GetCurrentLayer();
  int32_t stepGroups = 0;
  for (int32_t i = 1; i <= lm::Services().page->GetObjectCount(layer); ++i) {
    const lm::ObjectRef object = lm::Services().page->GetObjectByIndex(layer, i);
    if (object == g1 || object == g2) continue;
    EXPECT_EQ(lm::Host().GetObjectKind(object), lm::kObjectGroup);
    EXPECT_EQ(lm::Host().CountMemberObjects(object), 3);
    ++stepGroups;
  }
  EXPECT_EQ(stepGroups, 2);
}

TEST_F(BlendBuildTest, FewerThanTwoObjectsIsErrorFour) {
  Select({Rect(0, 0, 10, 10)});
  lm::ObjectRef path = lm::kNoObject;
  EXPECT_EQ(BuildBlend(morphsteps_test::Settings(5, 0), &path), 0);
  EXPECT_EQ(Engine().error, kErrorTooFewObjects);
}

}  // namespace

namespace {

TEST_F(BlendBuildTest, ACopiedBlendGroupIsLiveWithItsOwnAttachments) {
  const lm::ObjectRef p = Rect(0, 0, 20, 20);
  const lm::ObjectRef q = Rect(0, 100, 20, 120);
  const lm::ObjectRef r = Rect(0, 200, 20, 220);
  Select({p, q, r});
  ASSERT_EQ(Build(4, kBlendFlagDynamic), 0);
  const lm::ObjectRef group = lm::Host().GetLinkedObject(p, lm::kFieldGroup);
  // The module itself hears the copy and marks it.
  const lm::ObjectRef copy = lm::Host().DuplicateObject(group);
  ASSERT_NE(copy, lm::kNoObject);
  EXPECT_EQ(IsBlendGroup(copy), 1);
  const lm::ObjectRef qCopy = lm::Host().GetMemberObject(copy, 3);
  const std::vector<lm::AttachmentRef> ofQ = BlendAttachmentsOf(qCopy);
  ASSERT_EQ(ofQ.size(), 2u);
  const auto first = RecordOf(ofQ[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->keyA, lm::Host().GetMemberObject(copy, 0));
  EXPECT_EQ(first->keyB, qCopy);
  EXPECT_EQ(lm::Host().CountAttachmentMembers(ofQ[0]), 4);
  // The original keeps its own.
  EXPECT_EQ(RecordOf(BlendAttachmentsOf(q)[0])->keyA, p);
}

}  // namespace
