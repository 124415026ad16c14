// The replacement list of the "Auto Correct" dialog: a chosen row fills the
// two fields, and Delete removes its pair.
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

constexpr int32_t kAutoCorrectCommand = 100;

class AutoCorrectRows : public StartedSpeller {
 protected:
  lm::host::UserScript& Script() { return host_->host().ui().script(); }
  const lm::host::ItemSnapshot* Closed(int16_t id) const {
    for (const auto& item : host_->host().ui().shownDialogs().back().closed)
      if (item.id == id) return &item;
    return nullptr;
  }
  int32_t Pairs() {
    void* table = nullptr;
    if (host_->host().broker().Acquire(kSortedArraySuiteName, 1, &table) != 0) return -1;
    const auto& suite = *static_cast<SortedArraySuite*>(table);
    const int32_t count = suite.Count(*static_cast<SortedArray*>(host_->host().procs().GetToolDataBlock(tool_)));
    host_->host().broker().Release(kSortedArraySuiteName, 1);
    return count;
  }
};

TEST_F(AutoCorrectRows, AChosenRowFillsTheFieldsAndDeleteRemovesItsPair) {
  AddPair("teh", "the");
  AddPair("abt", "about");
  // Rows are in key order: "abt" first.
  Script().ClickRow(108, 2).PressItem(1);
  Command(kAutoCorrectCommand);
  EXPECT_EQ(Closed(106)->text, "teh");
  EXPECT_EQ(Closed(107)->text, "the");
  EXPECT_FALSE(Closed(109)->enabled) << "Add is off for a listed word";
  EXPECT_TRUE(Closed(110)->enabled);

  Script().ClickRow(108, 2).PressItem(110).PressItem(1);
  Command(kAutoCorrectCommand);
  EXPECT_EQ(Pairs(), 1);
  EXPECT_TRUE(Closed(110)->enabled) << "a row is left";
  Script().ClickRow(108, 1).PressItem(110).PressItem(1);
  Command(kAutoCorrectCommand);
  EXPECT_EQ(Pairs(), 0);
  EXPECT_FALSE(Closed(110)->enabled) << "no rows left: Delete is off";
}

}  // namespace
}  // namespace lm::speller::testing
