// Path texts and the library folder listing.
#include <string>

#include "host_testing/test_files.h"
#include "macro_paths.h"
#include "macros_fixture.h"
#include "place_items.h"

namespace lm::macros::testing {
namespace {

std::string Cut(void (*routine)(char*), std::string path) {
  routine(path.data());
  return path.c_str();
}

TEST(PathTest, FoldersAndNamesCutAtTheLastBackslash) {
  EXPECT_EQ(Cut(TruncateToFolder, "D:\\a\\b.txt"), "D:\\a\\");
  EXPECT_EQ(Cut(TruncateToFolder, "b.txt"), "b.txt");
  EXPECT_EQ(Cut(TruncateToFolder, "\\b.txt"), "\\b.txt");
  EXPECT_EQ(Cut(FileNameOfPath, "D:\\a\\b.txt"), "b.txt");
  EXPECT_EQ(Cut(FileNameOfPath, "b.txt"), "b.txt");
  EXPECT_EQ(Cut(ColonsToBackslashes, "Art:Trees:oak"), "Art\\Trees\\oak");
}

TEST(PathTest, TheFirstFolderIsStrippedAndARectangleWithoutAreaIsAPoint) {
  EXPECT_EQ(Cut(StripFirstFolder, "VOL2\\ANIMALS\\CAT.LMV"), "ANIMALS\\CAT.LMV");
  EXPECT_EQ(Cut(StripFirstFolder, "CAT.LMV"), "CAT.LMV");
  EXPECT_EQ(Cut(StripFirstFolder, "\\CAT.LMV"), "CAT.LMV");
  EXPECT_EQ(IsPointRect(Rect16{10, 20, 0, 0}), 1);
  EXPECT_EQ(IsPointRect(Rect16{10, 20, 30, 20}), 1);
  EXPECT_EQ(IsPointRect(Rect16{10, 20, 11, 21}), 0);
}

TEST(PathTest, ThreeLetterExtensionsOnlyOfLongerNames) {
  char out[4] = "---";
  EXPECT_EQ(GetExtension3("x.ab", out), 0);
  EXPECT_STREQ(out, "---");
  EXPECT_EQ(GetExtension3("ab.jpg", out), 1);
  EXPECT_STREQ(out, "jpg");
  EXPECT_EQ(GetExtension3("abjpgx", out), 0);
}

class LibraryTest : public MacrosTest {
 protected:
  lm::testing::TempFolder folder_;
};

TEST_F(LibraryTest, ATrailingBackslashIsGivenBackWhetherOrNotTheFolderExists) {
  for (const std::string& base : {folder_.path().string(), folder_.path().string() + "/missing"}) {
    std::string path = base + "\\";
    EXPECT_EQ(PathExists(path.data()), base == folder_.path().string() ? 1 : 0) << base;
    EXPECT_EQ(path, base + "\\");
  }
  lm::testing::WriteFile(folder_ / "file.txt", "x");
  std::string file = (folder_ / "file.txt").string();
  EXPECT_EQ(PathExists(file.data()), 1);
  EXPECT_EQ(CanOpenForWriting(file.c_str()), 1);
  EXPECT_EQ(CanOpenForWriting((folder_ / "none.txt").string().c_str()), 0);
}

TEST_F(LibraryTest, ListsTheFirstExtensionsDocumentsFirst) {
  for (const char* name : {"c.lmv", "a.lmv", "b.LMV", "y.lm5", "x.lm5", "notes.txt"})
    lm::testing::WriteFile(folder_ / name, "x");
  ASSERT_TRUE(OpenLibraryFolder(nullptr, folder_.path().string().c_str()));
  const SetList& listing = *GetLibrarySetList();
  ASSERT_EQ(listing.count, 5);
  std::vector<std::string> names;
  for (int32_t i = 0; i < listing.count; ++i) names.emplace_back(LibraryFileName(listing.entries, i));
  const std::vector<std::string> expected = {"a.lmv", "b.LMV", "c.lmv", "x.lm5", "y.lm5"};
  EXPECT_EQ(names, expected);
  EXPECT_STREQ(static_cast<const char*>(listing.entries), folder_.path().string().c_str());
  // The block keeps one spare slot behind the names.
  EXPECT_EQ(procs().GetBlockSize(listing.entries), kListingHeaderSize + 6 * kListingNameSize);
  EXPECT_STREQ(globals().libraryFolder, folder_.path().string().c_str());
}

TEST_F(LibraryTest, AMissingFolderEmptiesTheListingAndSucceeds) {
  lm::testing::WriteFile(folder_ / "a.lmv", "x");
  ASSERT_TRUE(OpenLibraryFolder(nullptr, folder_.path().string().c_str()));
  ASSERT_EQ(GetLibrarySetList()->count, 1);
  EXPECT_TRUE(OpenLibraryFolder(nullptr, (folder_.path() / "gone").string().c_str()));
  EXPECT_EQ(GetLibrarySetList()->count, 0);
  EXPECT_EQ(GetLibrarySetList()->entries, nullptr);
}

TEST_F(LibraryTest, LongNamesAreCutToTheirSlot) {
  const std::string longName = std::string(60, 'n') + ".lmv";
  lm::testing::WriteFile(folder_ / longName, "x");
  ASSERT_TRUE(OpenLibraryFolder(nullptr, folder_.path().string().c_str()));
  ASSERT_EQ(GetLibrarySetList()->count, 1);
  EXPECT_EQ(std::string(LibraryFileName(GetLibrarySetList()->entries, 0)), longName.substr(0, 39));
}

TEST_F(LibraryTest, ANameSearchFindsTheNextFileBeginningWithTheTextAndWrapsOnce) {
  for (const char* name : {"apple.lmv", "banana.LMV", "berry.lmv", "cherry.lmv"})
    lm::testing::WriteFile(folder_ / name, "x");
  ASSERT_TRUE(OpenLibraryFolder(nullptr, folder_.path().string().c_str()));
  struct Case {
    const char* text;
    int16_t start, found;
  };
  for (const Case& c : {Case{"b", 0, 2}, Case{"B", 2, 3}, Case{"b", 3, 2}, Case{"BERRY.", 0, 3},
                        Case{"cherry.lmvx", 0, 0}, Case{"", 0, 0}, Case{"d", 2, 0}, Case{"a", 1, 1}}) {
    char text[64];
    CopyFixedName(text, sizeof text, c.text);
    EXPECT_EQ(FindLibraryItemByName(text, c.start), c.found) << c.text << " from " << c.start;
  }
}

}  // namespace
}  // namespace lm::macros::testing
