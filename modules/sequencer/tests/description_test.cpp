// A step's parameters as the sequence tree shows them: one description per
// step read in turn, the lines of each item and of its sub-rows, the sub-row
// counts, and the displayed items' positions.
#include <cstring>
#include <string>
#include <vector>

#include "../item_index_list.h"
#include "../outline.h"
#include "../step_description.h"
#include "../step_descriptors.h"
#include "host/actions.h"
#include "sequencer_fixture.h"

namespace lm::sequencer {
namespace {

// Counts the descriptions the host opens and closes for the module.
int gOpened = 0, gClosed = 0;
ActionDescriptor* (*gOpen)(uint32_t, uint32_t, ActionDescriptor*) = nullptr;
int32_t (*gClose)(int32_t, ActionDescriptor*) = nullptr;
ActionDescriptor* CountedOpen(uint32_t code, uint32_t id, ActionDescriptor* source) {
  ++gOpened;
  return gOpen(code, id, source);
}
int32_t CountedClose(int32_t status, ActionDescriptor* description) {
  ++gClosed;
  return gClose(status, description);
}

class SequencerDescriptionTest : public SequencerTest {
 protected:
  void SetUp() override {
    SequencerTest::SetUp();
    ActionService& a = *Services().action;
    gOpen = a.OpenStepDescription;
    gClose = a.CloseStepDescription;
    a.OpenStepDescription = &CountedOpen;
    a.CloseStepDescription = &CountedClose;
    gOpened = gClosed = 0;
    ResetDescriptionCache();
  }
  void TearDown() override {
    ReleaseDescriptionCache();
    EXPECT_EQ(gOpened, gClosed);
    ActionService& a = *Services().action;
    a.OpenStepDescription = gOpen;
    a.CloseStepDescription = gClose;
    for (Step step : steps_) suite().DisposeStep(step);
    SequencerTest::TearDown();
  }
  ActionService& a() { return *Services().action; }
  // A step in no list whose descriptor `write` fills.
  template <typename Write>
  Step StepWith(Write write) {
    Step step = MakeStep(uint32_t(steps_.size() + 1));
    ActionWriter* writer = a().NewWriter();
    write(writer);
    ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(a().CloseWriter(0, writer, &descriptor), 0);
    EXPECT_EQ(suite().SetStepDescriptor(step, descriptor), 0);
    steps_.push_back(step);
    return step;
  }
  std::string Line(Step step, int32_t index, int32_t subIndex, int32_t* status = nullptr) {
    char text[256] = "preset";
    const int32_t result = DescribeStepItem(step, index, subIndex, nullptr, nullptr, text, 255);
    if (status != nullptr) *status = result;
    return text;
  }
  // Sub-rows of item `index` of the step's own descriptor.
  uint32_t SubRows(Step step, int32_t index, uint32_t* type = nullptr) {
    ActionReader* reader = a().OpenReader(suite().GetStepDescriptor(step), nullptr);
    int32_t status = 99;
    uint32_t key = 0, found = 0, rows = 99;
    EXPECT_NE(GetItemRowCount(reader, index, &status, &key, &found, &rows), 0);
    EXPECT_EQ(status, 0);
    a().CloseReader(0, reader);
    if (type != nullptr) *type = found;
    return rows;
  }
  std::vector<Step> steps_;
};

constexpr FixedRect kFrame{0x10000, 0x20000, 0x30000, 0x40000};

TEST_F(SequencerDescriptionTest, RowsOfOneStepReadOneDescriptionUntilAnotherStepIsRead) {
  Step first = StepWith([&](ActionWriter* w) { a().PutInteger(w, 28001, 5); });
  Step second = StepWith([&](ActionWriter* w) { a().PutText(w, 28002, "Shadow"); });
  EXPECT_EQ(Line(first, 1, 0), "28001: 5");
  EXPECT_EQ(Line(first, 1, 0), "28001: 5");
  EXPECT_EQ(gOpened, 1);
  EXPECT_EQ(Line(second, 1, 0), "28002: Shadow");
  EXPECT_EQ(Line(first, 1, 0), "28001: 5");
  EXPECT_EQ(gOpened, 3);
  EXPECT_EQ(gClosed, 2);

  // A step whose descriptor is replaced is described afresh.
  ActionWriter* writer = a().NewWriter();
  a().PutInteger(writer, 28001, 6);
  ActionDescriptor* replacement = nullptr;
  a().CloseWriter(0, writer, &replacement);
  ActionDescriptor* old = suite().GetStepDescriptor(first);
  suite().SetStepDescriptor(first, replacement);
  EXPECT_EQ(Line(first, 1, 0), "28001: 6");
  a().DisposeDescriptor(old);

  // Releasing closes the one description; the next row opens it again.
  EXPECT_EQ(ReleaseDescriptionCache(), 0);
  EXPECT_EQ(gClosed, gOpened);
  EXPECT_EQ(ReleaseDescriptionCache(), 0);  // nothing left to close
  EXPECT_EQ(gClosed, gOpened);
  EXPECT_EQ(Line(first, 1, 0), "28001: 6");
  EXPECT_EQ(gOpened, 5);
}

TEST_F(SequencerDescriptionTest, ItemLinesSubRowsAndFailures) {
  const int16_t shorts[40] = {1, 2, 3, 4, 5};
  const int32_t path[2 + 2 * 40] = {0, 40};
  const ColorRecord colour{};
  Step step = StepWith([&](ActionWriter* w) {
    a().PutInteger(w, 25116, 8000010);
    a().PutRect(w, 28010, &kFrame);
    a().PutArray(w, 28011, kTypeShort, 28012, 40, shorts);
    a().PutArray(w, 28013, kTypeShort, 28012, 5, shorts);
    a().PutPath(w, 28014, path, sizeof path);
    a().PutColor(w, 28015, &colour);
    a().PutBoolean(w, 28016, 1);
  });
  // A compound item's own row is its first line, its k-th sub-row line k + 1.
  EXPECT_EQ(Line(step, 2, 0), "28010: rectangle");
  EXPECT_EQ(Line(step, 2, 2), "left: 2");
  EXPECT_EQ(Line(step, 4, 5), "5: 5");
  EXPECT_EQ(Line(step, 7, 0), "28016: on");

  uint32_t type = 0;
  EXPECT_EQ(SubRows(step, 2, &type), 4u);
  EXPECT_EQ(type, kTypeRect);
  EXPECT_EQ(SubRows(step, 3), 11u);  // 40 elements
  EXPECT_EQ(SubRows(step, 4), 5u);
  EXPECT_EQ(SubRows(step, 5), 11u);  // 40 points
  EXPECT_EQ(SubRows(step, 7), 0u);

  int32_t status = 0;
  uint32_t key = 1, found = 1;
  char text[256] = "preset";
  // A line past a compound item's lines, an item that does not exist.
  EXPECT_EQ(Line(step, 2, 5, &status), "preset");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(DescribeStepItem(step, 9, 0, &key, &found, text, 255), -1);
  EXPECT_EQ(key, 0u);
  EXPECT_EQ(found, kTypeNull);
  // The colour type is not one the tree shows: -1, but its key and type.
  EXPECT_EQ(DescribeStepItem(step, 6, 0, &key, &found, text, 255), -1);
  EXPECT_EQ(key, 28015u);
  EXPECT_EQ(found, kTypeColor);
  // Without a text only the key and type are read.
  EXPECT_EQ(DescribeStepItem(step, 6, 0, &key, &found, nullptr, 0), 0);
  ActionReader* reader = a().OpenReader(suite().GetStepDescriptor(step), nullptr);
  uint32_t rows = 99;
  EXPECT_NE(GetItemRowCount(reader, 6, &status, &key, &found, &rows), 0);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(GetItemRowCount(reader, 8, &status, &key, &found, nullptr), 0);
  EXPECT_EQ(key, 0u);
  a().CloseReader(0, reader);
}

TEST_F(SequencerDescriptionTest, StepWithoutADescriptorShowsNoItems) {
  Step bare = MakeStep(3);
  steps_.push_back(bare);
  EXPECT_EQ(CountStepItems(bare), 0u);
  uint32_t key = 7, type = 7;
  char text[256] = "preset";
  EXPECT_EQ(DescribeStepItem(bare, 1, 0, &key, &type, text, 255), 0);
  EXPECT_STREQ(text, "preset");
  EXPECT_EQ(key, 7u);
  ItemIndexList list;
  EXPECT_EQ(list.FillFromStep(bare), -1);
  EXPECT_EQ(list.Count(), 0u);
}

TEST_F(SequencerDescriptionTest, HiddenKeysShiftTheDisplayedPositions) {
  Step step = StepWith([&](ActionWriter* w) {
    a().PutInteger(w, kStopMarkerKey, kStopMarker);
    a().PutText(w, kStopMessageKey, "Check");
    a().PutBoolean(w, kStopContinueKey, 0);
  });
  EXPECT_EQ(CountStepItems(step), 2u);
  OutlineStepNode node(step);
  EXPECT_EQ(node.IsValid(), 0);
  ASSERT_EQ(node.ItemCount(), 2u);
  EXPECT_EQ(node.ItemAt(1), 2);
  EXPECT_EQ(node.ItemAt(2), 3);
  EXPECT_EQ(node.ItemAt(3), -1);
  EXPECT_EQ(node.ItemAt(0), -1);
  EXPECT_EQ(Line(step, node.ItemAt(1), 0), "28301: Check");
  // The copy keeps the positions and starts closed.
  node.SetState(kNodeOpen);
  OutlineStepNode copy(node);
  EXPECT_EQ(copy.GetState(), kNodeClosed);
  EXPECT_EQ(copy.ItemAt(2), 3);

  uint32_t key = 0, type = 0;
  EXPECT_EQ(GetStepItemKey(step, 1, &key, &type), 0);
  EXPECT_EQ(key, kStopMarkerKey);
  EXPECT_EQ(type, kTypeInteger);
}

TEST(SequencerItemIndexList, GrowsByOneOnceFullAndCopiesWhatItHolds) {
  ItemIndexList list;
  EXPECT_EQ(list.IsValid(), 0);
  for (int32_t position : {4, 7, 9}) EXPECT_EQ(list.Append(position), 0);
  ItemIndexList copy(list);
  EXPECT_EQ(copy.IsValid(), 0);
  ASSERT_EQ(copy.Count(), 3u);
  EXPECT_EQ(copy.At(0), 4);
  EXPECT_EQ(copy.At(2), 9);
  EXPECT_EQ(copy.At(3), -1);
}

}  // namespace
}  // namespace lm::sequencer
