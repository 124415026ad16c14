// Table layout through the whole module: boxes in cells with spacers and
// definers, text cells aligned as their text, overlapping objects drawn into
// pictures without overlaps, text drawn with what it overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/files.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "htmlkit/html_doc_file.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"

namespace lm::webpage {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rect {
  int top, left, bottom, right;
};

class HtmlTableTest : public ::testing::Test {
 protected:
  explicit HtmlTableTest(std::initializer_list<std::string> names = {"webpage", "rasterport"}) {
    modules.Start(names);
    typeId = modules.host().files().LookUp(lm::kFileTypeExport, "htm");
    std::ifstream in(fs::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
    sample = json::parse(in);
  }
  // The sample's first rectangle and first text, moved to `frame`.
  json Shape(Rect r) {
    json o = sample["pages"][0]["layers"][0]["objects"][0];
    o["frame"] = {r.top, r.left, r.bottom, r.right};
    o["bounds"] = {r.top - 0.5, r.left - 0.5, r.bottom + 0.5, r.right + 0.5};
    return o;
  }
  json Text(Rect r, int alignment) {
    json o = sample["pages"][2]["layers"][0]["objects"][0];
    o["frame"] = o["bounds"] = {r.top, r.left, r.bottom, r.right};
    o["content"]["formats"][0]["alignment"] = alignment;
    return o;
  }
  // A text of `chars` whose runs start at the given characters with the
  // sample body's style changed by each run's members.
  json RichText(const std::string& chars, const std::vector<std::pair<int, json>>& runs) {
    json o = Text({40, 40, 80, 200}, 0);
    const json base = o["content"]["styles"][0];
    o["content"]["chars"] = chars;
    o["content"]["runs"] = json::array();
    o["content"]["styles"] = json::array();
    for (const auto& [first, change] : runs) {
      json style = base;
      style.update(change);
      o["content"]["runs"].push_back({{"first", first}, {"style", o["content"]["styles"].size()}});
      o["content"]["styles"].push_back(style);
    }
    return o;
  }
  // Exports a 300 x 200 page of `objects` with the option text; the page's HTML.
  std::string Export(const std::vector<json>& objects, const std::string& options = "") {
    json doc = sample;
    json page = doc["pages"][0];
    page["rect"] = {0.0, 0.0, 200.0, 300.0};
    page["layers"] = json::array({page["layers"][0]});
    page["layers"][0]["objects"] = objects;
    doc["pages"] = json::array({page});
    doc["document"]["pageSize"] = {300.0, 200.0};
    return ExportDocument(doc, options);
  }
  // Exports the document with the option text; its one page's HTML.
  std::string ExportDocument(const json& doc, const std::string& options) {
    const fs::path in = folder / "doc.json";
    std::ofstream(in) << doc.dump();
    lm::host::LoadDocumentFile(modules.host(), in);
    const fs::path out = folder / ("page" + std::to_string(++exports) + ".htm");
    modules.host().files().SetOptionText(lm::kFileTypeExport, typeId, "bCreateFolder=0 " + options);
    modules.host().files().SetFileOperationMode(lm::kFileOperationBatch);
    EXPECT_EQ(modules.host().files().ExportFile(out.string(), typeId).status, 0);
    modules.host().files().SetFileOperationMode(0);
    EXPECT_EQ(std::system(("tidy -q -e " + out.string() + " 2>/dev/null").c_str()), 0);
    return lm::testing::ReadText(out);
  }
  static std::vector<std::string> All(const std::string& html, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
      out.push_back(it->str());
    return out;
  }
  // The page's markup without its line breaks: the sample's title breaks
  // where the host breaks its lines.
  static std::string Unbroken(std::string html) {
    for (size_t at = html.find("<br>"); at != std::string::npos; at = html.find("<br>", at)) html.erase(at, 4);
    return html;
  }
  // The area of the images, in square pixels.
  static long ImageArea(const std::string& html) {
    long area = 0;
    const std::regex re(R"re(<img [^>]*width="(\d+)" height="(\d+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
      area += std::stol((*it)[1]) * std::stol((*it)[2]);
    return area;
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  uint32_t typeId = 0;
  json sample;
  int exports = 0;
};

TEST_F(HtmlTableTest, BoxesSitInCellsBetweenSpacersAndDefiners) {
  const std::string html = Export({Shape({20, 20, 60, 100}), Shape({100, 150, 180, 280})});
  EXPECT_EQ(All(html, "<table ").size(), 1u);
  EXPECT_NE(html.find(R"(<table border="0" cellpadding="0" cellspacing="0" summary="" width="300" bgcolor="#FFFFFF">)"),
            std::string::npos)
      << html;
  EXPECT_EQ(All(html, "<img ").size(), 2u);
  EXPECT_EQ(html.find("class=\"LmObject\""), std::string::npos);
  // Every empty cell is a spacer that keeps its size, or a definer.
  for (const std::string& td : All(html, "<td [^>]*></td>")) {
    const bool definer = td.find("width=\"1\"") != std::string::npos || td.find("height=\"1\"") != std::string::npos;
    EXPECT_NE(td.find("nowrap=\"nowrap\"") != std::string::npos, definer) << td;
  }
  for (const std::string& td : All(html, "<td [^>]*>\\s*<img")) EXPECT_EQ(td.find("nowrap"), std::string::npos) << td;
  // Positioned boxes on request; a centred table as the third mode.
  EXPECT_EQ(Export({Shape({20, 20, 60, 100})}, "iExportMode=2").find("<table"), std::string::npos);
  EXPECT_EQ(All(Export({Shape({20, 20, 60, 100})}, "iExportMode=2"), "class=\"LmObject\"").size(), 1u);
  EXPECT_NE(Export({Shape({20, 20, 60, 100})}, "iExportMode=3").find("align=\"center\""), std::string::npos);
}

TEST_F(HtmlTableTest, APictureShownTwiceIsOneFile) {
  for (const char* layout : {"iExportMode=1", "iExportMode=2"}) {
    const std::string html = Export({Shape({20, 20, 60, 100}), Shape({100, 150, 140, 230}), Shape({20, 150, 70, 200})},
                                    std::string("bSeparatePages=0 ") + layout);
    const std::vector<std::string> sources = All(html, R"re(src="[^"]*")re");
    // The two rectangles of one size share their picture, in either order.
    ASSERT_EQ(sources.size(), 3u) << layout;
    EXPECT_EQ(std::set<std::string>(sources.begin(), sources.end()).size(), 2u) << layout;
    const fs::path resources = folder / ("page" + std::to_string(exports) + "_res");
    EXPECT_EQ(std::distance(fs::directory_iterator(resources), fs::directory_iterator()), 2) << layout;
  }
}

TEST_F(HtmlTableTest, TextCellsAreAlignedAsTheirText) {
  const std::vector<std::pair<int, std::string>> cases = {{1, R"(valign="top" align="center")"},
                                                          {-1, R"(valign="top" align="right")"},
                                                          {0, R"(valign="top" align="left")"}};
  for (const auto& [alignment, attributes] : cases) {
    const std::string html = Export({Text({40, 40, 80, 200}, alignment), Shape({120, 40, 160, 200})});
    EXPECT_NE(html.find(attributes), std::string::npos) << html;
    EXPECT_NE(Unbroken(html).find("Lumaro sample drawing"), std::string::npos);
    EXPECT_EQ(All(html, "<img ").size(), 1u);
  }
}

TEST_F(HtmlTableTest, RunsOpenTheElementsOfWhatTheyChange) {
  const json plain = {{"style", 0}};
  const json red = {{"ink", {{"components", {65535, 0, 0, 0}}, {"flags", 0}, {"model", "rgb "}, {"tint", 65535}}}};
  json boldRed = red;
  boldRed["style"] = 1;
  struct Case {
    std::string chars;
    std::vector<std::pair<int, json>> runs;
    std::string markup;
  };
  // Text after a run's element stays inside its paragraph.
  const std::vector<Case> cases = {
      {"ab cd ef\rgh", {{0, plain}, {3, {{"style", 1}}}, {5, plain}}, "ab <b>cd</b> ef</div>"},
      {"ab cd ef", {{0, plain}, {3, {{"style", 2}}}, {5, plain}}, "ab <i>cd</i> ef</div>"},
      {"ab cd ef", {{0, plain}, {3, {{"style", 3}}}, {5, plain}}, "ab <i><b>cd</b></i> ef</div>"},
      {"ab cd", {{0, plain}, {3, boldRed}}, "ab <span style=\"font-weight: bold; color: #FF0000;\">cd</span>"},
      {"ab cd", {{0, plain}, {3, {{"style", 0x10}}}}, "<span style=\"text-shadow: #999999;\">cd</span>"},
      {"ab cd", {{0, plain}, {3, {{"style", 0x84}}}}, "<span style=\"text-decoration: underline;\">cd</span>"},
      {"ab cd", {{0, plain}, {3, {{"scale", {1, 2, 1, 1}}}}}, "font-stretch: extra-condensed;"},
      {"ab cd", {{0, plain}, {3, {{"shift", 2.0}, {"style", 0}}}}, "<span style=\"vertical-align: sub;\">cd</span>"},
      {"ab cd", {{0, plain}, {3, {{"shift", -2.0}, {"style", 0}}}}, "<span style=\"vertical-align: super;\">cd</span>"},
      // The box takes the size of most characters, the paragraph its first
      // run's, and a run what it changes of that.
      {"ab cdefghij",
       {{0, {{"style", 0}, {"size", 12.0}}}, {3, {{"style", 0}, {"size", 20.0}}}},
       "line-height: 24px; font-size: 20px;"},
      {"ab cdefghij",
       {{0, {{"style", 0}, {"size", 12.0}}}, {3, {{"style", 0}, {"size", 20.0}}}},
       "<div class=\"LmParagraph\" style=\"font-size: 12px;\">ab <span style=\"font-size: 20px;\">cdefghij</span>"},
      // Leading blanks keep their width; later ones stay blanks.
      {"   ab  cd", {{0, plain}}, ">&nbsp;&nbsp;&nbsp;ab  cd</div>"},
      // An empty paragraph keeps its height.
      {"ab\r\rcd", {{0, plain}}, "<div class=\"LmParagraph\">&nbsp;</div>"},
  };
  for (const Case& c : cases) {
    // Drawn rather than declared under the first text rule: shadows and stretches.
    for (const char* layout : {"iExportMode=1 iTextRendering=2", "iExportMode=2 iTextRendering=2"}) {
      const std::string html = Export({RichText(c.chars, c.runs)}, layout);
      EXPECT_NE(html.find(c.markup), std::string::npos) << layout << "\n" << html;
    }
  }
}

TEST_F(HtmlTableTest, TextTheMarkupCannotShowIsDrawnByTheTextRule) {
  auto turned = [this](double degrees) {
    json o = Text({40, 40, 80, 200}, 0);
    const double a = degrees * 3.14159265358979 / 180;
    o["transform"] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
    return o;
  };
  auto styled = [this](json change) {
    json o = Text({40, 40, 80, 200}, 0);
    o["content"]["styles"][0].update(change);
    return o;
  };
  auto with = [this](const std::function<void(json&)>& change) {
    json o = Text({40, 40, 80, 200}, 0);
    change(o);
    return o;
  };
  struct Case {
    const char* name;
    json text;
    bool markup[3];  // by iTextRendering 1, 2, 3 in CSS layout
  };
  const std::vector<Case> cases = {
      {"plain", Text({40, 40, 80, 200}, 0), {true, true, false}},
      {"turned by 1 degree", turned(1), {true, true, false}},
      {"turned by 2 degrees", turned(2), {false, true, false}},
      {"stretched by 3 %", styled({{"scale", {103, 100, 100, 100}}}), {true, true, false}},
      {"stretched by 10 %", styled({{"scale", {110, 100, 100, 100}}}), {false, true, false}},
      {"shadowed", styled({{"style", 0x10}}), {false, true, false}},
      {"beyond the page", Text({40, -20, 80, 200}, 0), {false, true, false}},
      // Markup has no vertical lines, and no slanted frame for painted text.
      {"vertical", with([](json& o) { o["content"]["flags"] = 0x400; }), {false, true, false}},
      {"painted in a slanted shape",
       with([](json& o) {
         o["fill"] = 0;
         o["content"]["shape"] = {{"kind", 16}, {"owner", "TexU"}, {"size", 24}};
       }),
       {false, true, false}},
      {"painted in a wrap shape",
       with([](json& o) {
         o["fill"] = 0;
         o["content"]["shape"] = {{"kind", 1}, {"owner", "TexU"}, {"size", 24}, {"bandHeight", 12}};
       }),
       {true, true, false}},
  };
  for (const Case& c : cases) {
    for (int rendering = 1; rendering <= 3; ++rendering) {
      const std::string html = Export({c.text}, "iExportMode=2 iTextRendering=" + std::to_string(rendering));
      EXPECT_EQ(Unbroken(html).find("Lumaro sample drawing") != std::string::npos, c.markup[rendering - 1])
          << c.name << " iTextRendering=" << rendering;
    }
  }
  // In table layout the second rule draws text turned or beyond the page.
  EXPECT_EQ(Export({turned(2)}, "iTextRendering=2").find("Lumaro sample drawing"), std::string::npos);
}

TEST_F(HtmlTableTest, OverlapsAreDrawnIntoPicturesThatDoNotOverlap) {
  // Two overlapping rectangles: one picture of the area around both, each
  // place once; one apart from them is a picture of its own.
  std::string html = Export({Shape({20, 20, 100, 100}), Shape({60, 60, 140, 140})});
  EXPECT_EQ(All(html, "<img ").size(), 1u) << html;
  EXPECT_EQ(ImageArea(html), 122 * 122) << html;
  html = Export({Shape({20, 20, 100, 100}), Shape({60, 60, 140, 140}), Shape({20, 200, 60, 240})});
  EXPECT_EQ(All(html, "<img ").size(), 2u) << html;
  EXPECT_EQ(ImageArea(html), 122 * 122 + 42 * 42) << html;
  // A rectangle inside another adds no picture.
  html = Export({Shape({20, 20, 100, 100}), Shape({40, 40, 60, 60})});
  EXPECT_EQ(All(html, "<img ").size(), 1u);
  // Text over a rectangle is drawn with it; with iTextRendering=2 it stays
  // text and the pictures go round it.
  const std::vector<json> over = {Shape({20, 20, 120, 280}), Text({40, 40, 80, 200}, 1)};
  html = Export(over);
  EXPECT_EQ(Unbroken(html).find("Lumaro sample drawing"), std::string::npos) << html;
  EXPECT_EQ(ImageArea(html), 102 * 262);
  html = Export(over, "iTextRendering=2");
  EXPECT_NE(Unbroken(html).find("Lumaro sample drawing"), std::string::npos) << html;
  EXPECT_EQ(ImageArea(html), 102 * 262 - 40 * 160);
}

// Links to the document's pages, in the forms of the set's layouts.
// Text that flows through linked frames: each paragraph is a box of its
// own at its first line, in either layout; a lead-in is a box of its width
// with the rest of its paragraph beside it.
TEST_F(HtmlTableTest, FramedTextIsABoxPerParagraphAtItsFirstLine) {
  json text = Text({40, 40, 120, 260}, 0);
  text["content"]["chars"] = "Alpha beta\rGamma";
  text["content"]["flags"] = 2;
  json lead = text;
  lead["content"]["formats"][0]["dropCap"] = 30 << 16;
  lead["content"]["formats"][0]["dropCapSize"] = {1, 2};
  json plain = text;
  plain["content"]["flags"] = 0;
  struct Case {
    const char* name;
    json object;
    std::vector<std::string> boxes;  // the characters of each, in order; "|" between its paragraphs
  };
  const std::vector<Case> cases = {
      {"two paragraphs", text, {"Alpha beta", "Gamma"}},
      {"a lead-in", lead, {"A", "lpha beta", "Gamma"}},
      {"not framed", plain, {"Alpha beta|Gamma"}},
  };
  const std::regex box(
      R"re(<div class="LmObject" style="position: absolute; left: (\d+)px; top: (\d+)px; width: (\d+)px;)re");
  for (const Case& c : cases) {
    const std::string css = Export({c.object}, "iExportMode=2");
    std::vector<std::smatch> found;
    for (auto it = std::sregex_iterator(css.begin(), css.end(), box); it != std::sregex_iterator(); ++it)
      found.push_back(*it);
    ASSERT_EQ(found.size(), c.boxes.size()) << c.name << "\n" << css;
    std::vector<std::string> shown;
    for (size_t i = 0; i < found.size(); ++i) {
      const size_t from = size_t(found[i].position(0));
      const size_t to = i + 1 < found.size() ? size_t(found[i + 1].position(0)) : css.size();
      std::string inside = std::regex_replace(css.substr(from, to - from), std::regex("<[^>]*>"), "");
      inside = std::regex_replace(inside, std::regex("^\\s+|\\s+$"), "");
      shown.push_back(std::regex_replace(inside, std::regex("\\s*\n\\s*"), "|"));
    }
    EXPECT_EQ(shown, c.boxes) << c.name << "\n" << css;
    if (c.boxes.size() > 1) {
      // The paragraphs stand where the host set their first lines.
      EXPECT_EQ(found[0][1], "40") << c.name;
      EXPECT_LT(std::stoi(found[0][2]), std::stoi(found.back()[2])) << c.name;
    }
    if (c.boxes.size() == 3) {
      EXPECT_EQ(found[0][3], "30") << "the lead-in's width";
      EXPECT_EQ(found[1][1], "70") << "the rest beside it";
      EXPECT_EQ(found[1][2], found[0][2]);
    }
    const std::string table = Export({c.object}, "iExportMode=1");
    EXPECT_EQ(All(table, R"re(<td [^>]*valign="top" align="left")re").size(), c.boxes.size()) << c.name << "\n"
                                                                                              << table;
  }
}

class HtmlPageLinkTest : public HtmlTableTest {
 protected:
  explicit HtmlPageLinkTest(std::initializer_list<std::string> names = {"webpage", "rasterport", "linkmarks"})
      : HtmlTableTest(names) {}
  // Pages named `names` (a name starting with "-" is a page without an
  // exportable layer), each with a rectangle; the first page's rectangle
  // links to `link`. The written files by name.
  // `objects` on the first page instead of the rectangle, and `links` of
  // them by their index from 1 (the first page's rectangle when none).
  std::map<std::string, std::string> ExportPages(const std::vector<std::string>& names, const std::string& link,
                                                 const std::string& options, const std::vector<json>& objects = {},
                                                 std::vector<std::pair<int, std::string>> links = {}) {
    if (links.empty()) links = {{1, link}};
    json doc = sample;
    json pages = json::array();
    for (const std::string& name : names) {
      json page = doc["pages"][0];
      page["name"] = name[0] == '-' ? name.substr(1) : name;
      page["layers"] = json::array({page["layers"][0]});
      page["layers"][0]["objects"] =
          pages.empty() && !objects.empty() ? json(objects) : json::array({Shape({20, 20, 60, 100})});
      page["layers"][0]["printable"] = name[0] != '-';
      pages.push_back(page);
    }
    doc["pages"] = pages;
    const fs::path in = folder / "pages.json";
    std::ofstream(in) << doc.dump();
    lm::host::LoadDocumentFile(modules.host(), in);
    lm::PageService& pages_ = *modules.host().services().page;
    lm::SuiteBroker* broker = nullptr;
    modules.host().procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    auto* suite = static_cast<lm::PictUrlEngSuite*>(table);
    for (const auto& [index, text] : links) {
      const lm::ObjectRef object = pages_.GetObjectByIndex(pages_.GetLayerByIndex(pages_.GetPageByIndex(1), 1), index);
      EXPECT_NE(object, 0);
      int32_t number = 0;
      EXPECT_EQ(suite->NewUrlEntry(&number, text.c_str()), 0);
      EXPECT_EQ(suite->SetObjectUrlIndex(object, number), 0);
    }
    const fs::path out = folder / ("set" + std::to_string(++exports));
    fs::create_directories(out);
    modules.host().files().SetOptionText(lm::kFileTypeExport, typeId, "bCreateFolder=0 " + options);
    modules.host().files().SetFileOperationMode(lm::kFileOperationBatch);
    EXPECT_EQ(modules.host().files().ExportFile((out / "site.htm").string(), typeId).status, 0);
    modules.host().files().SetFileOperationMode(0);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(out)) {
      if (entry.path().extension() != ".htm") continue;
      files[entry.path().filename().string()] = lm::testing::ReadText(entry.path());
      EXPECT_EQ(std::system(("tidy -q -e " + entry.path().string() + " 2>/dev/null").c_str()), 0) << entry.path();
    }
    return files;
  }
};

TEST_F(HtmlPageLinkTest, PageNamesLinkToThePagesAsTheSetWritesThem) {
  struct Case {
    const char* name;
    std::vector<std::string> pages;
    std::string link, options, file, anchor;
  };
  const std::vector<Case> cases = {
      {"one file",
       {"Start", "My Page", "End"},
       "My Page",
       "bSeparatePages=0",
       "site.htm",
       R"(<a href="#My_Page" target="_top">)"},
      {"page files alone",
       {"Start", "My Page", "End"},
       "My Page",
       "bGenerateMainFile=0",
       "site-Start.htm",
       R"(<a href="site-My_Page.htm" target="_self">)"},
      {"a frame set counts the listed pages",
       {"Start", "-Hidden", "My Page"},
       "My Page",
       "",
       "site-Start.htm",
       R"(<a href="JavaScript:GoToPage(2,'site-My_Page.htm');" target="_self">)"},
      {"a page the set does not list",
       {"Start", "-Hidden", "My Page"},
       "Hidden",
       "",
       "site-Start.htm",
       R"(<a href="site-Hidden.htm" target="_top">)"},
      {"a web address",
       {"Start", "End"},
       "http://x.example/a",
       "",
       "site-Start.htm",
       R"(<a href="http://x.example/a" target="_top">)"},
  };
  for (const Case& c : cases) {
    const auto files = ExportPages(c.pages, c.link, c.options);
    ASSERT_TRUE(files.contains(c.file)) << c.name;
    const std::string& html = files.at(c.file);
    EXPECT_NE(html.find(c.anchor), std::string::npos) << c.name << "\n" << html;
    // The page files of a frame set carry the page script, and only they.
    EXPECT_EQ(html.find("function GoToPage(idxPage, strPage)") != std::string::npos, c.options.empty()) << c.name;
  }
  // The anchor of the first case is the sheet's id.
  EXPECT_NE(ExportPages({"Start", "My Page"}, "My Page", "bSeparatePages=0")["site.htm"].find(R"(id="My_Page")"),
            std::string::npos);
  // Page names that are not safe in a script string are escaped for it.
  EXPECT_EQ(lm::htmlkit::JsStringInAttribute(R"(it's "a" \ </script>)"), R"(it\'s \"a\" \\ <\/script>)");
}

TEST_F(HtmlPageLinkTest, LinksInsideAPictureMakeAnImageMap) {
  // Two linked rectangles inside a larger one are drawn into its picture.
  const std::vector<json> objects = {Shape({10, 10, 190, 290}), Shape({30, 30, 60, 100}), Shape({30, 150, 60, 250})};
  std::string html;
  // The areas are in the picture's pixels whatever the screen's resolution.
  for (const int32_t resolution : {72, 96, 144}) {
    modules.host().globals().screenResolution = resolution;
    html = ExportPages({"Start", "End"}, "", "bSeparatePages=0", objects,
                       {{2, "http://x.example/a"}, {3, "http://x.example/b"}})["site.htm"];
    EXPECT_EQ(All(html, "<img ").size(), 2u) << html;
    const std::vector<std::string> usemap = All(html, R"re(usemap="#map\d{5}")re");
    ASSERT_EQ(usemap.size(), 1u) << html;
    EXPECT_NE(html.find("<map name=\"" + usemap[0].substr(9, 8) + "\">"), std::string::npos) << html;
    // Areas in the picture's pixels (its corner at 9, 9), the topmost first.
    EXPECT_NE(html.find(R"(<area href="http://x.example/b" target="_top" alt="" shape="rect" coords="141,21,241,51">)"),
              std::string::npos)
        << resolution << "\n"
        << html;
    EXPECT_NE(html.find(R"(<area href="http://x.example/a" target="_top" alt="" shape="rect" coords="21,21,91,51">)"),
              std::string::npos)
        << resolution;
    EXPECT_LT(html.find("x.example/b"), html.find("x.example/a"));
  }
  modules.host().globals().screenResolution = 72;
  // One link over the whole picture is a link around it, without a map.
  html =
      ExportPages({"Start", "End"}, "http://x.example/c", "bSeparatePages=0", {Shape({10, 10, 190, 290})})["site.htm"];
  EXPECT_EQ(html.find("<map"), std::string::npos);
  EXPECT_NE(html.find(R"(<a href="http://x.example/c" target="_top">)"), std::string::npos) << html;
}

// Links on runs of text, given through the URL palette: the fixture's
// "sans" (characters 6 to 10) links to http://www.example.org in the link
// look (underlined, blue).
class HtmlRunLinkTest : public HtmlTableTest {
 protected:
  HtmlRunLinkTest() : HtmlTableTest({"webpage", "rasterport", "linkmarks"}) {
    std::ifstream in(fs::path(LUMARO_TEST_DIR) / "data/linked-run.json");
    linked = json::parse(in);
  }
  json& Content(json& doc) { return doc["pages"][0]["layers"][0]["objects"][0]["content"]; }
  json linked;
};

TEST_F(HtmlRunLinkTest, ALinkedRunOpensItsOwnLinkInItsOwnLook) {
  json blue = linked;
  for (json& style : Content(blue)["styles"]) {
    style["ink"] = Content(linked)["styles"][1]["ink"];
    style["style"] = 0;
  }
  // The paragraph opens with the linked run: the rest of it stays unlinked.
  json first = linked;
  Content(first)["runs"][0]["style"] = 1;
  Content(first)["runs"][1] = {{"first", 5}, {"style", 0}};
  struct Case {
    const char* name;
    json doc;
    std::string anchor, text;
  };
  const std::string href = R"(<a href="http://www.example.org" target="_top" )";
  const std::vector<Case> cases = {
      {"in the link look", linked,
       R"(<span style="text-decoration: underline; color: #0000FF;">)" + href +
           R"(style="text-decoration: underline; color: #0000FF;">sans</a></span>)",
       "sans"},
      {"a link alone keeps the run's colour", blue, href + R"(style="text-decoration: none; color: #0000FF;">sans</a>)",
       "sans"},
      {"at the paragraph's start", first, href + R"(style="text-decoration: underline; color: #0000FF;">Plain</a>)",
       "Plain"},
  };
  for (const Case& c : cases) {
    for (const char* layout : {"iExportMode=1", "iExportMode=2"}) {
      const std::string html = ExportDocument(c.doc, std::string("bSeparatePages=0 ") + layout);
      EXPECT_NE(html.find(c.anchor), std::string::npos) << c.name << " " << layout << "\n" << html;
      const std::vector<std::string> links = All(html, "<a [^>]*>[^<]*</a>");
      ASSERT_EQ(links.size(), 1u) << c.name << " " << layout;
      EXPECT_EQ(links[0].substr(links[0].find('>') + 1, c.text.size() + 4), c.text + "</a>") << c.name;
    }
  }
}

TEST_F(HtmlRunLinkTest, ALinkedRunDrawnIntoAPictureIsAnAreaOfIt) {
  const std::string html = ExportDocument(linked, "bSeparatePages=0 iExportMode=1 iTextRendering=3");
  EXPECT_EQ(html.find("<a "), std::string::npos) << html;
  const std::vector<std::string> areas = All(html, "<area [^>]*>");
  ASSERT_EQ(areas.size(), 1u) << html;
  EXPECT_EQ(areas[0].find(R"(<area href="http://www.example.org" target="_top" alt="" shape="rect" coords=")"), 0u)
      << areas[0];
  EXPECT_EQ(All(html, R"re(<img [^>]*usemap="#map\d{5}")re").size(), 1u);
}

// Web objects through the stand-in owner, which fills its frame red in the
// normal look, green in the rollover look and blue pressed.
class HtmlWebObjectTest : public HtmlPageLinkTest {
 protected:
  // Every case under every layout.
  template <typename Case>
  static std::vector<std::pair<Case, std::string>> Cross(const std::vector<Case>& cases,
                                                         const std::vector<std::string>& layouts) {
    std::vector<std::pair<Case, std::string>> out;
    for (const Case& c : cases)
      for (const std::string& layout : layouts) out.push_back({c, layout});
    return out;
  }
  HtmlWebObjectTest() : HtmlPageLinkTest({"webpage", "rasterport", "webbuttonprobe", "linkmarks"}) {}
  // Counts of the normal, rollover and pressed drawings and the look word.
  static json WebObject(Rect r, std::vector<int32_t> words) {
    const std::string text = lm::host::docfile::EncodeBase64(words.data(), words.size() * sizeof(int32_t));
    const json frame = {r.top, r.left, r.bottom, r.right};
    return {{"kind", 52},      {"owner", "CWEB"}, {"frame", frame},
            {"bounds", frame}, {"plugin", text},  {"pluginSize", int(words.size() * sizeof(int32_t))}};
  }
  // The text after `from` up to `to`; empty when `from` is missing.
  static std::string Between(const std::string& html, const std::string& from, const std::string& to) {
    const size_t at = html.find(from);
    if (at == std::string::npos) return {};
    const size_t start = at + from.size();
    return html.substr(start, html.find(to, start) - start);
  }
};

TEST_F(HtmlWebObjectTest, LooksBecomePicturesSwappedUnderThePointer) {
  struct Case {
    const char* name;
    std::vector<int32_t> words;
    std::vector<std::string> events;  // onmouseover, onmouseout, onmousedown, onmouseup: the look shown
    size_t pictures;
  };
  const std::vector<Case> cases = {
      {"rollover and pressed", {1, 1, 1, 0}, {"over", "normal", "down", "over"}, 3},
      {"pressed only", {1, 0, 1, 0}, {"", "", "down", "normal"}, 2},
      {"rollover only, shown pressed", {1, 1, 0, 1}, {"over", "normal", "", ""}, 2},
      {"no other look", {1, 0, 0, 0}, {"", "", "", ""}, 1},
      {"a cut record", {1, 1}, {"", "", "", ""}, 1},
  };
  for (const auto& [c, layout] : Cross(cases, {"iExportMode=2", "iExportMode=1"})) {
    // Before a rectangle in the drawing order.
    const std::string html =
        Export({WebObject({20, 20, 60, 100}, c.words), Shape({100, 150, 140, 230})}, layout + " bSeparatePages=0");
    const std::vector<std::string> sources = All(html, R"re(src="[^"]*")re");
    ASSERT_EQ(sources.size(), 2u) << c.name << "\n" << html;
    // A web object comes last, above the rectangle; a cut record is a
    // plain object in its place.
    if (layout == "iExportMode=2") {
      EXPECT_EQ(html.find("left: 149px") < html.find("left: 20px"), c.words.size() == 4) << c.name;
    }
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(html, shown, std::regex(R"re(<img [^>]*src="([^"]*)" alt="" width="80")re")))
        << c.name << " " << layout << "\n"
        << html;
    const std::string normal = shown[1];
    const fs::path resources = folder / ("page" + std::to_string(exports) + "_res");
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(resources), fs::directory_iterator())), c.pictures + 1)
        << c.name;
    // The record keeps the look it was stored with.
    lm::PageService& pages = *modules.host().services().page;
    const lm::ObjectRef object = pages.GetObjectByIndex(pages.GetLayerByIndex(pages.GetPageByIndex(1), 1), 1);
    if (c.words.size() == 4) {
      EXPECT_EQ(static_cast<const int32_t*>(modules.host().procs().GetObjectRecord(object))[3], c.words[3]) << c.name;
    }
    const bool swaps = c.pictures > 1;
    const std::vector<std::string> names = All(html, R"re(<img name="img[a-z0-9]{8}")re");
    ASSERT_EQ(names.size(), swaps ? 1u : 0u) << c.name << "\n" << html;
    if (!swaps) {
      EXPECT_EQ(html.find("<a "), std::string::npos) << c.name;
      EXPECT_EQ(html.find("<script"), std::string::npos) << c.name;
      continue;
    }
    const std::string name = names[0].substr(11, 11);
    const std::string anchor = Between(html, "<a href=\"#\"", ">") + " ";
    ASSERT_FALSE(anchor.empty()) << c.name << "\n" << html;
    // Each event swaps in a picture of the look it names; the preload
    // script loads the others ahead.
    std::map<std::string, std::string> looks = {{"normal", normal}};
    for (const char* look : {"over", "down"}) {
      const std::string preload = Between(html, "var " + name + "_" + look + " = new Image; ", ";");
      if (preload.empty()) continue;
      const size_t quote = preload.find('\'');
      looks[look] = preload.substr(quote + 1, preload.rfind('\'') - quote - 1);
    }
    const char* events[] = {"onmouseover", "onmouseout", "onmousedown", "onmouseup"};
    for (size_t e = 0; e < 4; ++e) {
      const std::string event = Between(anchor, std::string(" ") + events[e] + "=\"", "\"");
      if (c.events[e].empty()) {
        EXPECT_EQ(anchor.find(events[e]), std::string::npos) << c.name << " " << events[e];
        continue;
      }
      ASSERT_TRUE(looks.contains(c.events[e])) << c.name << " " << c.events[e] << "\n" << html;
      EXPECT_EQ(event, "ChangeImage( '" + name + "', '" + looks[c.events[e]] + "' ); return true;") << c.name;
    }
    std::set<std::string> distinct;
    for (const auto& [look, src] : looks) distinct.insert(src);
    EXPECT_EQ(distinct.size(), c.pictures) << c.name;
    EXPECT_NE(html.find("function ChangeImage( strImage, strSource )"), std::string::npos) << c.name;
    EXPECT_LT(html.find("<script"), html.find("</body>")) << c.name;
  }
}

TEST_F(HtmlWebObjectTest, ALinkedButtonSwapsInsideItsLink) {
  for (const std::string layout : {"iExportMode=1", "iExportMode=2"}) {
    const std::string html = ExportPages({"Start"}, "http://x.example/b", "bSeparatePages=0 " + layout,
                                         {WebObject({20, 20, 60, 100}, {1, 1, 0, 0})})["site.htm"];
    // One link: the object's, carrying the swap; no link to "#".
    const std::vector<std::string> anchors = All(html, "<a [^>]*>");
    ASSERT_EQ(anchors.size(), 1u) << layout << "\n" << html;
    EXPECT_EQ(anchors[0].find(R"(<a href="http://x.example/b" target="_top" onmouseover="ChangeImage( 'img)"), 0u)
        << anchors[0];
    EXPECT_NE(anchors[0].find("onmouseout="), std::string::npos);
  }
}

}  // namespace
}  // namespace lm::webpage
