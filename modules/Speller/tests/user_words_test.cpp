// The user's words through the Speller's dialogs: Add and Ignore in the
// spell check, the "User Added Words" dialog, and the change stamp.
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

constexpr int32_t kShowAddedWords = 8;

class UserWords : public SpellerHost {
 protected:
  void SetUp() override {
    SpellerHost::SetUp();
    BuildDictionaries(hostFolder());
    Start();
  }
  lm::host::UserScript& Script() { return host_->host().ui().script(); }
  uint32_t ChangeTime() {
    const PrefBlock block = host_->host().procs().FindPrefBlock(kSpel, 3, -9876);
    if (block <= 0) return 0;
    uint32_t time = 0;
    std::memcpy(&time, host_->host().procs().GetPrefBlockData(block), sizeof time);
    return time;
  }
  // The words dialog 502 lists, one row at a time.
  std::vector<std::string> AddedWords() {
    std::vector<std::string> words;
    Script().PressItem(1);
    Command(kShowAddedWords);
    const auto& shown = host_->host().ui().shownDialogs().back();
    EXPECT_EQ(shown.id, 502);
    const auto* list = shown.OpenedItem(555);
    const auto* field = shown.OpenedItem(554);
    if (list != nullptr && field != nullptr && list->value == 1.0) words.push_back(field->text);
    return words;
  }
};

TEST_F(UserWords, AddKeepsTheWordAcrossRunsAndIgnoreOnlyForTheSession) {
  Open(Document({{PlainTextObject("blorp snark cat")}}));
  Script().PressItem(254).PressItem(253);  // Add blorp, Ignore snark
  Command(4);
  EXPECT_NE(ChangeTime(), 0u) << "the change was stamped";
  EXPECT_EQ(AddedWords(), std::vector<std::string>{"blorp"});
  Command(4);
  EXPECT_EQ(host_->host().ui().shownDialogs().size(), 2u) << "both words are correct now: no dialog 501";

  Stop();
  Start();
  Open(Document({{PlainTextObject("blorp snark cat")}}));
  Script().PressItem(252);
  Command(4);
  const auto& dialogs = host_->host().ui().shownDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].OpenedItem(258)->text, "snark") << "blorp was saved, snark was not";
}

TEST_F(UserWords, TheAddedWordsDialogAddsEveryWordOfAnEntryAndRefusesForeignDeletes) {
  Open(Document({{PlainTextObject("cat")}}));
  Script()
      .TypeText(554, "lumaro zorb")
      .PressItem(552)
      .TypeText(554, "cat")
      .PressItem(553)
      .TypeText(554, "blorp two")  // the last one is a dictionary word
      .PressItem(552)
      .PressItem(1);
  Command(kShowAddedWords);
  EXPECT_EQ(Alerts(),
            (std::vector<std::string>{"This word was not added by you.", "This word is already in the dictionary."}));
  const auto& shown = host_->host().ui().shownDialogs().back();
  EXPECT_FALSE(shown.OpenedItem(553)->enabled) << "an empty list disables Delete";

  // Deleting the last row selects the new last row.
  Script().ClickRow(555, 3).PressItem(553).PressItem(1);
  Command(kShowAddedWords);
  const auto& again = host_->host().ui().shownDialogs().back();
  EXPECT_EQ(again.OpenedItem(554)->text, "blorp") << "blorp was added with the dictionary word";
  EXPECT_TRUE(again.OpenedItem(553)->enabled);
  for (const auto& item : again.closed) {
    if (item.id == 554) {
      EXPECT_EQ(item.text, "lumaro") << "the row left after the delete";
    }
    if (item.id == 555) {
      EXPECT_EQ(item.value, 2.0);
    }
  }
}

TEST_F(UserWords, AWordWithATwoByteCharacterIsNotAdded) {
  host_->host().globals().doubleByteText = 1;
  Open(Document({{PlainTextObject("cat")}}));
  Script().TypeText(554, "ab\x82\xA0").PressItem(552).PressItem(1);
  Command(kShowAddedWords);
  ASSERT_EQ(host_->host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_->host().alerts().shown()[0].form, lm::host::AlertForm::kError);
  EXPECT_EQ(ChangeTime(), 0u) << "nothing changed";
}

}  // namespace
}  // namespace lm::speller::testing
