// Effect objects and Undo: turning a placed object into an effect object and
// attaching its record are part of the step that made them, so that Undo
// gives back the plain object and Redo the effect object.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/services/effect_record_suite.h"
#include "sdk/services/page_service.h"

namespace {

using lm::ObjectRef;

class EffectUndoTest : public ::testing::Test {
 protected:
  EffectUndoTest() {
    procs().NewDocumentOfKind(1);
    void* table = nullptr;
    host().broker().Acquire(lm::kEffectRecordSuiteName, lm::kEffectRecordSuiteVersion, &table);
    effects_ = static_cast<const lm::EffectRecordSuite*>(table);
  }
  ~EffectUndoTest() override {
    host().broker().Release(lm::kEffectRecordSuiteName, lm::kEffectRecordSuiteVersion);
    host().undo().Clear();
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }

  ObjectRef Rect(int32_t left) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    const lm::FixedRect frame{10 << 16, left << 16, 50 << 16, (left + 30) << 16};
    procs().SetObjectFrame(object, &frame);
    return object;
  }
  // A group of the objects, placed on the page unless it goes into another.
  ObjectRef Group(const std::vector<ObjectRef>& members, bool place = true) {
    const ObjectRef group = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, group), 0);
    for (const ObjectRef member : members) EXPECT_EQ(procs().AppendChildObject(group, member), 0);
    const lm::ObjectPosition top{0, 0, 0};
    if (place) {
      EXPECT_EQ(host().services().page->PlaceObjectAt(&top, group), 0);
    }
    return group;
  }

  lm::testing::ModuleHost modules;
  const lm::EffectRecordSuite* effects_ = nullptr;
};

// A group is one effect object: its paths, nested ones too, become Bezier
// paths, the group carries the record, and Undo gives the plain members back.
// A group holding text is refused with nothing changed.
TEST_F(EffectUndoTest, AGroupIsMadeOneEffectObjectOverAllItsPaths) {
  const ObjectRef left = Rect(0), inner = Rect(40), right = Rect(80);
  const ObjectRef group = Group({left, Group({inner}, false), right});
  host().undo().Clear();
  procs().BeginUndoStep();
  ASSERT_EQ(effects_->MakeEffectObject(group), group);
  procs().EndUndoStep();
  EXPECT_NE(effects_->IsEffectObject(group), 0);
  for (const ObjectRef member : {left, inner, right}) {
    EXPECT_EQ(procs().GetObjectKind(member), lm::kObjectBezier) << member;
    EXPECT_EQ(effects_->IsEffectObject(member), 0) << member;
  }
  lm::FixedRect bounds{};
  ASSERT_EQ(effects_->GetEffectObjectBounds(group, &bounds), 0);
  EXPECT_EQ(bounds, (lm::FixedRect{10 << 16, 0, 50 << 16, 110 << 16})) << "the members' paths together";
  host().undo().UndoStep();
  EXPECT_EQ(effects_->IsEffectObject(group), 0);
  for (const ObjectRef member : {left, inner, right}) EXPECT_EQ(procs().GetObjectKind(member), lm::kObjectRect);

  const ObjectRef words = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, words), 0);
  const ObjectRef mixed = Group({Rect(0), words});
  EXPECT_EQ(effects_->MakeEffectObject(mixed), -1);
  EXPECT_EQ(effects_->IsEffectObject(mixed), 0);
  EXPECT_EQ(procs().GetObjectKind(procs().GetMemberObject(mixed, 0)), lm::kObjectRect);
}

TEST_F(EffectUndoTest, UndoGivesBackThePlainObjectAndRedoTheEffectObject) {
  const ObjectRef object = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectPolygon, object), 0);
  const lm::FixedPoint corners[] = {{10 << 16, 20 << 16}, {10 << 16, 80 << 16}, {50 << 16, 50 << 16}};
  ASSERT_EQ(procs().SetObjectPoints(object, corners, 3), 0);
  const lm::ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host().services().page->PlaceObjectAt(&top, object), 0);
  host().undo().Clear();

  const uint8_t record[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  procs().BeginUndoStep();
  ASSERT_EQ(effects_->MakeEffectObject(object), object);
  ASSERT_EQ(effects_->AttachEffectData(object, 0x456E7665, record, sizeof record), 0);
  procs().EndUndoStep();
  ASSERT_EQ(procs().GetObjectKind(object), lm::kObjectBezier);

  ASSERT_TRUE(host().undo().CanUndo());
  host().undo().UndoStep();
  EXPECT_EQ(procs().GetObjectKind(object), lm::kObjectPolygon);
  EXPECT_EQ(effects_->IsEffectObject(object), 0);
  EXPECT_EQ(effects_->GetObjectEffect(object), 0);
  EXPECT_FALSE(host().undo().CanUndo());

  host().undo().RedoStep();
  EXPECT_EQ(procs().GetObjectKind(object), lm::kObjectBezier);
  EXPECT_NE(effects_->IsEffectObject(object), 0);
  const int32_t effect = effects_->GetObjectEffect(object);
  ASSERT_NE(effect, 0);
  ASSERT_EQ(effects_->GetEffectRecordSize(effect), sizeof record);
  const auto* stored = static_cast<const uint8_t*>(effects_->GetEffectRecordData(effect));
  EXPECT_EQ(std::vector<uint8_t>(stored, stored + sizeof record), std::vector<uint8_t>(record, record + sizeof record));
}

}  // namespace
