// The pictures an earlier export left, read from the set's pages: only the
// references the export makes, to files that are there.
#include "html_old_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host_testing/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(HtmlOldPictures, TheSetsPagesReferencesToMadePicturesThatAreFiles) {
  lm::testing::TempFolder folder;
  for (const char* picture : {"abcd1234.gif", "x_res/efgh5678.png", "_res/ijkl9012.jpeg", "x_res/mnop3456.gif",
                              "x_res/qrst7890.jpg", "x_res/uvwx1234.png", "ABCD1234.gif", "abcd123.gif",
                              "sub/abcd1234.gif", "a:b_res/abcd1234.gif", "x_res/abcd1234.bmp"}) {
    fs::create_directories((folder / picture).parent_path());
    ASSERT_TRUE(lm::testing::WriteFile(folder / picture, "GIF89a"));
  }
  fs::create_symlink(folder / "abcd1234.gif", folder / "x_res/linked12.gif");
  struct Case {
    const char* reference;
    const char* found;  // relative to the folder; null: not a picture of the set
  } cases[] = {
      {R"~(<img src="abcd1234.gif">)~", "abcd1234.gif"},
      {R"~(<img src = "./x_res/efgh5678.png">)~", "x_res/efgh5678.png"},
      {R"~(<td background="_res/ijkl9012.jpeg">)~", "_res/ijkl9012.jpeg"},
      {R"~(<div style="background: url( 'x_res/mnop3456.gif' )">)~", "x_res/mnop3456.gif"},
      {R"~(<div style="background: url(x_res/qrst7890.jpg)">)~", "x_res/qrst7890.jpg"},
      {"<a href=\r\n\"x_res/uvwx1234.png\">", "x_res/uvwx1234.png"},
      {R"~(<img src="abcd1234.gif"><img src="./abcd1234.gif">)~", "abcd1234.gif"},  // listed once
      {R"~(<img src="ABCD1234.gif">)~", nullptr},                                   // the export's names are lower case
      {R"~(<img src="abcd123.gif">)~", nullptr},                                    // seven letters
      {R"~(<img src="sub/abcd1234.gif">)~", nullptr},                               // not a picture folder
      {R"~(<img src="a:b_res/abcd1234.gif">)~", nullptr},  // a folder name the export never makes
      {R"~(<img src="x_res/abcd1234.bmp">)~", nullptr},    // not a picture type it writes
      {R"~(<img src="x_res/missing1.gif">)~", nullptr},    // no such file
      {R"~(<img src="x_res/linked12.gif">)~", nullptr},    // a link, not a file the export wrote
      {R"~(<img src="x_res/efgh5678.png)~", nullptr},      // the attribute never closes
      {R"~(url('x_res/mnop3456.gif'x))~", nullptr},        // nor does the url
      {R"~(<img data="x_res/uvwx1234.png">)~", nullptr},   // not a reference
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(lm::testing::WriteFile(folder / "page.htm", c.reference));
    const std::vector<std::string> found = lm::webpage::PicturesOfOldSet((folder / "page.htm").string());
    const std::vector<std::string> expected =
        c.found != nullptr ? std::vector<std::string>{(folder / c.found).string()} : std::vector<std::string>{};
    EXPECT_EQ(found, expected) << c.reference;
  }
  // The set's other pages count, another document's pages do not.
  ASSERT_TRUE(lm::testing::WriteFile(folder / "page.htm", ""));
  ASSERT_TRUE(lm::testing::WriteFile(folder / "page-Two.htm", R"~(<img src="x_res/efgh5678.png">)~"));
  ASSERT_TRUE(lm::testing::WriteFile(folder / "page_i.html", R"~(<img src="abcd1234.gif">)~"));
  ASSERT_TRUE(lm::testing::WriteFile(folder / "pages.htm", R"~(<img src="x_res/mnop3456.gif">)~"));
  std::vector<std::string> found = lm::webpage::PicturesOfOldSet((folder / "page.htm").string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found,
            (std::vector<std::string>{(folder / "abcd1234.gif").string(), (folder / "x_res/efgh5678.png").string()}));
}

}  // namespace
