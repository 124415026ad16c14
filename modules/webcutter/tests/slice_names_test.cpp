// Slice names from the slice's own name or the name template: placeholders,
// number runs in digits and letters, suffixes and unsafe characters.
#include <filesystem>
#include <string>

#include "host/document_file.h"
#include "host_testing/test_files.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "slice_names.h"
#include "slicer_prefs.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class NamesTest : public SlicerTest {
 protected:
  NamesTest() {
    // A second page, so that the current page has the index 2.
    PageRef first = 0;
    pages().InsertPages(1, 1, 1, 0, &first);
    pages().SetCurrentPage(pages().GetPageByIndex(2));
  }
  std::string Name(const char* own, uint32_t number, int32_t suffix = 0) {
    SliceRecord r = DefaultSliceRecord();
    r.SetSliceName(own);
    r.setSliceNumber(number);
    char buffer[64];
    return SliceName(r, suffix, buffer, sizeof buffer);
  }
  // Stores a preferences record with the name template.
  void UseTemplate(const char* text) {
    uint8_t record[kSlicerPrefsSize] = {0, kSlicerPrefsSize, 1, 1};
    record[8] = 1, record[9] = 2, record[10] = 2, record[11] = 1;
    std::strncpy(reinterpret_cast<char*>(record + 12), text, 31);
    record[44] = 0xAA;
    const DocBlock block = procs().NewDocBlock(kSlicerCode, kSlicerPrefsBlockId);
    ASSERT_NE(procs().SetDocBlockSize(block, kSlicerPrefsSize), 0);
    std::memcpy(procs().GetDocBlockData(block), record, sizeof record);
  }
};

TEST_F(NamesTest, TemplatesAndOwnNamesGiveTheWorkedNames) {
  EXPECT_EQ(Name("", 3), "img_23") << "default template img_[pagex]# on the page of index 2";
  EXPECT_EQ(Name("x##y", 5), "x05y");
  EXPECT_EQ(Name("x#y#", 3), "x3y_") << "only the first run is the number";
  EXPECT_EQ(Name("wide####", 123456), "wide123456") << "a longer number is not cut";
  EXPECT_EQ(Name("plain", 9), "plain");
  EXPECT_EQ(Name("a b", 2, 2), "a_b_2") << "the suffix comes before the replacement";
  UseTemplate("a&&b");
  EXPECT_EQ(Name("", 1), "aaab");
  EXPECT_EQ(Name("", 2), "aabb");
  EXPECT_EQ(Name("", 27), "abab") << "past z the letters carry, 'a' the zero digit";
  UseTemplate("nohash");
  EXPECT_EQ(Name("", 4), "nohash_4") << "a template without a number run gets _#";
}

TEST_F(NamesTest, UnsafeCharactersAndClimbingNamesAreReplaced) {
  struct Case {
    const char* own;
    const char* expected;
  } const cases[] = {
      {"a:b*c?d", "a_b_c_d"},
      {"<b>\"q\"", "_b__q_"},
      {"it's,a;b", "it_s_a_b"},
      {"../up", "___up"},
      {"..", "__"},
      {"dir/file\\x", "dir_file_x"},
      {"keep.dots.jpg", "keep.dots.jpg"},
      {"tab\there", "tab_here"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.own, 1), c.expected) << c.own;
}

TEST_F(NamesTest, APageNamedAfterAPlaceholderExpandsOnce) {
  pages().SetPageName(pages().GetCurrentPage(), "[page]");
  char text[kNameWorkSize] = "p_[page]_[pagex]";
  ExpandNameTemplate(text, sizeof text, false);
  EXPECT_STREQ(text, "p_[page]_2");
  pages().SetPageName(pages().GetCurrentPage(), "Home#1");
  char hashed[kNameWorkSize] = "[page]";
  ExpandNameTemplate(hashed, sizeof hashed, false);
  EXPECT_STREQ(hashed, "Home_1") << "an inserted value never acts as a number run";
  // A value that would not fit leaves its placeholder.
  char tight[10] = "[pagex]";
  pages().SetPageName(pages().GetCurrentPage(), "A very long page name");
  char named[12] = "[page]";
  ExpandNameTemplate(named, sizeof named, false);
  EXPECT_STREQ(named, "[page]");
  ExpandNameTemplate(tight, sizeof tight, false);
  EXPECT_STREQ(tight, "2");
}

// [document] is the name of the file the document was opened from; a
// document that has no file keeps the placeholder.
TEST_F(NamesTest, TheDocumentPlaceholderIsTheOpenedFilesName) {
  char unsaved[kNameWorkSize] = "[document]_x";
  ExpandNameTemplate(unsaved, sizeof unsaved, false);
  EXPECT_STREQ(unsaved, "[document]_x");

  lm::testing::TempFolder folder;
  const std::filesystem::path file = folder / "Spring #sale.json";
  host::SaveDocumentFile(host_.host(), host_.host().documents().currentRef(), file);
  host::LoadDocumentFile(host_.host(), file);
  char text[kNameWorkSize] = "[document]-";
  ExpandNameTemplate(text, sizeof text, true);
  EXPECT_STREQ(text, "Spring__sale_") << "'#' of the value made harmless, the space made safe";
}

}  // namespace
}  // namespace lm::webcutter::testing
