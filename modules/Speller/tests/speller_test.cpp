// The Speller on the stand-in host: start-up with and without dictionaries,
// the menu's enable rules and the spell-check session with scripted answers.
#include "speller_fixture.h"

namespace lm::speller::testing {
namespace {

const std::string kComplete = "The spell check is complete.";

// The characters of the object at `path` under the first layer of `page`.
std::string CharsAt(lm::testing::ModuleHost& host, size_t page, const std::string& path) {
  DocumentRef document = 0;
  host.host().services().document->GetCurrentDocument(&document);
  const json saved = json::parse(lm::host::SaveDocumentText(host.host(), document));
  const json& objects = saved["pages"][page]["layers"][0]["objects"];
  return objects.at(json::json_pointer(path + "/content/chars")).get<std::string>();
}

TEST_F(SpellerHost, FirstStartCopiesTheTemplateForTheUserAndSavesBothPaths) {
  BuildDictionaries(hostFolder());
  Start();
  const auto user = userFile();
  EXPECT_TRUE(std::filesystem::exists(user));
  const std::vector<uint8_t> settings = Settings();
  ASSERT_EQ(settings.size(), 1760u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&settings[8])), hostFolder().string() + "\\lumaro.dic");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&settings[744])), userFile().string());
  EXPECT_TRUE(Alerts().empty());
  EXPECT_TRUE(host_->host().files().shownDialogs().empty()) << "nobody was asked";
  Open(Document({{PlainTextObject("hello")}}));
  EXPECT_TRUE(Enabled(4));
  EXPECT_FALSE(Enabled(6));

  // A user dictionary already there is taken as it is.
  Stop();
  std::filesystem::remove(hostFolder() / "words.dic");
  ASSERT_TRUE(lm::testing::WriteFile(user, lm::testing::ReadBytes(user)));
  Start();
  EXPECT_TRUE(Alerts().empty());
  Open(Document({{PlainTextObject("hello")}}));
  EXPECT_TRUE(Enabled(4));
}

TEST_F(SpellerHost, AWordListKeptBesideTheProgramMovesIntoTheDataFolderOnce) {
  BuildDictionaries(hostFolder());
  const auto old = appFolder() / (AccountName() + ".DIC");
  std::filesystem::copy_file(hostFolder() / "words.dic", old);
  std::vector<uint8_t> bytes = lm::testing::ReadBytes(old);
  Start();
  ASSERT_TRUE(std::filesystem::exists(userFile()));
  EXPECT_EQ(lm::testing::ReadBytes(userFile()), bytes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Settings()[744])), userFile().string());
  EXPECT_TRUE(std::filesystem::exists(old)) << "the old list is left where it was";
  Stop();

  // From then on the data folder's list is the one: a change to the old one
  // beside the program is not read again.
  std::filesystem::remove(old);
  std::filesystem::remove(hostFolder() / "words.dic");
  Start();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Settings()[744])), userFile().string());
  Open(Document({{PlainTextObject("hello")}}));
  EXPECT_TRUE(Enabled(4));
}

TEST_F(SpellerHost, ALinkPlantedAsTheDataFolderIsNotWrittenThrough) {
  BuildDictionaries(hostFolder());
  const auto elsewhere = folder_ / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directories(folder_ / "data");
  std::filesystem::create_directory_symlink(elsewhere, folder_ / "data" / "lumaro");
  Start();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  EXPECT_TRUE(Settings().empty()) << "no word list, no record";
}

TEST_F(SpellerHost, WithoutDictionariesTheUserIsAskedAndACancelDisablesTheCommands) {
  Start();
  const auto& asked = host_->host().files().shownDialogs();
  ASSERT_EQ(asked.size(), 1u) << "the first open found no settings (-10), the second asked";
  EXPECT_EQ(asked[0].prompt, "Select a Spell Checking Dictionary");
  EXPECT_TRUE(Alerts().empty()) << "a cancel is no failure";
  EXPECT_TRUE(Settings().empty());
  Open(Document({{PlainTextObject("hello")}}));
  for (int32_t command : {4, 5, 6, 8}) EXPECT_FALSE(Enabled(command)) << command;
  EXPECT_TRUE(Enabled(100));
  Command(4);
  EXPECT_TRUE(Alerts().empty()) << "commands do nothing";
  EXPECT_TRUE(host_->host().ui().shownDialogs().empty());
}

TEST_F(SpellerHost, AltAtStartAndASettingsRecordOfAnotherSizeAskForBothDictionaries) {
  BuildDictionaries(hostFolder());
  Start();
  ASSERT_EQ(Settings().size(), 1760u);
  Stop();

  // Alt held: the saved paths are forgotten and both files are asked for.
  host_ = nullptr;
  {
    lm::testing::ModuleHost& host = [&]() -> lm::testing::ModuleHost& {
      host_ = std::make_unique<lm::testing::ModuleHost>(lm::host::HostOptions{.settingsDir = settings_.path()});
      return *host_;
    }();
    host.host().files().SetFolders({appFolder().string(), hostFolder().string(), hostFolder().string()});
    host.host().files().AnswerFileDialog((hostFolder() / "lumaro.dic").string());
    host.host().files().AnswerFileDialog((userFile()).string());
    host.host().ui().SetModifiers(kModifierAlt);
    host.Start({"Speller"});
    host.host().ui().SetModifiers(0);
    const auto& asked = host.host().files().shownDialogs();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].prompt, "Select a Spell Checking Dictionary");
    EXPECT_EQ(asked[1].prompt, "Select your User Dictionary");
    tool_ = host.tools().Find(kSpel);
    Open(Document({{PlainTextObject("hello")}}));
    EXPECT_TRUE(Enabled(4));
  }
  Stop();

  // A record of another size is resized to 1760 bytes and cleared.
  {
    lm::testing::ModuleHost host(lm::host::HostOptions{.settingsDir = settings_.path()});
    HostProcs& p = host.host().procs();
    const PrefBlock block = p.FindPrefBlock(kSpel, 0, -9876);
    ASSERT_NE(block, 0);
    ASSERT_TRUE(p.SetPrefBlockSize(block, 100));
  }
  Start();
  ASSERT_EQ(host_->host().files().shownDialogs().size(), 1u);
  EXPECT_EQ(host_->host().files().shownDialogs()[0].prompt, "Select a Spell Checking Dictionary");
}

TEST_F(SpellerHost, DamagedDictionariesAreRefusedWithTheirNameAndStayClosed) {
  BuildDictionaries(hostFolder());
  const std::vector<uint8_t> good = lm::testing::ReadBytes(hostFolder() / "lumaro.dic");
  ASSERT_TRUE(
      lm::testing::WriteFile(hostFolder() / "lumaro.dic", std::vector<uint8_t>(good.begin(), good.begin() + 700)));
  Start();
  const std::vector<std::string> alerts = Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_NE(alerts[0].find("lumaro.dic"), std::string::npos) << alerts[0];
  Open(Document({{PlainTextObject("hello")}}));
  EXPECT_FALSE(Enabled(4));
}

class SpellSession : public SpellerHost {
 protected:
  void SetUp() override {
    SpellerHost::SetUp();
    BuildDictionaries(hostFolder());
    Start();
  }
  lm::host::UserScript& Script() { return host_->host().ui().script(); }
};

TEST_F(SpellSession, ADocumentWithoutTextIsCompleteAtOnce) {
  Open(Document({json::array()}));
  Command(4);
  EXPECT_EQ(Alerts(), std::vector<std::string>{kComplete});
  EXPECT_TRUE(host_->host().ui().shownDialogs().empty());
}

TEST_F(SpellSession, ReplaceAndSkipThenTheEndAlert) {
  Open(Document({{PlainTextObject("teh cat sat on teh mat")}}));
  const size_t steps = host_->host().undo().UndoStepCount();
  Script().TypeText(258, "the").PressItem(251).PressItem(252);
  Command(4);
  EXPECT_EQ(CharsAt(*host_, 0, "/0"), "the cat sat on teh mat");
  EXPECT_EQ(Alerts(), std::vector<std::string>{kComplete});
  EXPECT_EQ(host_->host().undo().UndoStepCount(), steps + 1) << "one undo step per replacement";
  EXPECT_TRUE(Enabled(6)) << "the last word was skipped: the check can go on";
  EXPECT_EQ(host_->host().undo().UndoText(), "Undo Replace Misspelled Word");
  ASSERT_EQ(host_->host().undo().UndoStep(), 0);
  EXPECT_EQ(CharsAt(*host_, 0, "/0"), "teh cat sat on teh mat");
}

TEST_F(SpellSession, PassesOverSkippedGroupsAndLockedObjectsAndSwitchesPages) {
  Open(Document(
      {{Group({PlainTextObject("zzq cat")}, {128}), PlainTextObject("xxa cat", {"locked"}), PlainTextObject("the cat")},
       {PlainTextObject("dog yyb")}}));
  // xxa: Replace meets the locked object and goes on; yyb on page 2 is replaced.
  Script().TypeText(258, "the").PressItem(251).TypeText(258, "two").PressItem(251);
  Command(4);
  EXPECT_EQ(CharsAt(*host_, 0, "/0/members/0"), "zzq cat");
  EXPECT_EQ(CharsAt(*host_, 0, "/1"), "xxa cat");
  EXPECT_EQ(CharsAt(*host_, 1, "/0"), "dog two");
  const auto& dialogs = host_->host().ui().shownDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  const std::vector<std::string> alerts = Alerts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts.back(), kComplete);
  EXPECT_EQ(host_->host().alerts().shown()[0].form, lm::host::AlertForm::kError) << "the object is locked";
  EXPECT_FALSE(Enabled(6)) << "the last word was replaced: nothing is left to continue";
  PageRef current = host_->host().services().page->GetCurrentPage();
  EXPECT_EQ(current, host_->host().services().page->GetPageByIndex(2)) << "the session moved to the second page";
}

TEST_F(SpellSession, ASelectionCheckStartsAgainAtTheSelectionWithItsEndMoved) {
  Open(Document({{PlainTextObject("a cat teh dog zzq mat yyb")}}));
  PageService& pages = *host_->host().services().page;
  const ObjectRef text = pages.GetObjectByIndex(pages.GetLayerByIndex(pages.GetPageByIndex(1), 1), 1);
  HostProcs& p = host_->host().procs();
  ASSERT_EQ(p.SetEditObject(text), 0);
  p.SetTextSelection(6, 17, &host_->host().globals().hostContext->activeText);  // "teh dog zzq"
  EXPECT_TRUE(Enabled(5));
  // "three" is two longer than "teh": zzq, now at 16..19, is still inside.
  Script().TypeText(258, "three").PressItem(251).TypeText(258, "mat").PressItem(251);
  Command(5);
  p.UpdateTextObject();
  p.EndTextEdit();
  EXPECT_EQ(CharsAt(*host_, 0, "/0"), "a cat three dog mat mat yyb") << "yyb lies outside the selection";

  EXPECT_EQ(Alerts(), std::vector<std::string>{kComplete});
}

TEST_F(SpellSession, ReplacementsGoIntoTheAutoCorrectListWhichStreamsWithThePreferences) {
  host_->Send(tool_, TM_RESTORE_PALETTES);
  void* suiteTable = nullptr;
  ASSERT_EQ(host_->host().broker().Acquire(kSortedArraySuiteName, 1, &suiteTable), 0);
  const auto& suite = *static_cast<SortedArraySuite*>(suiteTable);
  auto list = [&] { return *static_cast<SortedArray*>(host_->host().procs().GetToolDataBlock(tool_)); };
  ASSERT_NE(list(), nullptr);

  Open(Document({{PlainTextObject("teh dgo")}}));
  // A word replaced by itself adds nothing.
  Script().TypeText(258, "the").PressItem(251).TypeText(258, "dgo").PressItem(251);
  Command(4);
  EXPECT_EQ(CharsAt(*host_, 0, "/0"), "the dgo");
  ASSERT_EQ(suite.Count(list()), 1);
  int32_t id = 0;
  ASSERT_NE(suite.Find(list(), "teh", &id), 0);
  EXPECT_STREQ(static_cast<const char*>(suite.ValueOf(list(), id)), "the");

  HostProcs& p = host_->host().procs();
  SettingsStreamRecord size{};
  size.id = 1;
  size.size = 77;
  host_->Send(tool_, TM_PREFS_SIZE, &size);
  EXPECT_EQ(size.size, 77u) << "only stream kind 2 is the speller's";
  size.id = 2;
  host_->Send(tool_, TM_PREFS_SIZE, &size);
  MemBlock block = nullptr;
  SettingsStreamRecord write{};
  write.id = 2;
  ASSERT_EQ(p.OpenMemoryOutputPipe(&write.output, &block), 0);
  host_->Send(tool_, TM_PREFS_WRITE, &write);
  EXPECT_EQ(write.ok, 1u);
  ASSERT_EQ(p.FinishOutputPipe(write.output, 0), 0);
  p.CloseMemoryOutputPipe(write.output);
  EXPECT_EQ(p.GetBlockSize(block), size.size);
  SettingsStreamRecord read{};
  read.id = 2;
  ASSERT_EQ(p.NewInputPipe(&read.input, block, size.size), 0);
  host_->Send(tool_, TM_PREFS_READ, &read);
  p.DisposeInputPipe(read.input);
  EXPECT_EQ(read.ok, 1u);
  EXPECT_EQ(suite.Count(list()), 1);
  p.FreeMemBlock(block);
  host_->host().broker().Release(kSortedArraySuiteName, 1);
}

}  // namespace
}  // namespace lm::speller::testing
