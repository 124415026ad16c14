// The HTML document set: one file or a page set, the head and its charset,
// page file names, the resource folder, and re-exports that never lose or
// silently replace an earlier export.
#include "htmlkit/html_doc_file.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "exportkit/errors.h"
#include "exportkit/filter.h"
#include "exportkit/host_access.h"
#include "host/alerts.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "htmlkit/markup_ids.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace lm::htmlkit {
namespace {

namespace fs = std::filesystem;

// What the markup checkers say of a written file: "" when it passes.
std::string CheckerComplaints(const fs::path& file, bool xml) {
  const fs::path report = file.string() + ".report";
  const std::string command = xml ? "xmllint --noout '" + file.string() + "' 2>'" + report.string() + "'"
                                  : "tidy -q -e '" + file.string() + "' 2>'" + report.string() + "'";
  const int status = std::system(command.c_str());
  std::string text = lm::testing::ReadText(report);
  fs::remove(report);
  // tidy answers 1 for warnings only, 2 for errors.
  const bool failed = xml ? status != 0 : !WIFEXITED(status) || WEXITSTATUS(status) >= 2;
  return failed ? (text.empty() ? "failed" : text) : "";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Writes one paragraph per page with the page's number; fails at `failAt`.
class FakeClient : public HtmlDocClient {
 public:
  HtmlDocOptions* DocOptions() override { return &options; }
  const char* DocumentTitle() override { return title.c_str(); }
  int32_t ExportPageContent(int32_t pageIndex, exportkit::MarkupNode& root, HtmlDocFile& file) override {
    if (pageIndex == failAt) return 0;
    const std::string text = "Seite " + std::to_string(pageIndex) + " \xE4";  // a-umlaut in code page 1252
    const char* converted = file.ToOutputText(text.c_str(), 1252);
    return root.AddChild(kTagP, exportkit::kMarkupOpen, 1) && root.AddText(converted ? converted : text.c_str(), 0) &&
           root.CloseChild(0) != nullptr;
  }
  HtmlDocOptions options;
  std::string title = "Shop & more";
  int32_t failAt = 0;
};

class HtmlDocFileTest : public ::testing::Test {
 protected:
  HtmlDocFileTest() {
    ModuleHostProcs = &host.procs();
    ModuleHostGlobals = &host.globals();
    exportkit::ClearErrors();
    host.procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~HtmlDocFileTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  PageService& pages() { return *Services().page; }

  void AddPages(std::initializer_list<const char*> names) {
    PageRef first = -1;
    if (names.size() > 1) {
      ASSERT_EQ(pages().InsertPages(1, 1, static_cast<int32_t>(names.size()) - 1, 0, &first), 0);
    }
    int32_t i = 1;
    for (const char* name : names) pages().SetPageName(pages().GetPageByIndex(i++), name);
  }

  // Runs the document set as the export driver does; 1 when it succeeded.
  int32_t Export(const fs::path& target) {
    HtmlDocFile file(client, target.string().c_str());
    if (file.BeginDocument() == 0) {
      file.AbortDocument();
      return 0;
    }
    FileRecord record{};
    for (int32_t i = 1; i <= pages().GetPageCount(); ++i) {
      uintptr_t data = 0;
      int32_t ok = file.BeginPage(i, record, &data) && file.EndPage(i, data);
      if (data != 0) file.ReleasePageData(&data);
      if (!ok) {
        file.AbortDocument();
        return 0;
      }
    }
    if (file.EndDocument() == 0) {
      file.AbortDocument();
      return 0;
    }
    return 1;
  }

  size_t FileCount() {
    size_t n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) n += entry.is_regular_file() ? 1 : 0;
    return n;
  }

  host::Host host;
  testing::TempFolder folder;
  FakeClient client;
};

TEST_F(HtmlDocFileTest, SeveralPagesInOneFileShareOneHeadAndStackTheirSheets) {
  AddPages({"Seite 1/2", "Two", "Three"});
  client.options.separatePages = 0;
  client.options.lineEnding = 1;
  ASSERT_EQ(Export(folder.path() / "shop.htm"), 1);
  const std::string html = lm::testing::ReadText(folder.path() / "shop.htm");
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_EQ(Count(html, "<head>"), 1u);
  EXPECT_EQ(html.find('\r'), std::string::npos);
  EXPECT_NE(html.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""), std::string::npos);
  // The bytes are UTF-8 and declared so.
  EXPECT_NE(html.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(html.find("Seite 2 \xC3\xA4"), std::string::npos);
  EXPECT_NE(html.find("<title>Shop &amp; more</title>"), std::string::npos);
  const size_t first = html.find("id=\"Seite_1_2\"");
  const size_t second = html.find("id=\"Two\"");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  if (!lm::testing::HasCommand("tidy")) GTEST_SKIP() << "tidy is not installed";
  EXPECT_EQ(CheckerComplaints(folder.path() / "shop.htm", false), "");
  // The default page is 612 x 792: sheets lie one below the other.
  EXPECT_NE(html.find("top: 0px"), std::string::npos) << html;
  EXPECT_NE(html.find("top: 792px"), std::string::npos) << html;
  EXPECT_NE(html.find("top: 1584px"), std::string::npos) << html;
}

TEST_F(HtmlDocFileTest, SeparatePagesMakeAPageSetWithMainFileAndNavigation) {
  AddPages({"Seite 1/2", "", "Gr\xFC\xDF"});
  client.options.fileFormat = 2;
  ASSERT_EQ(Export(folder.path() / "shop.html"), 1);
  // Page files carry the main file's name; a page without a name gets its number.
  for (const char* name :
       {"shop.html", "shop_i.html", "shop_n.html", "shop-Seite_1_2.html", "shop-2.html", "shop-_page_3.html"})
    EXPECT_TRUE(fs::exists(folder.path() / name)) << name;
  EXPECT_EQ(FileCount(), 6u);
  if (!lm::testing::HasCommand("tidy") || !lm::testing::HasCommand("xmllint"))
    GTEST_SKIP() << "tidy or xmllint is not installed";
  for (const char* name : {"shop.html", "shop_i.html", "shop_n.html", "shop-Seite_1_2.html"}) {
    EXPECT_EQ(CheckerComplaints(folder.path() / name, true), "") << name;
    EXPECT_EQ(CheckerComplaints(folder.path() / name, false), "") << name;
  }
  const std::string main = lm::testing::ReadText(folder.path() / "shop.html");
  EXPECT_EQ(main.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(main.find("XHTML 1.0 Frameset"), std::string::npos);
  EXPECT_NE(main.find("name=\"frmIndex\" src=\"shop_i.html\""), std::string::npos) << main;
  EXPECT_NE(main.find("name=\"frmNavig\" src=\"shop_n.html\""), std::string::npos) << main;
  EXPECT_NE(main.find("name=\"frmPages\" src=\"shop-Seite_1_2.html\""), std::string::npos) << main;
  const std::string page = lm::testing::ReadText(folder.path() / "shop-Seite_1_2.html");
  EXPECT_NE(page.find("xmlns=\"http://www.w3.org/1999/xhtml\""), std::string::npos);
  EXPECT_NE(page.find("<title>Shop &amp; more [Seite 1/2]</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("Seite 1 \xC3\xA4"), std::string::npos);
  EXPECT_EQ(page.find("Seite 3"), std::string::npos);
  const std::string navigation = lm::testing::ReadText(folder.path() / "shop_n.html");
  EXPECT_NE(navigation.find("aPageList[2] = \"shop-_page_3.html\";"), std::string::npos) << navigation;
  const std::string index = lm::testing::ReadText(folder.path() / "shop_i.html");
  EXPECT_NE(index.find("title=\"Seite 1/2\" href=\"Javascript:ChangeCurrent(1);\""), std::string::npos) << index;
}

TEST_F(HtmlDocFileTest, TheFramesListOnlyThePagesThatAreWritten) {
  AddPages({"A", "B", "C"});
  const auto hide = [&](int32_t index) {
    const PageRef page = pages().GetPageByIndex(index);
    for (int32_t i = 1; i <= pages().GetLayerCount(page); ++i)
      pages().SetLayerPrintable(page, pages().GetLayerByIndex(page, i), 0);
  };
  hide(1);
  ASSERT_EQ(Export(folder.path() / "site.htm"), 1);
  const std::string main = lm::testing::ReadText(folder.path() / "site.htm");
  EXPECT_NE(main.find("name=\"frmPages\" src=\"site-B.htm\""), std::string::npos) << main;
  const std::string index = lm::testing::ReadText(folder.path() / "site_i.htm");
  EXPECT_EQ(Count(index, "Javascript:ChangeCurrent("), 2u) << index;
  EXPECT_NE(index.find("title=\"B\" href=\"Javascript:ChangeCurrent(1);\""), std::string::npos) << index;
  EXPECT_NE(index.find("title=\"C\" href=\"Javascript:ChangeCurrent(2);\""), std::string::npos) << index;
  const std::string navigation = lm::testing::ReadText(folder.path() / "site_n.htm");
  EXPECT_NE(navigation.find("aPageList[0] = \"site-B.htm\";\r\n         aPageList[1] = \"site-C.htm\";\r\n"),
            std::string::npos)
      << navigation;
  EXPECT_EQ(Count(navigation, "aPageList["), 3u) << "two entries and the one that opens a page";
  // Fixed texts keep CR LF whatever the markup's line ends.
  client.options.lineEnding = 1;
  hide(2);
  hide(3);
  host.alerts().Answer({1, 1, 1, 1, 1, 1, 1});
  ASSERT_EQ(Export(folder.path() / "site.htm"), 1);
  const std::string none = lm::testing::ReadText(folder.path() / "site.htm");
  EXPECT_NE(none.find("\r\n         <frame name=\"frmPages\" src=\"Page__1.htm\""), std::string::npos) << none;
}

TEST_F(HtmlDocFileTest, OnePageWithSeparatePagesIsASingleFile) {
  client.options.separatePages = 1;
  ASSERT_EQ(Export(folder.path() / "one.htm"), 1);
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_EQ(lm::testing::ReadText(folder.path() / "one.htm").find("<frameset"), std::string::npos);
}

TEST_F(HtmlDocFileTest, AReExportAsksAndAFailedOneLeavesThePreviousExportAsItWas) {
  AddPages({"A", "B"});
  const fs::path target = folder.path() / "site.htm";
  ASSERT_EQ(Export(target), 1);
  const std::string before = lm::testing::ReadText(folder.path() / "site-A.htm");
  std::ofstream(folder.path() / "photo.gif") << "user's own picture";

  // Declined: nothing is replaced, and no temporary file is left.
  host.alerts().Answer({2});
  EXPECT_EQ(Export(target), 0);
  EXPECT_EQ(exportkit::GetLatestError(), exportkit::kErrorCancelled);
  EXPECT_EQ(FileCount(), 6u);

  // Agreed, but the second page fails: the first page file written anew is
  // thrown away with the rest.
  client.title = "New title";
  client.failAt = 2;
  host.alerts().Answer({1, 1, 1});
  EXPECT_EQ(Export(target), 0);
  EXPECT_EQ(lm::testing::ReadText(folder.path() / "site-A.htm"), before);
  EXPECT_EQ(FileCount(), 6u);

  client.failAt = 0;
  host.alerts().Answer({1, 1, 1, 1, 1, 1});
  ASSERT_EQ(Export(target), 1);
  EXPECT_NE(lm::testing::ReadText(folder.path() / "site-A.htm").find("New title"), std::string::npos);
  EXPECT_EQ(lm::testing::ReadText(folder.path() / "photo.gif"), "user's own picture");
  EXPECT_EQ(FileCount(), 6u);
}

TEST(HtmlPageFileNameTest, UnsafeCharactersAndForeignNames) {
  struct Case {
    const char* name;
    int32_t replaceForeign;
    const char* expected;
  } cases[] = {
      {"Seite 1/2", 1, "Seite_1_2"},       {"a:b*c?d<e>f|g\\h~i`j", 1, "a_b_c_d_e_f_g_h_i_j"},
      {"(x)[y]{z}+-=", 1, "_x__y__z____"}, {"Gr\xFC\xDF", 1, "_page_3"},
      {"Gr\xFC\xDF", 0, "Gr\xFC\xDF"},
  };
  for (const Case& c : cases) {
    char buffer[HtmlDocFile::kPageNameSize];
    std::snprintf(buffer, sizeof buffer, "%s", c.name);
    EXPECT_STREQ(HtmlDocFile::MakePageFileName(buffer, 3, c.replaceForeign), c.expected) << c.name;
  }
}

TEST_F(HtmlDocFileTest, ResourcesGoIntoTheFolderNamedAfterTheFile) {
  struct Case {
    int32_t imageFolder;
    int32_t createFolder;
    const char* folderName;
    const char* reference;
  } cases[] = {
      {1, 0, "shop_res/", "./shop_res/p.gif"},
      {1, 1, "_res/", "./_res/p.gif"},
      {0, 0, "", "p.gif"},
  };
  for (const Case& c : cases) {
    client.options.imageFolder = c.imageFolder;
    client.options.createFolder = c.createFolder;
    HtmlDocFile file(client, (folder.path() / "shop.htm").string().c_str());
    ASSERT_EQ(file.BeginDocument(), 1);
    char name[HtmlDocFile::kPathSize] = "p";
    const char* path = file.ResourcePath(name, "gif");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), (folder.path() / c.folderName / "p.gif").string());
    EXPECT_STREQ(name, c.reference);
    if (c.imageFolder != 0) {
      EXPECT_TRUE(fs::is_directory(folder.path() / c.folderName));
    }
    char unique[HtmlDocFile::kPathSize] = "";
    ASSERT_NE(file.ResourcePath(unique, "jpg"), nullptr);
    EXPECT_EQ(std::strlen(unique), std::strlen(c.reference) + 7) << unique;
    file.AbortDocument();
  }
}

}  // namespace
}  // namespace lm::htmlkit
