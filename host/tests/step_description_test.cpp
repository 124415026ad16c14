// What the host shows of a step's parameters: descriptions independent of
// the step, the keys it hides, the positions of the walk, the display lines
// of each item type, and the end of a replay that a played step asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/host.h"

namespace {

class StepDescriptionTest : public ::testing::Test {
 protected:
  lm::ActionService& s() { return *host_.services().action; }
  lm::ActionDescriptor* Close(lm::ActionWriter* w) {
    lm::ActionDescriptor* out = nullptr;
    EXPECT_EQ(s().CloseWriter(0, w, &out), 0);
    return out;
  }
  // Every line of a row list, which is freed.
  std::vector<std::string> Lines(lm::ActionRowList* rows) {
    std::vector<std::string> lines;
    char text[64];
    for (int32_t i = 1; i <= s().CountRows(rows); ++i) {
      EXPECT_EQ(s().GetRowText(rows, i, sizeof text, text), 0);
      lines.push_back(text);
    }
    EXPECT_EQ(s().GetRowText(rows, s().CountRows(rows) + 1, sizeof text, text), lm::kDescriptorError);
    EXPECT_EQ(s().GetRowText(rows, 0, sizeof text, text), lm::kDescriptorError);
    s().DisposeRowList(rows);
    return lines;
  }
  lm::host::Host host_;
};

TEST_F(StepDescriptionTest, DescriptionKeepsTheItemsAtTheirPositionsAfterTheSourceIsGone) {
  lm::ActionWriter* w = s().NewWriter();
  s().PutInteger(w, 25116, 0x03012000);
  s().PutText(w, 28301, "Check the proofs");
  s().PutBoolean(w, 28302, 1);
  lm::ActionDescriptor* source = Close(w);
  EXPECT_EQ(s().CountDisplayedKeys(source), 2);  // the layout marker is not shown
  EXPECT_EQ(s().IsDisplayedKey(25116), 0);
  EXPECT_NE(s().IsDisplayedKey(28301), 0);

  // The walk gives each item's position; the marker is position 1.
  lm::ActionReader* r = s().OpenReader(source, nullptr);
  std::vector<int32_t> positions;
  uint32_t key = 0, type = 0;
  int32_t position = 0;
  while (s().GetNextKeyInfo(r, &key, &type, &position) != 0) positions.push_back(position);
  EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(type, lm::kTypeBoolean);
  EXPECT_EQ(s().CloseReader(0, r), 0);

  lm::ActionDescriptor* description = s().OpenStepDescription(lm::FourCC("ActP"), 26319, source);
  ASSERT_NE(description, nullptr);
  ASSERT_NE(description, source);
  s().DisposeDescriptor(source);
  r = s().OpenReader(description, nullptr);
  char text[128] = "";
  ASSERT_EQ(s().GetKeyAt(r, 2, &key, &type), 0);
  EXPECT_EQ(s().ReadText(r, sizeof text, text), 0);
  EXPECT_STREQ(text, "Check the proofs");
  EXPECT_EQ(s().CloseReader(0, r), 0);
  EXPECT_EQ(s().CloseStepDescription(-7, description), -7);
  EXPECT_EQ(s().OpenStepDescription(lm::FourCC("ActP"), 26319, nullptr), nullptr);
  EXPECT_EQ(s().CountDisplayedKeys(nullptr), 0);
}

TEST_F(StepDescriptionTest, OneLineTypesWriteKeyAndValueCutToTheRoomGiven) {
  const lm::FixedPoint point{0x18000, -0x10000};
  lm::ActionService& a = s();
  using Describe = std::function<int32_t(int32_t, char*)>;
  struct {
    Describe describe;
    int32_t room;
    const char* expected;
  } const kCases[] = {
      {[&](int32_t n, char* t) { return a.DescribeInteger(7, -42, n, t); }, 64, "7: -42"},
      {[&](int32_t n, char* t) { return a.DescribeShort(7, -3, n, t); }, 64, "7: -3"},
      {[&](int32_t n, char* t) { return a.DescribeByte(7, 200, n, t); }, 64, "7: 200"},
      {[&](int32_t n, char* t) { return a.DescribeBoolean(7, 1, n, t); }, 64, "7: on"},
      {[&](int32_t n, char* t) { return a.DescribeBoolean(7, 0, n, t); }, 64, "7: off"},
      {[&](int32_t n, char* t) { return a.DescribeDouble(7, 2.5, n, t); }, 64, "7: 2.5"},
      {[&](int32_t n, char* t) { return a.DescribeEnumerated(7, lm::FourCC("Rlt "), n, t); }, 64, "7: 'Rlt '"},
      {[&](int32_t n, char* t) { return a.DescribeEnumerated(7, 26928, n, t); }, 64, "7: 26928"},
      {[&](int32_t n, char* t) { return a.DescribeFixed(7, 0x28000, n, t); }, 64, "7: 2.5"},
      {[&](int32_t n, char* t) { return a.DescribeFixedPoint(7, &point, n, t); }, 64, "7: 1.5, -1"},
      {[&](int32_t n, char* t) { return a.DescribeText(7, "Helvetica", n, t); }, 64, "7: Helvetica"},
      {[&](int32_t n, char* t) { return a.DescribeDataBlock(7, n, t); }, 64, "7: data"},
      {[&](int32_t n, char* t) { return a.DescribePage(7, "Cover", n, t); }, 64, "7: page Cover"},
      {[&](int32_t n, char* t) { return a.DescribeLayout(7, "Slides", n, t); }, 64, "7: Slides"},
      {[&](int32_t n, char* t) { return a.DescribeText(28301, "a long message", n, t); }, 9, "28301: a"},
  };
  for (const auto& c : kCases) {
    char text[64];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(c.describe(c.room, text), 0) << c.expected;
    EXPECT_STREQ(text, c.expected);
  }
  char text[8];
  EXPECT_EQ(a.DescribeInteger(7, 1, 0, text), lm::kDescriptorError);
  EXPECT_EQ(a.DescribeFixedPoint(7, nullptr, sizeof text, text), lm::kDescriptorError);
}

TEST_F(StepDescriptionTest, CompoundTypesGiveTheirOwnLineAndOneLinePerPart) {
  lm::ActionRowList* rows = nullptr;
  const lm::FixedRect rect{0x10000, 0x20000, 0x38000, 0x40000};
  ASSERT_EQ(s().DescribeRect(10, &rect, &rows), 0);
  EXPECT_EQ(Lines(rows), (std::vector<std::string>{"10: rectangle", "top: 1", "left: 2", "bottom: 3.5", "right: 4"}));
  EXPECT_EQ(s().GetTypeRowCount(lm::kTypeRect), 4);

  ASSERT_EQ(s().DescribeLayer(21, "Background", "shared", &rows), 0);
  EXPECT_EQ(Lines(rows), (std::vector<std::string>{"21: layer Background", "shared"}));
  EXPECT_EQ(s().GetTypeRowCount(lm::kTypeLayer), 1);
  for (uint32_t type : {lm::kTypeInteger, lm::kTypeText, lm::kTypeArray, lm::kTypePath})
    EXPECT_EQ(s().GetTypeRowCount(type), 0);

  // A path block: a word, the point count, then the points' coordinates.
  const int32_t path[] = {0, 2, 0x10000, 0x20000, 0x30000, -0x8000};
  lm::MemBlock block = host_.procs().AllocMemBlock(sizeof path, 0);
  std::memcpy(block, path, sizeof path);
  ASSERT_EQ(s().DescribePath(20, block, &rows), 0);
  EXPECT_EQ(Lines(rows), (std::vector<std::string>{"20: path of 2 points", "1, 2", "3, -0.5"}));
  host_.procs().FreeMemBlock(block);
}

TEST_F(StepDescriptionTest, ArraysShowElevenLinesAtMostUnderTheirOwn) {
  struct {
    uint32_t count;
    size_t lines;
    const char* last;
  } const kCases[] = {{0, 1, "12: 0 elements"}, {5, 6, "5: 5"}, {11, 12, "11: 11"}, {40, 12, "... 30 more"}};
  for (const auto& c : kCases) {
    std::vector<int16_t> elements(c.count);
    for (uint32_t i = 0; i < c.count; ++i) elements[i] = int16_t(i + 1);
    lm::MemBlock block = host_.procs().AllocMemBlock(uint32_t(elements.size() * 2), 0);
    if (!elements.empty()) std::memcpy(block, elements.data(), elements.size() * 2);
    lm::ActionRowList* rows = nullptr;
    ASSERT_EQ(s().DescribeArray(12, lm::kTypeShort, 27913, c.count, block, &rows), 0);
    const std::vector<std::string> lines = Lines(rows);
    EXPECT_EQ(lines.size(), c.lines) << c.count;
    EXPECT_EQ(lines.back(), c.last) << c.count;
    if (c.count == 40) {
      EXPECT_EQ(lines[10], "10: 10");
    }
    // A block shorter than its count is refused, not read past.
    if (c.count > 0) {
      EXPECT_EQ(s().DescribeArray(12, lm::kTypeInteger, 1, c.count, block, &rows), lm::kDescriptorError);
    }
    host_.procs().FreeMemBlock(block);
  }
  lm::ActionRowList* rows = nullptr;
  EXPECT_EQ(s().DescribeArray(12, lm::kTypeText, 1, 0, nullptr, &rows), lm::kDescriptorError);
  EXPECT_EQ(s().CountRows(nullptr), 0);
}

TEST_F(StepDescriptionTest, AStepThatAsksForTheEndOfTheReplayIsItsLastOne) {
  lm::host::Actions& actions = host_.actions();
  std::vector<uint32_t> played;
  uint32_t ending = 2;
  actions.SetFilterPlayer([&](lm::host::RecordedStep& step, bool) {
    played.push_back(step.actionId);
    if (step.actionId == ending) s().RequestPlaybackEnd();
    return 0;
  });
  std::vector<lm::host::RecordedStep> steps(4);
  for (uint32_t i = 0; i < steps.size(); ++i) {
    steps[i].ownerCode = lm::host::kFilterStepOwner;
    steps[i].actionId = i + 1;
  }
  size_t stoppedAt = 99;
  EXPECT_EQ(actions.PlaySteps(steps, false, &stoppedAt), 0);
  EXPECT_EQ(played, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(stoppedAt, 99u);  // an end asked for is no refusal
  // The request was used up: the next replay plays every step.
  played.clear();
  ending = 0;
  EXPECT_EQ(actions.PlaySteps(steps, false), 0);
  EXPECT_EQ(played.size(), 4u);
  // A request made outside a replay does not end the next one.
  s().RequestPlaybackEnd();
  played.clear();
  EXPECT_EQ(actions.PlaySteps(steps, false), 0);
  EXPECT_EQ(played.size(), 4u);
}

}  // namespace
