// The item records' levels and drop rules, the outline's paths, rows, stream
// and copies.
#include <cstring>
#include <vector>

#include "../outline.h"
#include "sequencer_fixture.h"

namespace lm::sequencer {
namespace {

// Distinct non-null references; the level functions never follow them.
Set FakeSet() { return reinterpret_cast<Set>(uintptr_t(0x1000)); }
Sequence FakeSequence() { return reinterpret_cast<Sequence>(uintptr_t(0x2000)); }
Step FakeStep() { return reinterpret_cast<Step>(uintptr_t(0x3000)); }

TEST(SequencerItemRefs, LevelsAreReadFromTheDeepestReferenceUp) {
  struct {
    ItemRef ref;
    ItemLevel level;
  } const kCases[] = {
      {{FakeSet(), nullptr, FakeStep(), 0, 0, 0}, LevelStep},
      {{FakeSet(), nullptr, nullptr, 5, 0, 0}, LevelSet},
      {{FakeSet(), FakeSequence(), nullptr, 5, 0, 0}, LevelSequence},
      {{FakeSet(), FakeSequence(), FakeStep(), 5, FourCC("long"), 0}, LevelParameter},
      {{nullptr, nullptr, nullptr, 0, 0, 1}, LevelParameterLine},
      {{}, LevelNone},
  };
  for (const auto& c : kCases) EXPECT_EQ(GetItemLevel(c.ref), c.level);
  EXPECT_EQ(GetLevelIndent(ItemRef{FakeSet(), FakeSequence(), FakeStep(), 0, 0, 0}), 40);
}

TEST(SequencerItemRefs, DropTargetsAndCommonValues) {
  const ItemRef set{FakeSet(), nullptr, nullptr, 0, 0, 0};
  const ItemRef sequence{FakeSet(), FakeSequence(), nullptr, 0, 0, 0};
  const ItemRef step{FakeSet(), FakeSequence(), FakeStep(), 0, 0, 0};
  EXPECT_EQ(GetDropTargetCode(step, set), 0u);
  EXPECT_EQ(GetDropTargetCode(set, sequence), 0u);
  EXPECT_EQ(GetDropTargetCode(sequence, sequence), 3u);
  EXPECT_EQ(GetDropTargetCode(sequence, set), 3u);
  EXPECT_EQ(GetDropTargetCode(step, step), 3u);
  EXPECT_EQ(GetCommonLevel({set, sequence}), LevelNone);
  EXPECT_EQ(GetCommonLevel({}), LevelNone);
  EXPECT_EQ(GetCommonLevel({sequence, sequence}), LevelSequence);
  EXPECT_EQ(GetCommonDropTargetCode({sequence, step}, sequence), 3u);
  EXPECT_EQ(GetCommonDropTargetCode({set, step}, sequence), 0u);
  ItemPath parent;
  GetParentPath({3, 2, 5, 0, 0}, &parent);
  EXPECT_TRUE(ItemPathEquals(parent, ItemPath{3, 2, 0, 0, 0}));
  GetParentPath({3, 0, 0, 0, 0}, &parent);
  EXPECT_TRUE(ItemPathEquals(parent, ItemPath{3, 0, 0, 0, 0}));
}

TEST(SequencerIndexPath, AppendsUpToTheFirstAbsentLevel) {
  IndexPath none;
  none.AppendItemPath({0, 2, 0, 0, 0});
  EXPECT_EQ(none.Count(), 0u);
  IndexPath one;
  one.AppendItemPath({2, 0, 3, 0, 0});
  EXPECT_EQ(one.Count(), 1u);
  EXPECT_EQ(one.At(0), 2u);
}

// Set 1 (open) holding sequence 1 (closed, two steps) and sequence 2; set 2.
class SequencerOutline : public ::testing::Test {
 protected:
  SequencerOutline() {
    auto* set = new OutlineNode;
    set->SetState(kNodeOpen);
    auto* first = new OutlineNode;
    first->Children()->Append(new OutlineStepNode);
    first->Children()->Append(new OutlineStepNode);
    set->Children()->Append(first);
    set->Children()->Append(new OutlineNode);
    root_.Append(set);
    root_.Append(new OutlineNode);
  }
  OutlineNodeList root_;
};

TEST_F(SequencerOutline, RowsSkipTheChildrenOfClosedNodes) {
  uint32_t row = 0;
  EXPECT_EQ(FindRowNumber(root_, {1, 2, 0, 0, 0}, true, &row), 0);
  EXPECT_EQ(row, 3u);
  EXPECT_EQ(FindRowNumber(root_, {1, 2, 0, 0, 0}, false, &row), 0);
  EXPECT_EQ(row, 5u);
  uint32_t rows = 0;
  CountSubtreeRows(root_, {1, 1, 0, 0, 0}, true, &rows);
  EXPECT_EQ(rows, 1u);
  CountSubtreeRows(root_, {1, 1, 0, 0, 0}, false, &rows);
  EXPECT_EQ(rows, 3u);
  bool first = false, last = false;
  GetEdgeFlags(root_, {1, 1, 2, 0, 0}, &first, &last);
  EXPECT_FALSE(first);
  EXPECT_TRUE(last);
  uint32_t siblings = 0;
  CountSiblings(root_, {1, 3, 0, 0, 0}, &siblings);
  EXPECT_EQ(siblings, 2u);
}

TEST_F(SequencerOutline, DetachedNodesGoBackWhereTheyAreInserted) {
  OutlineNode* node = nullptr;
  ASSERT_EQ(DetachNode(root_, {1, 1, 0, 0, 0}, &node), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(DetachNode(root_, {1, 5, 0, 0, 0}, nullptr), -1);
  uint32_t children = 0;
  CountChildren(root_, {1, 0, 0, 0, 0}, &children);
  EXPECT_EQ(children, 1u);
  EXPECT_EQ(InsertNode(root_, {2, 1, 0, 0, 0}, node), 0);
  OutlineNode* found = nullptr;
  FindNode(root_, {2, 1, 0, 0, 0}, &found);
  EXPECT_EQ(found, node);
  EXPECT_EQ(GetNodeState(root_, {9, 0, 0, 0, 0}), 0u);
}

TEST_F(SequencerOutline, StreamWritesStepNodesWithoutTheirItems) {
  testing::ModuleHost host;
  ModuleHostProcs = &host.host().procs();
  OutlineStepNode step;
  step.SetState(kNodeOpen);
  step.items().Append(1);
  step.items().Append(3);
  OutlineNodeList list;
  list.Append(new OutlineStepNode(step));
  ASSERT_EQ(list.Node(0)->GetState(), kNodeClosed);                      // a copy starts closed
  EXPECT_EQ(static_cast<OutlineStepNode*>(list.Node(0))->ItemAt(2), 3);  // and keeps the positions
  list.Node(0)->SetState(kNodeOpen);
  uint8_t bytes[256] = {};
  OutputPipe* pipe = nullptr;
  ASSERT_EQ(host.host().procs().NewOutputPipe(&pipe, bytes, sizeof bytes), 0);
  ASSERT_EQ(list.Write(pipe), 0);
  const uint32_t written = host.host().procs().GetOutputPipePosition(pipe);
  host.host().procs().FinishOutputPipe(pipe, 0);
  host.host().procs().DisposeOutputPipe(pipe);
  std::vector<uint32_t> words(written / 4);
  std::memcpy(words.data(), bytes, words.size() * 4);
  const std::vector<uint32_t> expected = {kNodeListTag, 4, 1, 12, kStepNodeTag, 12, kNodeOpen, kNodeListTag, 4, 0};
  EXPECT_EQ(words, expected);
  EXPECT_EQ(list.StreamSize(), written);
  ModuleHostProcs = nullptr;
}

}  // namespace
}  // namespace lm::sequencer
