// Step lists: growth, search, removal and the order of a group's members.
#include <gtest/gtest.h>

#include "blend_state.h"
#include "morphsteps_fixture.h"
#include "step_list.h"

namespace {

using lm::morphsteps::StepList;

class StepListTest : public morphsteps_test::EngineTest {};

TEST_F(StepListTest, EleventhReferenceGrowsTheBlockKeepingTheFirstTen) {
  StepList list;
  lm::morphsteps::NewStepList(list);
  ASSERT_NE(list.items, nullptr);
  EXPECT_EQ(lm::Host().GetBlockSize(list.items), 40u);
  for (int32_t i = 0; i < 10; ++i) lm::morphsteps::AppendStep(100 + i, list);
  EXPECT_EQ(lm::Host().GetBlockSize(list.items), 40u);
  lm::morphsteps::AppendStep(110, list);
  EXPECT_EQ(lm::Host().GetBlockSize(list.items), 80u);
  ASSERT_EQ(list.count, 11);
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(list.items[i], 100 + i);
  lm::morphsteps::FreeStepList(list);
  EXPECT_EQ(list.items, nullptr);
  EXPECT_EQ(list.count, 0);
}

TEST_F(StepListTest, FindAndRemove) {
  StepList list;
  for (lm::ObjectRef object : {-1, 0, 7, 9, 7}) lm::morphsteps::AppendStep(object, list);
  // -1 and 0 are never found, even when stored.
  EXPECT_EQ(lm::morphsteps::FindStep(-1, list), -1);
  EXPECT_EQ(lm::morphsteps::FindStep(0, list), -1);
  EXPECT_EQ(lm::morphsteps::FindStep(9, list), 3);
  EXPECT_EQ(lm::morphsteps::FindStep(8, list), -1);
  // Only the first of two equal references goes.
  EXPECT_EQ(lm::morphsteps::RemoveStep(7, list), 1);
  ASSERT_EQ(list.count, 4);
  EXPECT_EQ(list.items[2], 9);
  EXPECT_EQ(list.items[3], 7);
  EXPECT_EQ(lm::morphsteps::RemoveStep(8, list), 0);
  EXPECT_EQ(list.count, 4);
  lm::morphsteps::FreeStepList(list);
}

TEST_F(StepListTest, JoinAndCopy) {
  StepList a;
  StepList b;
  StepList copy;
  for (lm::ObjectRef object : {1, 2, 3}) lm::morphsteps::AppendStep(object + 10, a);
  for (lm::ObjectRef object : {4, 5}) lm::morphsteps::AppendStep(object + 10, b);
  EXPECT_EQ(lm::morphsteps::CopyStepList(a, copy), 0);  // no block yet
  lm::morphsteps::NewStepList(copy);
  EXPECT_EQ(lm::morphsteps::CopyStepList(a, copy), 1);
  lm::morphsteps::JoinStepLists(a, b, a);
  ASSERT_EQ(a.count, 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(a.items[i], 11 + i);
  ASSERT_EQ(copy.count, 3);
  EXPECT_EQ(copy.items[2], 13);
  for (StepList* list : {&a, &b, &copy}) lm::morphsteps::FreeStepList(*list);
}

TEST_F(StepListTest, SortsIntoTheGroupsOrderAndRefusesStrangers) {
  const lm::ObjectRef group = NewGroup({Rect(0, 0, 10, 10), Rect(20, 0, 30, 10), Rect(40, 0, 50, 10)});
  const lm::ObjectRef m0 = lm::Host().GetMemberObject(group, 0);
  const lm::ObjectRef m1 = lm::Host().GetMemberObject(group, 1);
  const lm::ObjectRef m2 = lm::Host().GetMemberObject(group, 2);
  StepList list;
  for (lm::ObjectRef object : {m2, m0, m1}) lm::morphsteps::AppendStep(object, list);
  EXPECT_EQ(lm::morphsteps::SortStepsByGroup(list, group), 1);
  EXPECT_EQ(list.items[0], m0);
  EXPECT_EQ(list.items[1], m1);
  EXPECT_EQ(list.items[2], m2);
  const lm::ObjectRef stranger = Rect(60, 0, 70, 10);
  lm::morphsteps::AppendStep(stranger, list);
  EXPECT_EQ(lm::morphsteps::SortStepsByGroup(list, group), 0);
  EXPECT_EQ(list.count, 4);
  lm::morphsteps::FreeStepList(list);
}

TEST_F(StepListTest, DisposeOrHide) {
  StepList list;
  const lm::ObjectRef a = Rect(0, 0, 10, 10);
  lm::morphsteps::AppendStep(a, list);
  lm::morphsteps::DisposeStepObjects(list, 1);
  EXPECT_EQ(list.count, 0);
  EXPECT_NE(lm::Host().GetObjectFlags(a) & 0x20u, 0u);
  lm::morphsteps::AppendStep(a, list);
  lm::morphsteps::DisposeStepObjects(list, 0);
  EXPECT_EQ(lm::Host().GetObjectKind(a), -1);
  lm::morphsteps::FreeStepList(list);
}

}  // namespace
