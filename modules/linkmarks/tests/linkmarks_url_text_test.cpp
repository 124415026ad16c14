// Link texts and paths as the URL palette makes them: schemes put in front,
// texts that cannot be links, relative and absolute paths, and the blocks
// the lists are built from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "url_prefix.h"
#include "url_text.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using lm::testing::ModuleHost;
namespace lk = lm::linkmarks;

class UrlText : public testing::Test {
 protected:
  UrlText() {
    host_.Start({"linkmarks"});
    host_.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
  }
  ~UrlText() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }

  ModuleHost host_;
};

TEST_F(UrlText, WwwTextsGetTheSchemeOthersAndTooLongOnesDoNot) {
  const struct {
    std::string text;
    int32_t answer;
    std::string after;
  } cases[] = {
      {"WWW.Example.org", 0, "http://WWW.Example.org"},
      {"ww2.example.org", 0, "http://ww2.example.org"},
      {"ftp.example.org", 0, "ftp.example.org"},
      {"www", 0, "www"},
      {"www." + std::string(502, 'a'), 1, "www." + std::string(502, 'a')},
      {"www." + std::string(500, 'a'), 0, "http://www." + std::string(500, 'a')},
  };
  for (const auto& c : cases) {
    char text[lk::kMaxLinkText] = {};
    std::memcpy(text, c.text.c_str(), c.text.size() + 1);
    EXPECT_EQ(lk::AddSchemeToWwwText(text), c.answer) << c.text.size();
    EXPECT_EQ(std::string(text), c.after);
  }
}

TEST_F(UrlText, BarePrefixesBlanksAndControlCharactersCannotBeLinks) {
  const struct {
    const char* text;
    int32_t answer;
  } cases[] = {
      {"HTTP://", 2005}, {"http://www.", 2003},   {"Mailto:", 2015},
      {"ftp://", 2006},  {"play:", 2038},         {"  ", 1},
      {"", 1},           {"\x01\x02\x1f", 1},     {" \t ", 1},
      {"http://a", 0},   {"\x01http://x.org", 0}, {"\xe9", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lk::IsUnusableLinkText(c.text), c.answer) << c.text;
}

TEST_F(UrlText, PathsAreMadeRelativeToAFolderAndBackIgnoringCaseAndBackslashes) {
  const struct {
    const char* folder;
    const char* path;
    const char* relative;
  } cases[] = {
      {"E:/site/sub/", "E:/site/img/a.gif", "../img/a.gif"},
      {"E:/site/", "E:/site/img/a.gif", "img/a.gif"},
      {"e:\\SITE\\sub\\", "E:/site/img/a.gif", "../img/a.gif"},
      {"E:/site/a/b/", "E:/site/img/a.gif", "../../img/a.gif"},
      {"E:/site/img/", "E:/site/img/a.gif", "a.gif"},
      {"X:/web/news/", "X:\\web\\img\\a.htm", "../img/a.htm"},
      {"/srv/web/news/site/", "/srv/web/img/a.htm", "../../img/a.htm"},
      {"/srv/web/", "/srv/web/img/a.htm", "img/a.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lk::MakeRelativePath(c.folder, c.path), c.relative) << c.folder;
    std::string folder = c.folder;
    lk::BackslashesToSlashes(folder.data());
    std::string path = c.path;
    lk::BackslashesToSlashes(path.data());
    EXPECT_TRUE(strcasecmp(lk::ResolveRelativePath(folder.c_str(), c.relative).c_str(), path.c_str()) == 0)
        << c.folder << " " << c.relative;
  }
  EXPECT_EQ(lk::RebaseRelativePath("E:/site/sub/", "E:/site/", "../img/a.gif"), "img/a.gif");
}

TEST_F(UrlText, PathStepsComponentsAndDepths) {
  char step[] = "img/../a.gif";
  EXPECT_EQ(lk::DropParentStep(step), 0);
  EXPECT_STREQ(step, "img/../a.gif");
  char lone[] = "../";
  EXPECT_EQ(lk::DropParentStep(lone), 0) << "nothing follows the step";
  char up[] = "../a.gif";
  EXPECT_EQ(lk::DropParentStep(up), 1);
  EXPECT_STREQ(up, "a.gif");

  EXPECT_EQ(lk::CountParentSteps("../../a/../b"), 3);
  EXPECT_EQ(lk::CountParentSteps("a/../"), 0);
  EXPECT_EQ(lk::PathDepth("E:/a/b.htm"), 1);
  EXPECT_EQ(lk::PathDepth("E:\\a\\\\b\\c.htm"), 2);

  char folder[] = "E:/a/b/";
  EXPECT_EQ(lk::StripLastComponent(folder), 4);
  EXPECT_STREQ(folder, "E:/a/");
  char root[] = "/a";
  EXPECT_EQ(lk::StripLastComponent(root), 0);
  EXPECT_STREQ(root, "/a");

  char slashes[] = "a//b///c";
  EXPECT_EQ(lk::CollapseDoubleSlashes(slashes), 3);
  EXPECT_STREQ(slashes, "a/b/c");
  char path[lk::kMaxLinkText] = "X:/web";
  EXPECT_NE(lk::AppendSlash(path), 0);
  EXPECT_STREQ(path, "X:/web/");
  EXPECT_EQ(lk::AppendSlash(path), 0);
  char empty[lk::kMaxLinkText] = "";
  EXPECT_EQ(lk::AppendSlash(empty), 0);
  EXPECT_STREQ(empty, "");
  char name[] = "page.2,htm";
  EXPECT_EQ(lk::TruncateAtDotOrComma(name), 4);
  EXPECT_STREQ(name, "page");
  EXPECT_EQ(lk::HasNoColon("img/a.gif"), 1);
  EXPECT_EQ(lk::HasNoColon("mailto:a"), 0);
}

TEST_F(UrlText, PageFilesAreTheDocumentsPagesWithoutParentSteps) {
  lm::PageService& pages = *host_.host().services().page;
  ASSERT_EQ(pages.SetPageName(pages.GetPageByIndex(1), "news"), 0);
  const std::string name = "news";
  EXPECT_EQ(lk::IsPageFileName((name + ".htm").c_str()), 1);
  EXPECT_EQ(lk::IsPageFileName(("../" + name + ".htm").c_str()), 0);
  EXPECT_EQ(lk::IsPageFileName(("x" + name).c_str()), 0);
}

TEST_F(UrlText, BlocksAreJoinedReplacedAndFreed) {
  lm::MemBlock block = procs().AllocMemBlock(4, 0x42);
  std::memcpy(block, "a\0b\0", 4);
  EXPECT_EQ(lk::ReplaceByteInBlock(block, 0, ';'), 1);
  EXPECT_EQ(std::memcmp(block, "a;b\0", 4), 0);

  lm::MemBlock parts = procs().AllocMemBlock(3 * sizeof(lm::MemBlock), 0x42);
  auto* elements = static_cast<lm::MemBlock*>(parts);
  elements[0] = block;
  elements[2] = procs().AllocMemBlock(2, 0x42);
  std::memcpy(elements[2], "cd", 2);
  lm::MemBlock joined = nullptr;
  ASSERT_EQ(lk::ConcatBlockArray(&joined, &parts), 0);
  ASSERT_EQ(procs().GetBlockSize(joined), 6u);
  EXPECT_EQ(std::memcmp(joined, "a;b\0cd", 6), 0);

  lm::MemBlock small = procs().AllocMemBlock(5, 0x42);
  EXPECT_EQ(lk::CopyTextBlock(&joined, &small), 0) << "six bytes do not go into five";
  lm::MemBlock large = procs().AllocMemBlock(8, 0x42);
  EXPECT_EQ(lk::CopyTextBlock(&small, &large), 1);

  lk::FreeBlockArray(&parts);
  EXPECT_EQ(parts, nullptr);
  for (lm::MemBlock b : {joined, small, large}) procs().FreeMemBlock(b);

  char runs[] = "a   b  c d";
  EXPECT_EQ(lk::CollapseRuns(runs, ' '), 3);
  EXPECT_STREQ(runs, "a b c d");
}

TEST_F(UrlText, PrefixEntriesPutReplaceOrTakeAwayTheFieldsScheme) {
  const struct {
    const char* field;
    int32_t entry;
    const char* after;
  } cases[] = {
      {"example.org", 2, "http://example.org"},
      {"http://example.org", 2, "example.org"},
      {"http://www.example.org", 2, "http://example.org"},
      {"http://www.example.org", 1, "example.org"},
      {"FTP://host/a", 4, "mailto:host/a"},
      {"Number of URLs in text object-2", 1, "http://www."},
      {"", 3, "ftp://"},
      {"a\x01"
       "b",
       2, "http://ab"},
      {"keep", 6, "keep"},
  };
  for (const auto& c : cases) EXPECT_EQ(lk::WithUrlPrefix(c.field, c.entry), c.after) << c.field << " " << c.entry;
}

}  // namespace
