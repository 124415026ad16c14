// The recorded find steps: the descriptors the palette's Find, Change all
// and Select leave in the recording, and replays of descriptors, which run
// with their own settings, leave the palette's as they were, and refuse
// items out of their order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "find_host.h"
#include "find_ids.h"
#include "host/actions.h"
#include "sdk/services/action_service.h"

namespace lm::find {
namespace {

using Value = std::variant<bool, int32_t, int16_t, uint32_t, double, std::string>;
struct DescriptorItem {
  uint32_t key;
  Value value;  // uint32_t: an enumerated value
};

class FindActions : public FindHost {
 protected:
  ActionService& A() { return *host_.host().services().action; }
  ActionDescriptor* Make(const std::vector<DescriptorItem>& items) {
    ActionWriter* writer = A().NewWriter();
    for (const DescriptorItem& item : items) {
      const Value& v = item.value;
      if (const bool* b = std::get_if<bool>(&v)) A().PutBoolean(writer, item.key, *b ? 1 : 0);
      if (const int32_t* i = std::get_if<int32_t>(&v)) A().PutInteger(writer, item.key, *i);
      if (const int16_t* s = std::get_if<int16_t>(&v)) A().PutShort(writer, item.key, *s);
      if (const uint32_t* e = std::get_if<uint32_t>(&v)) A().PutEnumerated(writer, item.key, *e);
      if (const double* d = std::get_if<double>(&v)) A().PutDouble(writer, item.key, *d);
      if (const std::string* t = std::get_if<std::string>(&v)) A().PutText(writer, item.key, t->c_str());
    }
    ActionDescriptor* out = nullptr;
    EXPECT_EQ(A().CloseWriter(0, writer, &out), 0);
    return out;
  }
  // TM_ACTION_PLAY of a step with this descriptor, without dialogs.
  int32_t Replay(uint32_t id, const std::vector<DescriptorItem>& items) {
    ActionDescriptor* descriptor = Make(items);
    ActionPlayRecord record{kReplayNoDialogs, id, &descriptor, 99};
    host_.Send(tool_, TM_ACTION_PLAY, &record);
    A().DisposeDescriptor(descriptor);
    return record.result;
  }
  // The (key, type) of each item of the last recorded step, and its texts.
  std::vector<std::pair<uint32_t, uint32_t>> RecordedKeys(std::vector<std::string>* texts = nullptr) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    auto steps = host_.host().actions().steps();
    if (steps.size() == 0) return out;
    ActionReader* reader = A().OpenReader(steps.back().descriptor.get(), nullptr);
    uint32_t key = 0, type = 0;
    while (reader != nullptr && A().GetNextKey(reader, &key, &type) != 0) {
      out.emplace_back(key, type);
      if (texts != nullptr && type == kTypeText) {
        char text[300] = {};
        A().ReadText(reader, sizeof text, text);
        texts->push_back(text);
      }
    }
    A().CloseReader(0, reader);
    return out;
  }
};

// The find items of "cat": no font, no size, no styles.
std::vector<DescriptorItem> FindItems(const std::string& text) {
  std::vector<DescriptorItem> items = {{29431, false},      {29432, false},         {29433, text},
                                       {29434, int16_t(0)}, {29435, std::string()}, {29437, std::string()}};
  for (uint32_t key = 29438; key <= 29443; ++key) items.push_back({key, false});
  return items;
}

std::vector<DescriptorItem> ChangeItems(const std::string& text) {
  std::vector<DescriptorItem> items = {
      {29447, std::string()}, {29448, text}, {29449, int16_t(0)}, {29450, std::string()}, {29452, std::string()}};
  for (uint32_t key = 29453; key <= 29458; ++key) items.push_back({key, false});
  return items;
}

std::vector<DescriptorItem> Joined(std::vector<DescriptorItem> a, const std::vector<DescriptorItem>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const DescriptorItem kVersion{25116, int32_t(8000010)};

TEST_F(FindActions, ReplayedFindRunsWithItsOwnTextAndRefusesOtherOrders) {
  Open(Document({{Plain("one cat")}}));
  std::strcpy(Spec().findText, "dog");
  std::vector<DescriptorItem> find = Joined({kVersion, {29444, uint32_t(29445)}}, FindItems("cat"));
  std::vector<DescriptorItem> swapped = find;
  std::swap(swapped[2], swapped[3]);  // match case before whole word
  std::vector<DescriptorItem> unversioned(find.begin() + 1, find.end());
  std::vector<DescriptorItem> tooLong = Joined({kVersion, {29444, uint32_t(29445)}}, FindItems(std::string(256, 'c')));
  struct Case {
    const char* what;
    std::vector<DescriptorItem> items;
    int32_t result;
  } cases[] = {
      {"items in another order", swapped, -1},
      {"no version item", unversioned, -1},
      {"a text longer than 255 bytes", tooLong, -1},
      {"the items in order", find, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Replay(26335, c.items), c.result);
    EXPECT_EQ(Shown()[1], c.result == 0 ? 4 : 0) << "found only when read whole";
    EXPECT_STREQ(Spec().findText, "dog") << "the palette's text stays";
  }
}

TEST_F(FindActions, ReplayedChangeAllKeepsThePalettesText) {
  Open(Document({{Plain("a cat")}}));
  std::strcpy(Spec().findText, "zzz");
  EXPECT_EQ(Replay(26337, Joined(Joined({kVersion}, FindItems("a")), ChangeItems("b"))), 0);
  EXPECT_EQ(Chars(ObjectAt(1, 1)), "b cbt");
  EXPECT_STREQ(Spec().findText, "zzz");
  EXPECT_STREQ(Spec().changeText, "");
}

TEST_F(FindActions, PaletteStepsAreRecordedWithTheirItems) {
  Open(Document({{Plain("a cat")}}));
  host_.host().actions().StartRecording();
  MenuCommand();
  User().TypeText(kItemFindText, "cat").PressItem(kItemFind);
  Play();
  std::vector<std::string> texts;
  const auto keys = RecordedKeys(&texts);
  ASSERT_EQ(keys.size(), 14u);
  EXPECT_EQ(keys[0], std::make_pair(25116u, kTypeInteger));
  EXPECT_EQ(keys[1], std::make_pair(29444u, kTypeEnumerated));
  EXPECT_EQ(keys[7], std::make_pair(29437u, kTypeText)) << "a find without size";
  EXPECT_EQ(texts, (std::vector<std::string>{"cat", "", ""}));
  // Played again, it reads size 0 and finds the next match of the pass.
  auto steps = host_.host().actions().steps();
  EXPECT_EQ(host_.host().actions().PlayStep(steps.back()), 0);

  // Select with one set: its entry's items and no count item at the end.
  User().SetValue(kItemTabs, 2).PressItem(1030).PressItem(kItemSelect);
  Play();
  const auto objectKeys = RecordedKeys();
  ASSERT_FALSE(objectKeys.empty());
  EXPECT_EQ(objectKeys[3].first, 29403u);
  EXPECT_EQ(objectKeys[4], std::make_pair(29404u, kTypeEnumerated));
  EXPECT_EQ(objectKeys.back().first, 29427u) << "one entry: no 29429";
}

TEST_F(FindActions, FindObjectsOutOfOrderIsRefusedAndTheListStays) {
  Open(Document({{Plain("a cat")}}));
  MenuCommand();
  const std::vector<DescriptorItem> swapped = {kVersion, {29402, true}, {29401, false}, {29403, int32_t(1)}};
  EXPECT_EQ(Replay(26334, swapped), -1);
  const DocBlock list = P().FindDocBlock(kFndt, 4);
  ASSERT_NE(list, 0);
  EXPECT_EQ(static_cast<FindObjectListHeader*>(P().GetDocBlockData(list))->count, 1);
}

}  // namespace
}  // namespace lm::find
