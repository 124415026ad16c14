// The palette's macro set lists, deleting and clearing with undo, the name
// search, and old macro-set files.
#include <cstring>
#include <string>

#include "host/files.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/test_files.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "old_macro_sets.h"
#include "sdk/draw_port.h"
#include "ui_macro_bar.h"

namespace lm::macros::testing {
namespace {

class SetsTest : public MacrosTest {
 protected:
  SetsTest() { LoadSample(); }
  std::vector<uint16_t> ListedSeconds() {
    std::vector<uint16_t> seconds;
    const SetList& list = globals().sets[0];
    for (int32_t i = 0; i < list.count; ++i) seconds.push_back(SetEntryAt(list, i).second);
    return seconds;
  }
};

TEST_F(SetsTest, TheListHoldsOnlyListedMacrosInTheHostsOrder) {
  AddMacro("Tree", 1);
  const MacroEntry hidden = AddMacro("Hidden", 2);
  AddMacro("Cloud", 3);
  procs().GetMacroRecord(hidden)->listed = 0;
  globals().pickedMacro = hidden;
  RebuildDocumentSet();
  EXPECT_EQ(ListedSeconds(), (std::vector<uint16_t>{1, 3}));
  EXPECT_TRUE(IsNoEntry(globals().pickedMacro));
  // Appending what the list holds changes nothing.
  globals().currentSet = kDocumentSet;
  EXPECT_EQ(AppendToCurrentSet(nullptr, SetEntryAt(globals().sets[0], 0)), 1);
  EXPECT_EQ(globals().sets[0].count, 2);
}

TEST_F(SetsTest, DeletingAMacroWithoutInstancesIsUndoneAndRedone) {
  AddMacro("Tree", 1);
  const MacroEntry cloud = AddMacro("Cloud", 2);
  RebuildDocumentSet();
  ASSERT_NE(DeleteDocumentMacro(cloud), 0);
  EXPECT_EQ(procs().GetMacroRecord(cloud)->listed, 0u);
  RebuildDocumentSet();
  EXPECT_EQ(ListedSeconds(), (std::vector<uint16_t>{1}));
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Delete Macro");

  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_NE(procs().GetMacroRecord(cloud)->listed, 0u);
  EXPECT_EQ(ListedSeconds(), (std::vector<uint16_t>{1, 2}));
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(procs().GetMacroRecord(cloud)->listed, 0u);
  EXPECT_EQ(ListedSeconds(), (std::vector<uint16_t>{1}));
  // The host still holds it while the step may be undone.
  EXPECT_EQ(procs().CountMacros(), 2);
}

TEST_F(SetsTest, ClearingTheSetIsOneStepAndAnEmptySetPostsNothing) {
  globals().pickedMacro = MacroEntry{2026, 1, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(ClearDocumentSet(), 0);
  EXPECT_TRUE(IsNoEntry(globals().pickedMacro));
  EXPECT_FALSE(host_.host().undo().CanUndo());

  AddMacro("Tree", 1);
  AddMacro("Cloud", 2);
  RebuildDocumentSet();
  EXPECT_EQ(ClearDocumentSet(), 0);
  EXPECT_EQ(globals().sets[0].count, 0);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(ListedSeconds(), (std::vector<uint16_t>{1, 2}));
  EXPECT_FALSE(host_.host().undo().CanUndo());
}

TEST_F(SetsTest, TheNameSearchWrapsAroundAndIgnoresCase) {
  const char* names[] = {"Oak", "Birch", "Cloud", "Fir", "Elm", "Ash", "Yew"};
  for (uint16_t i = 0; i < 7; ++i) AddMacro(names[i], i);
  RebuildDocumentSet();
  globals().currentSet = kDocumentSet;
  struct Case {
    const char* text;
    int16_t start;
    int16_t found;
  };
  for (const Case& c : {Case{"cLo", 5, 3}, Case{"", 0, 0}, Case{"oak", 0, 1}, Case{"yew", 6, 7}, Case{"Pine", 2, 0},
                        Case{"Cloudy", 0, 0}}) {
    char text[32];
    std::strcpy(text, c.text);
    EXPECT_EQ(FindMacroByName(text, c.start), c.found) << c.text;
  }
  char text[] = "fir";
  FindMacroByName(text, 0);
  EXPECT_STREQ(text, "FIR");
}

TEST_F(SetsTest, TheApplicationSetLosesADeletedMacroAtOnce) {
  const MacroEntry first = AddMacro("Sun", 1, true);
  AddMacro("Moon", 2, true);
  LoadApplicationMacroSet();
  ASSERT_EQ(globals().sets[1].count, 2);
  globals().currentSet = kApplicationSet;
  EXPECT_EQ(DeleteAppMacro(first), 1);
  EXPECT_EQ(globals().sets[1].count, 1);
  EXPECT_EQ(SetEntryAt(globals().sets[1], 0).second, 2);
  EXPECT_EQ(procs().CountAppMacros(), 1);
  EXPECT_EQ(DeleteAppMacro(first), 0);
  ClearAppSet();
  EXPECT_EQ(procs().CountAppMacros(), 0);
}

// Old sets, made by tests/data/make_old_macro_sets.py.
std::vector<uint8_t> OldSet(const char* name) { return lm::testing::ReadBytes(kData / "old_sets" / name); }

TEST_F(SetsTest, OldSetsOfBothVersionsAndByteOrdersAreRead) {
  struct Case {
    const char* file;
    uint8_t bigEndian;
    int16_t version;
    uint32_t extra;
  };
  for (const Case& c : {Case{"v104-le.mcr", 0, 104, 0}, Case{"v104-be.mcr", 1, 104, 0}, Case{"v105-le.mcr", 0, 105, 10},
                        Case{"v105-be.mcr", 1, 105, 10}}) {
    const std::vector<uint8_t> bytes = OldSet(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    OldMacroSet set;
    ASSERT_EQ(ReadOldMacroSetFile(bytes.data(), bytes.size(), set), 0) << c.file;
    EXPECT_EQ(set.bigEndian, c.bigEndian) << c.file;
    EXPECT_EQ(set.version, c.version) << c.file;
    ASSERT_EQ(procs().GetBlockSize(set.partA), 24u);
    ASSERT_EQ(procs().GetBlockSize(set.partB), 12u);
    ASSERT_EQ(procs().GetBlockSize(set.header), kOldMacroSetHeaderSize + c.extra) << c.file;
    const auto* a = static_cast<const uint8_t*>(set.partA);
    const auto* b = static_cast<const uint8_t*>(set.partB);
    const auto* header = static_cast<const uint8_t*>(set.header);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[23], 24);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[11], 0xF4);
    EXPECT_EQ(header[639], 'H');
    if (c.extra > 0) {
      EXPECT_EQ(header[640 + c.extra - 1], 'X');
    }
    FreeOldMacroSet(set);
  }
}

TEST_F(SetsTest, DamagedOldSetsAreRefusedAndLeaveNoBlock) {
  for (const char* file : {"truncated.mcr", "sizes-exceed.mcr", "extra-exceeds.mcr", "unknown-version.mcr"}) {
    const std::vector<uint8_t> bytes = OldSet(file);
    ASSERT_FALSE(bytes.empty()) << file;
    OldMacroSet set;
    EXPECT_EQ(ReadOldMacroSetFile(bytes.data(), bytes.size(), set), -108) << file;
    EXPECT_EQ(set.partA, nullptr);
    EXPECT_EQ(set.header, nullptr);
  }
  EXPECT_EQ(LoadOldMacroSetFile((kData / "old_sets" / "truncated.mcr").string().c_str()), -108);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"The macro set file is damaged or of an unknown version."});
}

TEST_F(SetsTest, WithoutTheConverterAnOldSetIsRefusedWithItsMessage) {
  EXPECT_EQ(LoadOldMacroSetFile((kData / "old_sets" / "v105-be.mcr").string().c_str()), kResultRefused);
  EXPECT_EQ(AlertMessages(),
            std::vector<std::string>{"Old macro sets can only be loaded while the old-document module is loaded."});
  EXPECT_EQ(procs().CountMacros(), 0);
}

class ConverterSetsTest : public MacrosTest {
 protected:
  ConverterSetsTest() : MacrosTest({"Macros", "legacydoc"}) { LoadSample(); }
};

// Each object of the set's top level becomes one macro with its name, and
// its picture makes the object again: kinds, bounds and pens.
TEST_F(ConverterSetsTest, OldSetsOfBothVersionsLoadAsMacrosThroughTheConverter) {
  ASSERT_NE(procs().FindToolByCode(FourCC("lm35")), -1);
  for (const char* file : {"shapes-v104-le.mcr", "shapes-v105-le.mcr"}) {
    const int32_t before = procs().CountMacros();
    ASSERT_EQ(LoadOldMacroSetFile((kData / "old_sets" / file).string().c_str()), 0) << file;
    ASSERT_EQ(procs().CountMacros(), before + 2) << file;
    std::string found;
    for (int32_t i = before + 1; i <= before + 2; ++i) {
      MacroEntry entry{};
      ASSERT_EQ(procs().GetMacroEntry(i, &entry), 0);
      char name[kMacroNameSize] = {};
      procs().GetMacroName(entry, name);
      const ObjectRef object = procs().UnflattenObject(procs().GetMacroPicture(entry), nullptr);
      ASSERT_NE(object, kNoObject) << file;
      FixedRect bounds{};
      procs().GetObjectFrame(object, &bounds);
      found += std::string(name) + " " + std::to_string(procs().GetObjectKind(object)) + " " +
               std::to_string(bounds.top >> 16) + " " + std::to_string(bounds.left >> 16) + " " +
               std::to_string(bounds.bottom >> 16) + " " + std::to_string(bounds.right >> 16);
      DashRecord dash{};
      if (procs().GetObjectDash(object, &dash) == 0 && dash.count > 0)
        found += " dash " + std::to_string(dash.count) + " " + std::to_string(dash.lengths[0] >> 16);
      if (procs().GetObjectKind(object) == kObjectGroup) {
        for (int32_t m = 0; m < procs().CountMemberObjects(object); ++m)
          found += " " + std::to_string(procs().GetObjectKind(procs().GetMemberObject(object, m)));
      }
      found += "\n";
      procs().DisposeObject(object);
    }
    EXPECT_EQ(found, "Box 4 20 10 70 110 dash 2 4\nPair 99 0 0 30 90 6 4\n") << file;
  }
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{});
}

TEST_F(ConverterSetsTest, AStreamThatIsNotWholeRecordsLoadsNothing) {
  const int32_t before = procs().CountMacros();
  EXPECT_EQ(LoadOldMacroSetFile((kData / "old_sets" / "v104-le.mcr").string().c_str()), -1);
  EXPECT_EQ(LoadOldMacroSetFile((kData / "old_sets" / "v104-be.mcr").string().c_str()), -1);
  EXPECT_EQ(procs().CountMacros(), before);
}

// The bar's Load Old Macro Set... asks for the file and lists its macros
// in the Document page; a set the converter refuses is reported and a
// cancelled choice says nothing.
TEST_F(ConverterSetsTest, TheBarLoadsAnOldSetChosenInTheOpenDialog) {
  MenuCommandRecord open{nullptr, kItemMacros};
  Send(TM_MENU_COMMAND, &open);
  ASSERT_NE(globals().macroBar, nullptr);
  const auto choose = [&] {
    PaletteMenuCommandRecord chosen{nullptr, kBarLoadOldSet};
    host_.host().ui().Event(*globals().macroBar, kBarMenuItem, TM_DIALOG_POPUP_COMMAND, &chosen);
  };
  const int32_t before = globals().sets[0].count;
  host_.host().files().AnswerFileDialog((kData / "old_sets" / "shapes-v105-le.mcr").string());
  choose();
  EXPECT_EQ(globals().sets[0].count, before + 2);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{});
  choose();
  EXPECT_EQ(globals().sets[0].count, before + 2);
  EXPECT_TRUE(host_.host().alerts().shown().empty()) << "a cancelled choice says nothing";
  host_.host().files().AnswerFileDialog((kData / "old_sets" / "v105-be.mcr").string());
  choose();
  EXPECT_EQ(globals().sets[0].count, before + 2);
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_.host().alerts().shown()[0].error, -1);
}

}  // namespace
}  // namespace lm::macros::testing

namespace lm::macros::testing {
namespace {

// Both sets outlive the host run: the document's in the document file, the
// application's in the settings folder.
TEST(SetsPersistenceTest, BothSetsComeBackInTheNextRun) {
  lm::testing::TempFolder settings, files;
  const std::filesystem::path saved = files / "macros.json";
  const uint8_t picture[4] = {9, 8, 7, 6};
  auto pointEngineAt = [](lm::testing::ModuleHost& host) {
    ModuleHostProcs = &host.host().procs();
    ModuleHostGlobals = &host.host().globals();
    ModuleToolId = host.tools().Find(kMacrosOwner);
  };
  MacroRecord record{};
  std::strcpy(record.name, "Kept");
  record.entry = MacroEntry{2026, 12, 3, 16, 9, 30, 5, 250};
  record.listed = 1;
  {
    lm::testing::ModuleHost first(host::HostOptions{.settingsDir = settings.path()});
    first.Start({"Macros"});
    pointEngineAt(first);
    const DocumentRef document = host::LoadDocumentFile(first.host(), kSample);
    ASSERT_NE(first.host().procs().AddMacro(&record, picture, sizeof picture), 0);
    ASSERT_NE(first.host().procs().AddAppMacro(&record, picture, sizeof picture), 0);
    host::SaveDocumentFile(first.host(), document, saved);
  }
  lm::testing::ModuleHost second(host::HostOptions{.settingsDir = settings.path()});
  second.Start({"Macros"});
  pointEngineAt(second);
  PaletteGlobals* globals = ModuleGlobals();
  ASSERT_NE(globals, nullptr);
  ASSERT_EQ(globals->sets[1].count, 1);
  EXPECT_TRUE(SameEntry(SetEntryAt(globals->sets[1], 0), record.entry));
  host::LoadDocumentFile(second.host(), saved);
  RebuildDocumentSet();
  ASSERT_EQ(globals->sets[0].count, 1);
  const MacroEntry entry = SetEntryAt(globals->sets[0], 0);
  EXPECT_TRUE(SameEntry(entry, record.entry));
  ASSERT_EQ(second.host().procs().GetMacroPictureSize(entry), sizeof picture);
  EXPECT_EQ(std::memcmp(second.host().procs().GetMacroPicture(entry), picture, sizeof picture), 0);
  char name[kMacroNameSize] = {};
  second.host().procs().GetAppMacroName(entry, name);
  EXPECT_STREQ(name, "Kept");
  ModuleHostProcs = nullptr;
  ModuleHostGlobals = nullptr;
}

}  // namespace
}  // namespace lm::macros::testing
