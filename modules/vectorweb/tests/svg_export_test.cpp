// The module end to end: the bundled sample drawing and small drawings of
// one shape each, exported through the host's export dispatch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/files.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/animated_gif_data.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SvgExportTest : public ::testing::Test {
 protected:
  SvgExportTest() {
    modules.Start({"vectorweb"});
    typeId = host().files().LookUp(lm::kFileTypeExport, "svg");
  }
  lm::host::Host& host() { return modules.host(); }
  lm::host::FileOperationResult Export(const fs::path& out, const std::string& options = "") {
    host().files().SetOptionText(lm::kFileTypeExport, typeId, options);
    return host().files().ExportFile(out.string(), typeId);
  }
  void LoadSample() { lm::host::LoadDocumentFile(host(), fs::path(LUMARO_SOURCE_DIR) / "samples/sample.json"); }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  uint32_t typeId = 0;
};

TEST_F(SvgExportTest, SampleAsOneFileStacksThePagesInsideTheViewport) {
  ASSERT_NE(typeId, 0u);
  LoadSample();
  const fs::path out = folder.path() / "sample.svg";
  const auto result = Export(out, "separatePages=0");
  ASSERT_EQ(result.status, 0) << result.refusal;
  const std::string svg = lm::testing::ReadText(out);
  ASSERT_FALSE(svg.empty()) << fs::exists(out);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", 0), 0u);
  const lm::PageService& pages = *host().services().page;
  const int32_t count = pages.GetPageCount();
  ASSERT_GT(count, 1);
  // Every page is one group, each below the one before, and the outer
  // element spans them all; clip groups and text objects are groups too.
  ASSERT_GT(Count(svg, "<text "), 0u);
  EXPECT_EQ(Count(svg, "<g "),
            static_cast<size_t>(count) + Count(svg, "clip-path=") + Count(svg, "xml:space=\"preserve\""));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m,
                                std::regex("<svg xmlns=\"[^\"]+\" width=\"(\\d+)pt\" height=\"(\\d+)pt\" "
                                           "viewBox=\"0 0 (\\d+) (\\d+)\">")));
  EXPECT_EQ(m[1], m[3]);
  EXPECT_EQ(m[2], m[4]);
  int32_t total = 0;
  for (int32_t p = 1; p <= count; ++p) {
    lm::FixedRect rect{};
    pages.GetPageRect(pages.GetPageByIndex(p), &rect);
    EXPECT_NE(svg.find("transform=\"translate(0," + std::to_string(total) + ")\""), std::string::npos) << p;
    total += (rect.bottom >> 16) - (rect.top >> 16);
  }
  EXPECT_EQ(std::stoi(m[2]), total);
  // The shapes page: rectangles and ovals come out as their own elements.
  EXPECT_NE(svg.find("<rect "), std::string::npos);
  EXPECT_TRUE(svg.find("<ellipse ") != std::string::npos || svg.find("<circle ") != std::string::npos);
  EXPECT_NE(svg.find("<path "), std::string::npos);
  EXPECT_EQ(svg.find("&nbsp;"), std::string::npos);
  // Without the URL engine module no object has a link.
  EXPECT_EQ(svg.find("<a "), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 8), "</svg>\r\n");
}

TEST_F(SvgExportTest, SeparatePagesWriteOneFilePerNamedPageAndNotTheChosenOne) {
  LoadSample();
  const fs::path out = folder.path() / "sample.svg";
  // Separate pages are the built-in choice.
  ASSERT_EQ(Export(out, "lineEnding=1").status, 0);
  EXPECT_FALSE(fs::exists(out));
  const lm::PageService& pages = *host().services().page;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    char name[128];
    pages.GetPageName(pages.GetPageByIndex(p), name, sizeof name);
    const fs::path file = folder.path() / ("sample-" + std::string(name) + ".svg");
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string svg = lm::testing::ReadText(file);
    EXPECT_EQ(svg.find('\r'), std::string::npos);
    EXPECT_NE(svg.find("<svg width=\""), std::string::npos);
    EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"0px\" y=\"0px\""), std::string::npos);
    EXPECT_NE(svg.find(" />"), std::string::npos);
  }
}

constexpr lm::Fixed F(double v) { return lm::Fixed(v * 65536.0); }

// A drawing whose objects carry links assigned through the URL engine's suite.
class SvgLinkTest : public ::testing::Test {
 protected:
  SvgLinkTest() {
    modules.Start({"vectorweb", "linkmarks"});
    typeId = host().files().LookUp(lm::kFileTypeExport, "svg");
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite = static_cast<lm::PictUrlEngSuite*>(table);
  }
  lm::host::Host& host() { return modules.host(); }
  const lm::HostProcs& procs() { return host().procs(); }
  lm::ObjectRef Rectangle(lm::FixedRect frame, bool placed = true) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
    EXPECT_EQ(procs().SetObjectFillInkData(object, lm::kInkSolid, &red, sizeof red, ""), 0);
    procs().RecalcObjectBounds(object, 0);
    if (placed) Place(object);
    return object;
  }
  void Place(lm::ObjectRef object) {
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host().services().page->PlaceObjectAt(&top, object), 0);
  }
  void Assign(lm::ObjectRef object, const char* url) {
    int32_t number = 0;
    ASSERT_EQ(suite->NewUrlEntry(&number, url), 0);
    ASSERT_EQ(suite->SetObjectUrlIndex(object, number), 0);
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  uint32_t typeId = 0;
  lm::PictUrlEngSuite* suite = nullptr;
};

TEST_F(SvgLinkTest, LinkedObjectsAreDrawnInsideAnEscapedLink) {
  ASSERT_NE(typeId, 0u);
  Rectangle(lm::FixedRect{F(10), F(10), F(40), F(60)});  // no link
  Assign(Rectangle(lm::FixedRect{F(50), F(10), F(80), F(60)}), "http://x.example/a b?c=1&d=\"2\"");
  // A linked group with an unlinked member: the group's link spans both members.
  const lm::ObjectRef group = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, group), 0);
  ASSERT_EQ(procs().AppendChildObject(group, Rectangle(lm::FixedRect{F(90), F(10), F(100), F(20)}, false)), 0);
  ASSERT_EQ(procs().AppendChildObject(group, Rectangle(lm::FixedRect{F(110), F(10), F(120), F(20)}, false)), 0);
  procs().RecalcObjectBounds(group, 0);
  Place(group);
  Assign(group, "http://group.example/");

  const fs::path out = folder.path() / "links.svg";
  host().files().SetOptionText(lm::kFileTypeExport, typeId, "separatePages=0");
  const auto result = host().files().ExportFile(out.string(), typeId);
  ASSERT_EQ(result.status, 0) << result.refusal;
  const std::string svg = lm::testing::ReadText(out);
  EXPECT_EQ(Count(svg, "<a "), 2u);
  EXPECT_EQ(Count(svg, "</a>"), 2u);
  EXPECT_NE(svg.find("xmlns:xlink=\"http://www.w3.org/1999/xlink\""), std::string::npos);
  EXPECT_NE(svg.find("<a xlink:href=\"http://x.example/a%20b?c=1&amp;d=%222%22\" target=\"_top\">"), std::string::npos);
  // Both members' rectangles lie between the group's link and its end.
  const size_t groupLink = svg.find("<a xlink:href=\"http://group.example/\" target=\"_top\">");
  ASSERT_NE(groupLink, std::string::npos);
  const size_t end = svg.find("</a>", groupLink);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(Count(svg.substr(groupLink, end - groupLink), "<rect "), 2u);
  EXPECT_EQ(std::system(("xmllint --noout " + out.string()).c_str()), 0);
}

// An animated GIF object goes out as its stored file, all frames kept; the
// frame the object shows is the one it showed before the export.
TEST_F(SvgLinkTest, AnAnimatedGifKeepsItsFileAndTheFrameItShows) {
  // Two 1 x 1 frames of a two-colour GIF.
  const std::vector<uint8_t> frame = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00};
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF};
  for (int i = 0; i < 2; ++i) gif.insert(gif.end(), frame.begin(), frame.end());
  gif.push_back(0x3B);
  std::vector<uint8_t> block(lm::kAnimatedGifHeaderSize, 0);
  lm::AnimatedGifData header(block);
  header.SetWord(lm::kAnimatedGifSizeWord, uint32_t(gif.size()));
  header.SetWord(lm::kAnimatedGifWidthWord, 1);
  header.SetWord(lm::kAnimatedGifHeightWord, 1);
  header.SetWord(lm::kAnimatedGifCountWord, 2);
  header.SetCurrentFrame(2);
  block.insert(block.end(), gif.begin(), gif.end());
  for (int i = 0; i < 2; ++i) {
    uint8_t entry[lm::kAnimatedGifEntrySize] = {};
    lm::AnimatedGifData::StoreFrame(entry, {0, 0, 1, 1, 10, 0, 0});
    block.insert(block.end(), entry, entry + sizeof entry);
  }
  const lm::ObjectRef object = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectPlugin, object), 0);
  procs().SetObjectField(object, int32_t(lm::FourCC("AnGf")), lm::kFieldOwner);
  ASSERT_EQ(procs().SetObjectData(object, block.data(), uint32_t(block.size())), 0);
  const lm::FixedRect place{F(20), F(30), F(50), F(70)};
  procs().SetObjectFrame(object, &place);
  procs().RecalcObjectBounds(object, 0);
  Place(object);

  const fs::path out = folder.path() / "animated.svg";
  host().files().SetOptionText(lm::kFileTypeExport, typeId, "separatePages=0");
  const auto result = host().files().ExportFile(out.string(), typeId);
  ASSERT_EQ(result.status, 0) << result.refusal;
  const std::string svg = lm::testing::ReadText(out);
  const std::smatch found = [&] {
    std::smatch m;
    std::regex_search(svg, m, std::regex("<image [^>]*xlink:href=\"([^\"]+\\.gif)\""));
    return m;
  }();
  ASSERT_EQ(found.size(), 2u) << svg;
  const std::string written = lm::testing::ReadText(folder.path() / found[1].str());
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), gif);
  const auto* stored = static_cast<const uint8_t*>(procs().GetObjectRecord(object));
  ASSERT_NE(stored, nullptr);
  std::vector<uint8_t> after(stored, stored + block.size());
  EXPECT_EQ(lm::AnimatedGifData(after).CurrentFrame(), 2u);
  EXPECT_EQ(after, block);
}

TEST_F(SvgLinkTest, LinksThatNamePagesGoToThosePages) {
  // Pages "Intro" (the first), "Second" and "Empty", whose one layer goes:
  // the empty page has nothing to export.
  lm::PageService& pages = *host().services().page;
  ASSERT_EQ(pages.InsertPages(1, 1, 2, 0, nullptr), 0);
  ASSERT_EQ(pages.GetPageCount(), 3);
  ASSERT_EQ(pages.SetPageName(pages.GetPageByIndex(1), "Intro"), 0);
  ASSERT_EQ(pages.SetPageName(pages.GetPageByIndex(2), "Second"), 0);
  const lm::PageRef empty = pages.GetPageByIndex(3);
  ASSERT_EQ(pages.SetPageName(empty, "Empty"), 0);
  ASSERT_EQ(pages.RemoveLayer(empty, pages.GetLayerByIndex(empty, 1)), 0);
  ASSERT_EQ(pages.GoToPage(pages.GetPageByIndex(2)), 0);
  Assign(Rectangle(lm::FixedRect{F(10), F(10), F(40), F(60)}), "Intro");
  Assign(Rectangle(lm::FixedRect{F(50), F(10), F(80), F(60)}), "Empty");
  Assign(Rectangle(lm::FixedRect{F(90), F(10), F(120), F(60)}), "Intro page \xE9t\xE9");
  const struct {
    const char* options;
    const char* file;
    std::vector<std::string> links;
  } cases[] = {
      {"separatePages=0",
       "links.svg",
       {"<a xlink:href=\"#Intro\" target=\"_top\">", "<a xlink:href=\"#\">",
        "<a xlink:href=\"Intro%20page%20%C3%A9t%C3%A9\" target=\"_top\">"}},
      {"separatePages=1",
       "links-Second.svg",
       {"<a xlink:href=\"links-Intro.svg\" target=\"_self\">", "<a xlink:href=\"#\">",
        "<a xlink:href=\"Intro%20page%20%C3%A9t%C3%A9\" target=\"_top\">"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path folder = this->folder.path() / c.options;
    fs::create_directories(folder);
    host().files().SetOptionText(lm::kFileTypeExport, typeId, c.options);
    const auto result = host().files().ExportFile((folder / "links.svg").string(), typeId);
    ASSERT_EQ(result.status, 0) << result.refusal;
    const std::string svg = lm::testing::ReadText(folder / c.file);
    for (const std::string& link : c.links) EXPECT_NE(svg.find(link), std::string::npos) << link << "\n" << svg;
    EXPECT_EQ(Count(svg, "<a "), c.links.size()) << svg;
    EXPECT_EQ(std::system(("xmllint --noout '" + (folder / c.file).string() + "'").c_str()), 0);
  }
}

}  // namespace
