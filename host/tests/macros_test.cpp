// The macro store as the Macros palette uses it: the document's set saved
// with the document, the application's kept across runs of the host, macro-
// set files, and damaged stored sets refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/macro_set.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/sdk.h"

namespace {

using lm::MacroEntry;
using lm::MacroRecord;

constexpr lm::Fixed MacrosF(int v) { return v << 16; }

MacroRecord Record(const char* name, uint16_t second) {
  MacroRecord record{};
  std::strncpy(record.name, name, sizeof record.name - 1);
  record.anchorAtPoint = 1;
  record.unlinkOnCreate = second % 2;
  record.sourceBounds = {MacrosF(1), MacrosF(2), MacrosF(30), MacrosF(40)};
  record.entry = MacroEntry{2024, 5, 3, 2, 10, 30, second, 250};
  record.listed = 1;
  record.pictureFrame = {0, 0, MacrosF(29), MacrosF(38)};
  return record;
}

std::vector<uint8_t> Picture(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

bool SameRecord(const MacroRecord& a, const MacroRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class MacrosTest : public ::testing::Test {
 protected:
  MacrosTest() { procs().NewDocumentOfKind(lm::kDocumentIllustration); }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }

  // Adds three macros to the document set.
  void AddThree() {
    for (uint16_t i = 0; i < 3; ++i) {
      const std::vector<uint8_t> picture = Picture(40 + 13 * i, uint8_t(i));
      const MacroRecord record = Record(("Macro " + std::to_string(i)).c_str(), i);
      ASSERT_EQ(procs().AddMacro(&record, picture.data(), uint32_t(picture.size())), 1);
    }
  }

  lm::testing::ModuleHost modules;
};

TEST_F(MacrosTest, TheDocumentSetSurvivesSaveAndReload) {
  AddThree();
  ASSERT_EQ(procs().CountMacros(), 3);
  std::vector<MacroRecord> records;
  std::vector<std::vector<uint8_t>> pictures;
  for (int32_t i = 1; i <= 3; ++i) {
    MacroEntry entry{};
    ASSERT_EQ(procs().GetMacroEntry(i, &entry), 0);
    MacroRecord info{};
    ASSERT_EQ(procs().GetMacroInfo(entry, &info), 0);
    records.push_back(info);
    const auto* bytes = static_cast<const uint8_t*>(procs().GetMacroPicture(entry));
    pictures.emplace_back(bytes, bytes + procs().GetMacroPictureSize(entry));
  }

  const std::string saved = lm::host::SaveDocumentText(host(), host().documents().currentRef());
  procs().CloseDocument(host().documents().currentRef());
  lm::host::LoadDocumentText(host(), saved);
  ASSERT_EQ(procs().CountMacros(), 3);
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    MacroEntry entry{};
    ASSERT_EQ(procs().GetMacroEntry(i, &entry), 0);
    const MacroRecord* record = procs().GetMacroRecord(entry);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(SameRecord(*record, records[size_t(i - 1)]));
    const auto* bytes = static_cast<const uint8_t*>(procs().GetMacroPicture(entry));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + procs().GetMacroPictureSize(entry)), pictures[size_t(i - 1)]);
    char name[lm::kMacroNameSize];
    ASSERT_EQ(procs().GetMacroName(entry, name), 0);
    EXPECT_EQ(std::string(name), "Macro " + std::to_string(i - 1));
  }
  EXPECT_EQ(lm::host::SaveDocumentText(host(), host().documents().currentRef()), saved);
}

TEST_F(MacrosTest, RecordsChangeInPlaceAndPicturesResizeAndRemove) {
  AddThree();
  MacroEntry second{};
  procs().GetMacroEntry(2, &second);
  // A record pointer reaches the host's own record.
  procs().GetMacroRecord(second)->listed = 0;
  MacroRecord info{};
  procs().GetMacroInfo(second, &info);
  EXPECT_EQ(info.listed, 0u);
  // A macro kept only for undo is not saved.
  const std::string saved = lm::host::SaveDocumentText(host(), host().documents().currentRef());
  EXPECT_EQ(saved.find("Macro 1"), std::string::npos);
  procs().GetMacroRecord(second)->listed = ~0u;

  ASSERT_EQ(procs().ResizeMacroPicture(second, 100), 1);
  EXPECT_EQ(procs().GetMacroPictureSize(second), 100u);
  const auto* bytes = static_cast<const uint8_t*>(procs().GetMacroPicture(second));
  EXPECT_EQ(bytes[0], Picture(53, 1)[0]);  // kept
  EXPECT_EQ(bytes[99], 0);                 // new bytes are zero
  // A locked picture neither moves nor goes.
  procs().LockMacroPicture(second);
  EXPECT_EQ(procs().ResizeMacroPicture(second, 10), 0);
  EXPECT_EQ(procs().RemoveMacro(second), 0);
  procs().UnlockMacroPicture(second);
  ASSERT_EQ(procs().RemoveMacro(second), 1);
  EXPECT_EQ(procs().CountMacros(), 2);
  EXPECT_EQ(procs().GetMacroRecord(second), nullptr);
  EXPECT_EQ(procs().GetMacroPicture(second), nullptr);
  EXPECT_EQ(procs().GetMacroPictureSize(second), 0u);
  EXPECT_EQ(procs().RemoveMacro(second), 0);

  // An entry the set holds, an entry of none and an index past the end are refused.
  MacroRecord again = Record("Again", 0);
  EXPECT_EQ(procs().AddMacro(&again, nullptr, 0), 0);
  again.entry = MacroEntry{};
  EXPECT_EQ(procs().AddMacro(&again, nullptr, 0), 0);
  MacroEntry none{1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_NE(procs().GetMacroEntry(3, &none), 0);
  EXPECT_EQ(none.year, 0);

  // An empty set clears without error.
  for (MacroEntry entry{}; procs().CountMacros() > 0;) {
    procs().GetMacroEntry(1, &entry);
    ASSERT_EQ(procs().RemoveMacro(entry), 1);
  }
  EXPECT_EQ(procs().CountMacros(), 0);
  EXPECT_NO_THROW(
      lm::host::LoadDocumentText(host(), lm::host::SaveDocumentText(host(), host().documents().currentRef())));
  EXPECT_EQ(procs().CountMacros(), 0);
}

TEST(MacroStore, TheApplicationSetSurvivesASecondRunOfTheHost) {
  lm::testing::TempFolder settings;
  const std::vector<uint8_t> picture = Picture(300, 9);
  MacroRecord record = Record("Logo", 4);
  {
    lm::host::HostOptions options;
    options.settingsDir = settings.path();
    lm::testing::ModuleHost first(options);
    lm::HostProcs& procs = first.host().procs();
    EXPECT_EQ(procs.CountAppMacros(), 0);
    ASSERT_EQ(procs.AddAppMacro(&record, picture.data(), uint32_t(picture.size())), 1);
    // A record changed in place is kept too.
    procs.GetAppMacroRecord(record.entry)->unlinkOnCreate = 1;
    record.unlinkOnCreate = 1;
    const MacroRecord other = Record("Gone", 5);
    ASSERT_EQ(procs.AddAppMacro(&other, nullptr, 0), 1);
    ASSERT_EQ(procs.RemoveAppMacro(other.entry), 1);
    // The application set is the same for every document, and for none.
    procs.NewDocumentOfKind(lm::kDocumentIllustration);
    EXPECT_EQ(procs.CountAppMacros(), 1);
    EXPECT_EQ(procs.CountMacros(), 0);
  }
  lm::host::HostOptions options;
  options.settingsDir = settings.path();
  lm::testing::ModuleHost second(options);
  lm::HostProcs& procs = second.host().procs();
  ASSERT_EQ(procs.CountAppMacros(), 1);
  MacroEntry entry{};
  ASSERT_EQ(procs.GetAppMacroEntry(1, &entry), 0);
  EXPECT_TRUE(SameRecord(*procs.GetAppMacroRecord(entry), record));
  const auto* bytes = static_cast<const uint8_t*>(procs.GetAppMacroPicture(entry));
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + procs.GetAppMacroPictureSize(entry)), picture);
}

TEST_F(MacrosTest, MacroSetFilesAreAppendedAndSaved) {
  lm::testing::TempFolder folder;
  AddThree();
  lm::host::Files& files = host().files();
  files.AnswerFileDialog((folder.path() / "set.lmm").string());
  ASSERT_EQ(procs().SaveMacroSet(), 0);
  files.CancelFileDialog();
  EXPECT_EQ(procs().SaveMacroSet(), lm::kMacroSetCancelled);

  // Appending keeps the entries the set holds and adds the others.
  files.AnswerFileDialog((folder.path() / "set.lmm").string());
  ASSERT_EQ(procs().AppendAppMacroSet(), 0);
  EXPECT_EQ(procs().CountAppMacros(), 3);
  files.AnswerFileDialog((folder.path() / "set.lmm").string());
  ASSERT_EQ(procs().AppendAppMacroSet(), 0);
  EXPECT_EQ(procs().CountAppMacros(), 3);

  std::ofstream((folder.path() / "not.lmm").string(), std::ios::binary) << "LMMS\x01";
  files.AnswerFileDialog((folder.path() / "not.lmm").string());
  EXPECT_EQ(procs().AppendMacroSet(), lm::kNotAMacroSet);
  files.CancelFileDialog();
  EXPECT_EQ(procs().AppendMacroSet(), lm::kMacroSetCancelled);
  EXPECT_EQ(procs().CountMacros(), 3);
}

TEST(MacroSetForm, DamagedStoredSetsAreRefusedWithTheirPlace) {
  lm::host::MacroSet set;
  const std::vector<uint8_t> picture = Picture(5, 1);
  const MacroRecord one = Record("One", 1);
  const MacroRecord two = Record("Two", 2);
  ASSERT_TRUE(set.Add(one, picture.data(), 5));
  ASSERT_TRUE(set.Add(two, nullptr, 0));
  const std::vector<uint8_t> good = set.Serialize(false);
  // header 12, then each macro: 88-byte record, 4-byte size, picture
  ASSERT_EQ(good.size(), 12u + (88 + 4 + 5) + (88 + 4));
  lm::host::MacroSet back = lm::host::MacroSet::Parse(good);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(SameRecord(back.At(1)->record, one));
  EXPECT_EQ(back.Serialize(false), good);

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* problem;
  };
  const size_t secondRecord = 12 + 88 + 4 + 5;
  const std::vector<Case> cases{
      {"another magic", [](auto& b) { b[0] = 'X'; }, "not a macro set"},
      {"a later format", [](auto& b) { b[4] = 2; }, "macro set format 2 is not known"},
      {"a count past the data", [](auto& b) { b[8] = 40; }, "the count exceeds the data"},
      {"a picture size past the data", [](auto& b) { b[12 + 88] = 200; }, "macro 1: the picture size exceeds the data"},
      {"an entry given twice", [&](auto& b) { std::memcpy(&b[secondRecord + 52], &b[12 + 52], 16); },
       "macro 2: has the entry of an earlier macro"},
      {"an entry of none", [&](auto& b) { std::memset(&b[secondRecord + 52], 0, 4); }, "macro 2: has no entry"},
      {"cut short", [](auto& b) { b.resize(b.size() - 3); }, "macro 2: truncated"},
      {"bytes after", [](auto& b) { b.push_back(0); }, "bytes after the last macro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    try {
      lm::host::MacroSet::Parse(bytes);
      ADD_FAILURE() << "accepted";
    } catch (const lm::host::MacroSetFormatError& e) {
      EXPECT_STREQ(e.what(), c.problem);
    }
  }
}

}  // namespace
