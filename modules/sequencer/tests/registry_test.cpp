// The loaded-set registry, the set files saved and loaded through the file
// dialogs, and the offer to save changed sets when the host closes.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../registry.h"
#include "../structure.h"
#include "host/messages.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sequencer_fixture.h"

namespace lm::sequencer {
namespace {

namespace fs = std::filesystem;

using SequencerRegistryTest = SequencerTest;

struct Entry {
  std::string path;
  uint32_t id;
  int32_t changed;
};

std::vector<Entry> Entries(HostProcs& procs) {
  const PrefBlock block = procs.FindPrefBlock(kOwner, kRegistryBlockId, kAnyPrefBlockSize);
  if (block == 0) return {};
  const auto* data = static_cast<const uint8_t*>(procs.GetPrefBlockData(block));
  int32_t count = 0;
  std::memcpy(&count, data, 4);
  std::vector<Entry> entries;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* at = data + 4 + i * kRegistryEntryBytes;
    Entry entry{reinterpret_cast<const char*>(at), 0, 0};
    std::memcpy(&entry.id, at + kRegistryPathBytes, 4);
    std::memcpy(&entry.changed, at + kRegistryPathBytes + 4, 4);
    entries.push_back(entry);
  }
  return entries;
}

std::string Folder() { return ::testing::TempDir(); }

TEST_F(SequencerRegistryTest, FirstRunRegistersTheStandardSetUnderTheProgramFolder) {
  const std::vector<Entry> entries = Entries(procs());
  ASSERT_EQ(entries.size(), 1u);
  const std::string program = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(entries[0].path, program + "Sequences\\Standard.LMA");
  // Its file does not exist: nothing was loaded, and nothing said.
  EXPECT_EQ(suite().CountSets(), 0);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(SequencerRegistryTest, SetsMadeInOneTickAreSavedToTheirOwnFiles) {
  host_.host().messages().SetClock([] { return uint64_t(7000); });
  Set first = nullptr, second = nullptr;
  ASSERT_EQ(CreateSetAt(1, &first), 0);
  ASSERT_EQ(CreateSetAt(2, &second), 0);
  suite().SetSetName(first, "First");
  suite().SetSetName(second, "Second");
  const std::string a = Folder() + "/one-tick-a.LMA", b = Folder() + "/one-tick-b.LMA";
  host_.host().files().AnswerFileDialog(a);
  ASSERT_EQ(SaveSequenceSet(nullptr, first), 0);
  host_.host().files().AnswerFileDialog(b);
  ASSERT_EQ(SaveSequenceSet(nullptr, second), 0);
  const std::vector<Entry> entries = Entries(procs());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].path, a);
  EXPECT_EQ(entries[2].path, b);
  EXPECT_NE(entries[1].id, entries[2].id);
  EXPECT_EQ(entries[1].id, suite().GetSetId(first));
  EXPECT_EQ(entries[2].id, suite().GetSetId(second));
  SetRegistryEntry(second, 1, nullptr);
  EXPECT_EQ(GetChangedState(first), 0);
  EXPECT_EQ(GetChangedState(second), 1);
  // Saved over the existing file: the entry stays one.
  host_.host().files().AnswerFileDialog(b);
  ASSERT_EQ(SaveSequenceSet(nullptr, second), 0);
  EXPECT_EQ(Entries(procs()).size(), 3u);
  EXPECT_EQ(GetChangedState(second), 0);
}

TEST_F(SequencerRegistryTest, SaveCommandActsOnlyOnOneSelectedSet) {
  Set first = MakeSet("First", 1), second = MakeSet("Second");
  const size_t dialogs = host_.host().files().shownDialogs().size();
  EXPECT_EQ(SaveSelectedSet(nullptr, {ItemRef{first}, ItemRef{second}}), 0);
  EXPECT_EQ(SaveSelectedSet(nullptr, {ItemRef{first, suite().GetSequenceAt(first, 1)}}), 0);
  EXPECT_EQ(host_.host().files().shownDialogs().size(), dialogs);
  // One set: the dialog, cancelled, reported under the command's name.
  EXPECT_EQ(SaveSelectedSet(nullptr, {ItemRef{first}}), kUserCancelled);
  EXPECT_EQ(host_.host().files().shownDialogs().size(), dialogs + 1);
}

TEST_F(SequencerRegistryTest, ClosingOffersEveryUnsavedSetAndACancelledSaveCancelsTheQuit) {
  MakeSet("Alpha");
  MakeSet("Beta");
  host_.host().alerts().Answer({1, 1});
  ApplicationClosingRecord record{0};
  host_.host().messages().Broadcast(TM_APPLICATION_CLOSING, &record);
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[0].message, "Save changes to Sequence Set: Alpha");
  EXPECT_EQ(alerts()[1].message, "Save changes to Sequence Set: Beta");
  EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Yes", "No", ""}));
  EXPECT_EQ(alerts()[0].kind, 473);
  EXPECT_EQ(record.cancel, 1);

  // Saved from the prompt: the set gets an entry, unchanged; then no prompt.
  const std::string path = Folder() + "/closing-alpha.LMA";
  host_.host().alerts().Answer({1, 2});
  host_.host().files().AnswerFileDialog(path);
  ApplicationClosingRecord again{0};
  host_.host().messages().Broadcast(TM_APPLICATION_CLOSING, &again);
  EXPECT_EQ(again.cancel, 0);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(GetChangedState(suite().GetSetAt(1)), 0);
  host_.host().alerts().Answer({2});
  const size_t shown = alerts().size();
  host_.host().messages().Broadcast(TM_APPLICATION_CLOSING, &again);
  EXPECT_EQ(alerts().size(), shown + 1);  // only Beta is asked about
}

TEST_F(SequencerRegistryTest, AFileThatIsNotASetIsRefusedOnceAndAddsNothing) {
  const std::string path = Folder() + "/not-a-set.LMA";
  std::ofstream(path) << "{\"format\": \"something else\"}";
  const size_t entries = Entries(procs()).size();
  host_.host().files().AnswerFileDialog(path);
  EXPECT_EQ(LoadSequenceSet(nullptr), -1);
  EXPECT_EQ(suite().CountSets(), 0);
  EXPECT_EQ(Entries(procs()).size(), entries);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].message.find("Load Sequences Set"), std::string::npos);
}

TEST_F(SequencerRegistryTest, APathLongerThanAnEntryIsRefusedNotCut) {
  fs::path folder = Folder();
  for (int i = 0; i < 5; ++i) folder /= std::string(200, char('a' + i));
  fs::create_directories(folder);
  Set set = MakeSet("Long");
  host_.host().files().AnswerFileDialog((folder / "set.LMA").string());
  EXPECT_EQ(SaveSequenceSet(nullptr, set), -1);
  EXPECT_EQ(GetChangedState(set), 2);
  ASSERT_FALSE(alerts().empty());
  EXPECT_NE(alerts().back().message.find("too long"), std::string::npos);
  fs::remove_all(fs::path(Folder()) / std::string(200, 'a'));
}

// Two hosts one after the other on one settings folder.
class SequencerReloadTest : public ::testing::Test {
 protected:
  fs::path settings_ = fs::path(::testing::TempDir()) / "sequencer-reload";
  void SetUp() override {
    fs::remove_all(settings_);
    fs::create_directories(settings_);
  }
  void TearDown() override { fs::remove_all(settings_); }
};

class ReloadHost : public SequencerTest {
 public:
  explicit ReloadHost(const fs::path& settings) : SequencerTest(Options(settings)) { SetUp(); }
  ~ReloadHost() override { TearDown(); }
  void TestBody() override {}
  using SequencerTest::host_;
  using SequencerTest::MakeSet;
  using SequencerTest::procs;
  using SequencerTest::suite;
  static host::HostOptions Options(const fs::path& settings) {
    host::HostOptions options;
    options.settingsDir = settings;
    return options;
  }
};

TEST_F(SequencerReloadTest, TwoEntriesOfOnePathReloadAsTwoSetsWithTheirOwnIds) {
  const std::string path = (settings_ / "shared.LMA").string();
  {
    ReloadHost first(settings_);
    Set set = first.MakeSet("Shared", 1, 2);
    first.host_.host().files().AnswerFileDialog(path);
    ASSERT_EQ(SaveSequenceSet(nullptr, set), 0);
    ASSERT_EQ(AddRegistryEntry(set, path.c_str()), 0);
  }
  ReloadHost second(settings_);
  ASSERT_EQ(second.suite().CountSets(), 2);
  Set a = second.suite().GetSetAt(1), b = second.suite().GetSetAt(2);
  EXPECT_NE(second.suite().GetSetId(a), second.suite().GetSetId(b));
  EXPECT_EQ(second.suite().CountSteps(second.suite().GetSequenceAt(b, 1)), 2);
  EXPECT_EQ(GetChangedState(a), 0);
}

TEST_F(SequencerReloadTest, ARegistryWhoseCountDoesNotFitItsBlockIsDropped) {
  {
    ReloadHost first(settings_);
    const PrefBlock block = first.procs().FindPrefBlock(kOwner, kRegistryBlockId, kAnyPrefBlockSize);
    ASSERT_NE(block, 0);
    const int32_t count = 5;  // in a block with room for one
    std::memcpy(first.procs().GetPrefBlockData(block), &count, 4);
  }
  ReloadHost second(settings_);
  const std::vector<Entry> entries = Entries(second.procs());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].path.find("Sequences\\Standard.LMA"), std::string::npos);
}

}  // namespace
}  // namespace lm::sequencer
