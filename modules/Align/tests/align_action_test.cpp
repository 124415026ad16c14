// AlignAction's descriptor: what it writes, what it reads and where reading
// stops, and a run that goes to the host while a tool-event hook runs.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../align_action.h"
#include "align_fixture.h"
#include "sdk/services/action_service.h"

namespace {

using namespace lm::align;

struct Item {
  uint32_t key;
  uint32_t type;
  int64_t value;
  bool operator==(const Item&) const = default;
};

lm::ActionService& Actions() { return *lm::Services().action; }

std::vector<Item> ItemsOf(lm::ActionDescriptor* descriptor) {
  std::vector<Item> items;
  lm::ActionReader* reader = Actions().OpenReader(descriptor, nullptr);
  uint32_t key = 0, type = 0;
  while (reader != nullptr && Actions().GetNextKey(reader, &key, &type) != 0) {
    Item item{key, type, 0};
    if (type == lm::kTypeInteger) {
      int32_t v = 0;
      Actions().ReadInteger(reader, &v);
      item.value = v;
    } else if (type == lm::kTypeEnumerated) {
      uint32_t v = 0;
      Actions().ReadEnumerated(reader, &v);
      item.value = v;
    } else if (type == lm::kTypeShort) {
      int16_t v = 0;
      Actions().ReadShort(reader, &v);
      item.value = v;
    } else if (type == lm::kTypeBoolean) {
      uint8_t v = 0;
      Actions().ReadBoolean(reader, &v);
      item.value = v;
    }
    items.push_back(item);
  }
  if (reader != nullptr) Actions().CloseReader(0, reader);
  return items;
}

// A descriptor of the items, written as a recorded step holds them.
lm::ActionDescriptor* Descriptor(const std::vector<Item>& items) {
  lm::ActionWriter* writer = Actions().NewWriter();
  for (const Item& item : items) {
    if (item.type == lm::kTypeInteger) Actions().PutInteger(writer, item.key, int32_t(item.value));
    if (item.type == lm::kTypeEnumerated) Actions().PutEnumerated(writer, item.key, uint32_t(item.value));
    if (item.type == lm::kTypeShort) Actions().PutShort(writer, item.key, int16_t(item.value));
    if (item.type == lm::kTypeBoolean) Actions().PutBoolean(writer, item.key, uint8_t(item.value));
  }
  lm::ActionDescriptor* descriptor = nullptr;
  Actions().CloseWriter(0, writer, &descriptor);
  return descriptor;
}

constexpr uint32_t kInt = lm::kTypeInteger, kEnum = lm::kTypeEnumerated;

class AlignActionTest : public align_test::AlignTest {
 protected:
  AlignSettings ReadBack(const std::vector<Item>& items, AlignSettings start = {}) {
    AlignAction action(start);
    lm::ActionDescriptor* descriptor = Descriptor(items);
    EXPECT_EQ(action.ReadParameters(descriptor), 0);
    Actions().DisposeDescriptor(descriptor);
    return action.settings;
  }
};

TEST_F(AlignActionTest, TheDefaultsWriteTheStandardItemAndTheirCodes) {
  AlignAction action;
  lm::ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(action.WriteParameters(&descriptor), 0);
  const std::vector<Item> expected = {{25116, kInt, 8000010}, {28501, kEnum, 28519},      {28502, kEnum, 28506},
                                      {28503, kEnum, 28506},  {28504, lm::kTypeShort, 1}, {28505, lm::kTypeBoolean, 1}};
  EXPECT_EQ(ItemsOf(descriptor), expected);
  Actions().DisposeDescriptor(descriptor);
  EXPECT_EQ(action.ownerCode, kAlignOwner);
  EXPECT_EQ(action.actionId, 26320u);
  EXPECT_EQ(action.FirstStringId(), 8419u);
  EXPECT_EQ(action.SecondStringId(), 8420u);
}

TEST_F(AlignActionTest, EveryPaletteSettingReadsBackAsWritten) {
  for (int16_t reference = 1; reference <= 4; ++reference) {
    for (auto [vmode, vkind, hmode, hkind] : std::vector<std::array<int16_t, 4>>{{1, 1, 1, 5},
                                                                                 {1, 2, 1, 2},
                                                                                 {1, 3, 1, 6},
                                                                                 {1, 4, 1, 7},
                                                                                 {2, 1, 2, 5},
                                                                                 {2, 2, 2, 2},
                                                                                 {2, 3, 2, 6},
                                                                                 {2, 4, 2, 7}}) {
      const AlignSettings settings{vkind, hkind, reference, 1, vmode, hmode, 0};
      AlignAction written(settings);
      lm::ActionDescriptor* descriptor = nullptr;
      ASSERT_EQ(written.WriteParameters(&descriptor), 0);
      AlignAction read;
      read.ReadParameters(descriptor);
      Actions().DisposeDescriptor(descriptor);
      EXPECT_EQ(read.settings, settings) << reference << " " << vmode << vkind << " " << hmode << hkind;
    }
  }
}

TEST_F(AlignActionTest, ReadingTakesNothingWithoutTheStandardFirstItemAndStopsAtWhatItCannotTake) {
  const AlignSettings start{kKindBottom, kKindRight, kReferenceDocument, 1, kModeAlign, kModeAlign, 1};
  struct Case {
    const char* name;
    std::vector<Item> items;
    AlignSettings expected;
  };
  const Case cases[] = {
      {"first key not the standard one", {{28501, kEnum, 28520}, {25116, kInt, 8000010}}, start},
      {"a key outside the list",
       {{25116, kInt, 8000010}, {28501, kEnum, 28520}, {99, kInt, 1}, {28503, kEnum, 28510}},
       {kKindBottom, kKindRight, kReferenceGrid, 1, kModeAlign, kModeAlign, 1}},
      {"a reference outside its table", {{25116, kInt, 8000010}, {28501, kEnum, 7}, {28502, kEnum, 28507}}, start},
      {"a horizontal code of the vertical axis",
       {{25116, kInt, 8000010}, {28503, kEnum, 28507}, {28502, kEnum, 28507}},
       start},
      {"no vertical alignment reads as align with no kind",
       {{25116, kInt, 8000010}, {28502, kEnum, 28506}},
       {kKindNone, kKindRight, kReferenceDocument, 1, kModeAlign, kModeAlign, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBack(c.items, start), c.expected);
  }
}

TEST_F(AlignActionTest, AVerticalModeOfNoneComesBackAsAlignWithNoKindAndMovesNothing) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(40, 50, 10, 10);
  Select({a, b});
  AlignAction written(AlignSettings{0, kKindLeft, kReferenceEachOther, 1, kModeNone, kModeAlign, 1});
  lm::ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(written.WriteParameters(&descriptor), 0);
  AlignAction read;
  read.ReadParameters(descriptor);
  Actions().DisposeDescriptor(descriptor);
  EXPECT_EQ(read.settings.verticalMode, kModeAlign);
  EXPECT_EQ(read.settings.verticalKind, kKindNone);
  ASSERT_EQ(read.Run(), 0);
  EXPECT_DOUBLE_EQ(Left(b), 10);
  EXPECT_DOUBLE_EQ(Top(a), 10);
  EXPECT_DOUBLE_EQ(Top(b), 50);
}

std::vector<std::array<uint8_t, lm::kAlignRequestSize>> gRequests;
int32_t RequestHook(uint32_t code, void* data) {
  if (code != lm::TM_ALIGN_REQUEST) return 0;
  std::array<uint8_t, lm::kAlignRequestSize> bytes{};
  std::memcpy(bytes.data(), data, bytes.size());
  gRequests.push_back(bytes);
  return 1;
}

TEST_F(AlignActionTest, WithAToolHookRunningTheSettingsGoToTheHookAndNothingMoves) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(40, 50, 10, 10);
  Select({a, b});
  gRequests.clear();
  ASSERT_EQ(lm::Host().InstallToolEventHook(&RequestHook), 1);
  AlignAction action(AlignSettings{kKindBottom, kKindCentre, kReferenceDocument, 1, kModeAlign, kModeDistribute, 0});
  EXPECT_EQ(action.Run(), 0);
  lm::Host().RemoveToolEventHook(&RequestHook);
  ASSERT_EQ(gRequests.size(), 1u);
  // Horizontal mode, vertical mode, horizontal kind, vertical kind,
  // reference, sort flag (16-bit each), the stroke flag (32-bit).
  const std::array<uint8_t, 16> expected = {2, 0, 1, 0, 2, 0, 3, 0, 4, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(gRequests[0], expected);
  EXPECT_DOUBLE_EQ(Left(b), 40);
  // Without the hook the host leaves the request to the sender.
  uint8_t record[lm::kAlignRequestSize] = {};
  EXPECT_EQ(lm::Host().SendHostMessage(lm::TM_ALIGN_REQUEST, record), 0);
}

TEST_F(AlignActionTest, PerformingAStoredStepRunsItsFourteenBytes) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(40, 50, 10, 10);
  Select({a, b});
  uint8_t step[kAlignStepSize] = {};
  WriteAlignStep(AlignSettings{kKindTop, kKindNone, kReferenceEachOther, 1, kModeAlign, kModeNone, 1}, step);
  lm::ActionPerformRecord record{kAlignActionId, step, sizeof step, 1};
  EXPECT_EQ(host_.Send(Id(), lm::TM_ACTION_PERFORM, &record), 1);
  EXPECT_DOUBLE_EQ(Top(b), 10);
  // A record of another size is not a step.
  const lm::ObjectRef c = Rect(70, 80, 5, 5);
  Select({a, c});
  lm::ActionPerformRecord shortRecord{kAlignActionId, step, sizeof step - 1, 1};
  EXPECT_EQ(host_.Send(Id(), lm::TM_ACTION_PERFORM, &shortRecord), 1);
  EXPECT_DOUBLE_EQ(Top(c), 80);
}

}  // namespace
