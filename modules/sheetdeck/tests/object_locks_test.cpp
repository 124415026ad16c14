// The lock column's object tests: the attribute suite's switches, stories of
// linked frames across layers, and objects inside groups.
#include "host_testing/linked_frames.h"
#include "sdk/services/group_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

class ObjectLocksTest : public SheetdeckTest {
 protected:
  ObjectLocksTest() {
    LoadSample();
    layers[0] = Layer(page[1], "Text A");
    layers[1] = Layer(page[2], "Text B");
    layers[2] = Layer(page[3], "Text C");
    for (int i = 0; i < 3; ++i) frames[i] = TextOn(layers[i]);
  }

  ObjectRef TextOn(LayerRef layer) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectText, object), 0);
    ObjectPosition top{layer, 1, 0};
    EXPECT_EQ(pages().InsertObjectAt(&top, object), 0);
    return object;
  }
  // Makes `object` a frame of a story between `previous` and `next`.
  void Link(ObjectRef object, ObjectRef previous, ObjectRef next) {
    lm::testing::GiveLinkOnlyShape(host_.host(), object, previous, next, kUnlimitedCapacity);
  }
  void LinkStory() {
    Link(frames[0], 0, frames[1]);
    Link(frames[1], frames[0], frames[2]);
    Link(frames[2], frames[1], 0);
  }
  ObjectAttributeService& attributes() { return *host_.host().services().objectAttribute; }

  LayerRef layers[3] = {};
  ObjectRef frames[3] = {};
};

TEST_F(ObjectLocksTest, TheAttributeSuiteKeepsTheSwitchesOfAnObject) {
  const ObjectRef object = frames[0];
  for (const int32_t flag : {kAttributeLocked, kAttributeNotPrinted, kAttributeHidden}) {
    EXPECT_EQ(GetObjectAttributeFlag(object, flag), 0) << flag;
    ASSERT_EQ(attributes().SetObjectFlag(object, flag, 1), 0) << flag;
    EXPECT_EQ(GetObjectAttributeFlag(object, flag), 1) << flag;
  }
  EXPECT_EQ(procs().GetObjectFlags(object) & (kObjectLocked | kObjectNoPrint | kObjectHidden),
            uint32_t(kObjectLocked | kObjectNoPrint | kObjectHidden));
  ASSERT_EQ(attributes().SetObjectFlag(object, kAttributeHidden, 0), 0);
  EXPECT_EQ(GetObjectAttributeFlag(object, kAttributeHidden), 0);
  EXPECT_EQ(GetObjectAttributeFlag(object, kAttributeLocked), 1) << "the other switches stay";

  EXPECT_EQ(attributes().SetObjectFlag(object, 2, 1), -1) << "a code that names no switch";
  EXPECT_EQ(GetObjectAttributeFlag(object, 2), 0);
  EXPECT_EQ(attributes().SetObjectFlag(999999, kAttributeLocked, 1), -1) << "no such object";
  EXPECT_EQ(GetObjectAttributeFlag(999999, kAttributeLocked), 0);
}

TEST_F(ObjectLocksTest, AStoryIsHeldByALockedLayerBeforeItsLastFrame) {
  EXPECT_FALSE(TextChainHasLockedLayer(frames[0])) << "not linked";
  LinkStory();
  EXPECT_FALSE(TextChainHasLockedLayer(frames[0]));

  ASSERT_EQ(pages().SetLayerLocked(layers[2], 1), 0);
  EXPECT_FALSE(TextChainHasLockedLayer(frames[0])) << "the last frame's layer is not looked at";
  ASSERT_EQ(pages().SetLayerLocked(layers[1], 1), 0);
  EXPECT_TRUE(TextChainHasLockedLayer(frames[0]));
  EXPECT_TRUE(TextChainHasLockedLayer(frames[1]));
  ASSERT_EQ(pages().SetLayerLocked(layers[1], 0), 0);
  ASSERT_EQ(pages().SetLayerEditable(layers[0], 0), 0);
  EXPECT_TRUE(TextChainHasLockedLayer(frames[0])) << "a layer that takes no objects holds it too";
  EXPECT_FALSE(TextChainHasLockedLayer(frames[1])) << "the frames before the start are not looked at";
}

TEST_F(ObjectLocksTest, AStoryThatLinksBackOnItselfEnds) {
  Link(frames[0], frames[1], frames[1]);
  Link(frames[1], frames[0], frames[0]);
  EXPECT_FALSE(TextChainHasLockedLayer(frames[0]));
}

TEST_F(ObjectLocksTest, WhoseLockThePaletteMayChange) {
  LinkStory();
  EXPECT_TRUE(ObjectLockAllowed(frames[0]));
  ASSERT_EQ(pages().SetLayerLocked(layers[1], 1), 0);
  EXPECT_TRUE(ObjectLockAllowed(frames[0])) << "an unlocked frame may still be locked";
  ASSERT_EQ(attributes().SetObjectFlag(frames[0], kAttributeLocked, 1), 0);
  EXPECT_FALSE(ObjectLockAllowed(frames[0])) << "a locked story held by a locked layer stays locked";
  ASSERT_EQ(pages().SetLayerLocked(layers[1], 0), 0);
  EXPECT_TRUE(ObjectLockAllowed(frames[0]));

  GroupService& groups = *host_.host().services().group;
  const LayerRef layer = Layer(page[1], "Notes A");
  const ObjectRef member = TextOn(layer);
  ObjectPosition top{layer, 1, 0};
  ASSERT_EQ(pages().RemoveObjectAt(&top), 0);
  const ObjectRef group = groups.NewGroup();
  ASSERT_EQ(groups.InsertChild(group, member, -1), 0);
  ASSERT_EQ(pages().InsertObjectAt(&top, group), 0);
  EXPECT_FALSE(ObjectLockAllowed(member)) << "never inside a group";
  EXPECT_TRUE(ObjectLockAllowed(group));
}

}  // namespace
}  // namespace lm::sheetdeck::testing
