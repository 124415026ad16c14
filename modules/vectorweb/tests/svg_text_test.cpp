// Text objects exported as SVG text: the group at the object's place, a
// "text" per laid-out line anchored by its paragraph's alignment, "tspan"s
// for runs whose style differs from their line's, and the texts that are
// left to the host's drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/files.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kSentence = "The quick brown fox jumps over the lazy dog while five boxing wizards jump quickly.";

json Style(const char* font, double size, int face = 0) { return {{"font", font}, {"size", size}, {"style", face}}; }

// A text object of one paragraph format; `runs` are {first, style index}.
json TextObject(int id, std::vector<double> rect, const std::string& chars, std::vector<json> styles,
                std::vector<std::pair<int, int>> runs = {{0, 0}}, int alignment = 0) {
  json runList = json::array();
  for (auto [first, style] : runs) runList.push_back({{"first", first}, {"style", style}});
  return {{"id", id},
          {"kind", 2},
          {"bounds", rect},
          {"frame", rect},
          {"fill", 0},
          {"content",
           {{"chars", chars},
            {"styles", styles},
            {"runs", runList},
            {"formats", {{{"alignment", alignment}}}},
            {"paragraphs", {{{"first", 0}, {"format", 0}}}}}}};
}

std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back(it->size() > 1 ? (*it)[1].str() : (*it)[0].str());
  return found;
}

class SvgTextTest : public ::testing::Test {
 protected:
  SvgTextTest() {
    modules.Start({"vectorweb", "linkmarks", "rasterport"});
    typeId = host().files().LookUp(lm::kFileTypeExport, "svg");
  }
  lm::host::Host& host() { return modules.host(); }

  void Load(const std::vector<json>& objects, const std::string& name) {
    std::ifstream base(fs::path(LUMARO_SOURCE_DIR) / "samples/styled-text.json");
    json doc = json::parse(base);
    doc["pages"][0]["layers"][0]["objects"] = objects;
    const fs::path in = folder.path() / (name + ".json");
    std::ofstream(in) << doc.dump();
    lm::host::LoadDocumentFile(host(), in);
  }
  std::string ExportLoaded(const std::string& name) {
    const fs::path out = folder.path() / (name + ".svg");
    host().files().SetOptionText(lm::kFileTypeExport, typeId, "separatePages=0");
    const auto result = host().files().ExportFile(out.string(), typeId);
    EXPECT_EQ(result.status, 0) << result.refusal;
    EXPECT_EQ(std::system(("xmllint --noout " + out.string()).c_str()), 0);
    return lm::testing::ReadText(out);
  }
  // Exports a one-page document holding `objects` and answers its SVG.
  std::string Export(const std::vector<json>& objects, const std::string& name = "text") {
    Load(objects, name);
    return ExportLoaded(name);
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  uint32_t typeId = 0;
};

TEST_F(SvgTextTest, TheGroupSitsAtTheObjectAndEachLineIsAnchoredByItsAlignment) {
  // Frames 160 points wide at left 100: the sentence wraps into lines.
  struct Case {
    int alignment;
    const char* anchor;  // text-anchor, empty for none
    double anchorAt;     // the anchor's x within the frame, as a share of its width
  } cases[] = {{0, "", 0.0}, {-1, "end", 1.0}, {1, "middle", 0.5}, {4, "", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    const std::string svg =
        Export({TextObject(1, {50, 100, 250, 260}, kSentence, {Style("DejaVu Sans", 12)}, {{0, 0}}, c.alignment)});
    EXPECT_NE(svg.find("<g transform=\"translate(100,50)\" xml:space=\"preserve\""), std::string::npos) << svg;
    const std::vector<std::string> lines = All(svg, "<text [^>]*>");
    ASSERT_GE(lines.size(), 3u) << svg;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const int x = std::stoi(All(line, "x=\"(-?\\d+)px\"").at(0));
      if (*c.anchor != '\0') {
        EXPECT_NE(line.find(std::string("text-anchor=\"") + c.anchor + "\""), std::string::npos) << line;
        // Ragged lines end (or centre) within the frame's last word's width.
        EXPECT_NEAR(x, 160 * c.anchorAt, 160 * c.anchorAt * 0.25 + 1) << line;
      } else {
        EXPECT_EQ(line.find("text-anchor"), std::string::npos) << line;
        EXPECT_EQ(x, 0) << line;
      }
      // Justified lines are stretched to the frame's width, all but the
      // paragraph's last.
      const std::vector<std::string> length = All(line, "textLength=\"(\\d+)px\"");
      if (c.alignment == 4 && i + 1 < lines.size()) {
        ASSERT_EQ(length.size(), 1u) << line;
        EXPECT_NEAR(std::stoi(length[0]), 160, 3) << line;
      } else {
        EXPECT_TRUE(length.empty()) << line;
      }
    }
  }
}

TEST_F(SvgTextTest, LinesSitOnTheHostsBaselinesAndHoldTheirCharacters) {
  const std::string svg = Export({TextObject(1, {0, 0, 200, 160}, kSentence, {Style("DejaVu Sans", 12)})});
  const std::vector<std::string> ys = All(svg, "<text [^>]*y=\"(\\d+)px\"");
  ASSERT_GE(ys.size(), 3u) << svg;
  // A 12-point line at the frame's top has its baseline at the font's ascent
  // (DejaVu Sans: 0.93 of the size); the lines below step by the line height.
  EXPECT_EQ(std::stoi(ys[0]), 11);
  const int step = std::stoi(ys[1]) - std::stoi(ys[0]);
  EXPECT_GE(step, 13);
  EXPECT_LE(step, 15);
  for (size_t i = 2; i < ys.size(); ++i) EXPECT_NEAR(std::stoi(ys[i]) - std::stoi(ys[i - 1]), step, 1);
  // The lines' characters are the text's, the blanks they wrapped at aside.
  std::string joined;
  for (const std::string& line : All(svg, "<text [^>]*>([^<]*)</text>")) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, kSentence);
}

TEST_F(SvgTextTest, ARunOfAnotherStyleIsATspanOfWhatDiffers) {
  // "plain bold plain italic-red": bold from 6, plain again from 10, then a
  // red italic serif run of another size.
  json red = Style("DejaVu Serif", 18, 2);
  red["ink"] = {{"components", {65535, 0, 0, 0}}, {"flags", 0}, {"model", "rgb "}, {"tint", 65535}};
  const std::string svg = Export(
      {TextObject(1, {20, 20, 120, 400}, "plain bold plain serif",
                  {Style("DejaVu Sans", 12), Style("DejaVu Sans", 12, 1), red}, {{0, 0}, {6, 1}, {10, 0}, {17, 2}})});
  EXPECT_NE(svg.find("style=\"font-family: &#39;DejaVu Sans&#39;, sans-serif; font-size: 12px; fill: #000;\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find(">plain <tspan style=\"font-weight: bold;\">bold</tspan> plain <tspan style=\"font-family: "
                     "&#39;DejaVu Serif&#39;, serif; font-size: 18px; font-style: italic; fill: #F00;\">serif</tspan>"
                     "</text>"),
            std::string::npos)
      << svg;
}

TEST_F(SvgTextTest, TrackingUnderlineAndStrikeAreTheirDeclarations) {
  json tracked = Style("DejaVu Sans", 12, 0x04 | 0x80);
  tracked["kerning"] = 5.0;
  const std::string svg = Export({TextObject(1, {20, 20, 120, 400}, "HHHHH", {tracked})});
  EXPECT_NE(svg.find("text-decoration: underline line-through;"), std::string::npos) << svg;
  EXPECT_NE(svg.find("letter-spacing: 5px;"), std::string::npos) << svg;
}

// A text SVG text cannot show goes out as one picture of the host's drawing
// of it, masked by its coverage: no glyph outlines, and the picture's file
// holds the text's ink.
// The text set in a slanted shape of its frame.
json Shaped(json text) {
  text["content"]["shape"] = {{"kind", 16}, {"owner", "TexU"}, {"size", 24}};
  return text;
}

TEST_F(SvgTextTest, TextThatSvgCannotShowGoesOutAsAPicture) {
  json outlined = Style("DejaVu Sans", 12, 0x08);
  struct Case {
    const char* what;
    json object;
  } cases[] = {
      {"partly outside the page", TextObject(1, {700, 20, 820, 300}, "Off the page", {Style("DejaVu Sans", 12)})},
      {"outlined run", TextObject(1, {20, 20, 120, 300}, "Outlined", {outlined})},
      {"painted in a slanted shape", Shaped(TextObject(1, {20, 20, 120, 300}, "Slanted", {Style("DejaVu Sans", 12)}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string svg = Export({c.object});
    EXPECT_EQ(svg.find("<text"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("<use "), std::string::npos) << svg;
    const std::vector<std::string> images = All(svg, "<image [^>]*xlink:href=\"([^\"]+)\"");
    // The picture, after the mask its coverage makes.
    ASSERT_EQ(images.size(), 2u) << svg;
    ASSERT_EQ(All(svg, "<mask ").size(), 1u) << svg;
    for (const std::string& name : images) EXPECT_TRUE(fs::exists(folder.path() / name)) << name;
    // The coverage holds the glyphs fully and the ground not at all
    // (ImageMagick's reading of the mask's file).
    const fs::path level = folder.path() / "level.txt";
    ASSERT_EQ(std::system(("convert '" + (folder.path() / images[0]).string() +
                           "' -colorspace Gray -format '%[fx:minima] %[fx:maxima]' info: > '" + level.string() + "'")
                              .c_str()),
              0);
    std::istringstream levels(lm::testing::ReadText(level));
    double low = 1, high = 0;
    levels >> low >> high;
    EXPECT_LT(low, 0.05);
    EXPECT_GT(high, 0.95);
  }
}

// The picture of a text keeps its transparency: between the glyphs the
// rectangle under the text shows in librsvg's rendering of the page.
TEST_F(SvgTextTest, ATextsPictureLetsWhatLiesUnderItShow) {
  std::ifstream base(fs::path(LUMARO_SOURCE_DIR) / "samples/styled-text.json");
  json doc = json::parse(base);
  doc["inks"].push_back({{"color", {{"components", {65535, 0, 0, 0}}, {"model", "rgb "}, {"tint", 65535}}},
                         {"name", "Red"},
                         {"type", "solid"}});
  const json red = {
      {"bounds", {20, 20, 120, 300}}, {"fill", 1}, {"flags", {"closed"}}, {"frame", {20, 20, 120, 300}}, {"kind", 4}};
  doc["pages"][0]["layers"][0]["objects"] = {
      red, TextObject(2, {20, 20, 120, 300}, "Outlined", {Style("DejaVu Sans", 12, 0x08)})};
  const fs::path in = folder.path() / "under.json";
  std::ofstream(in) << doc.dump();
  lm::host::LoadDocumentFile(host(), in);
  const std::string svg = ExportLoaded("under");
  ASSERT_NE(svg.find("<image "), std::string::npos) << svg;
  ASSERT_NE(svg.find("<mask "), std::string::npos) << svg;
  const fs::path png = folder.path() / "under.png";
  ASSERT_EQ(std::system(("cd '" + folder.path().string() + "' && rsvg-convert under.svg -o under.png").c_str()), 0);
  // Pixels (x, y) read back by ImageMagick: beside the word, inside the text's box.
  const auto pixel = [&](int x, int y) {
    const fs::path at = folder.path() / "pixel.txt";
    const std::string command = "convert '" + png.string() +
                                "' -format '%[fx:int(255*u.r)],%[fx:int(255*u.g)]' -crop 1x1+" + std::to_string(x) +
                                "+" + std::to_string(y) + " info: > '" + at.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return lm::testing::ReadText(at);
  };
  EXPECT_EQ(pixel(250, 100), "255,0");
  EXPECT_EQ(pixel(150, 60), "255,0");
  // The word itself is drawn in black over the red.
  const fs::path dark = folder.path() / "dark.txt";
  ASSERT_EQ(std::system(("convert '" + png.string() +
                         "' -crop 60x16+20+20 -colorspace Gray -format '%[fx:minima]' info: > '" + dark.string() + "'")
                            .c_str()),
            0);
  EXPECT_LT(std::stod(lm::testing::ReadText(dark)), 0.2);
}

TEST_F(SvgTextTest, CharactersXmlForbidsAreLeftOutAndQuotesEscaped) {
  const std::string svg =
      Export({TextObject(1, {20, 20, 120, 400}, std::string("a\x01<b>&\"c'\x1f d"), {Style("DejaVu Sans", 12)})});
  EXPECT_NE(svg.find(">a&lt;b&gt;&amp;&quot;c&#39; d</text>"), std::string::npos) << svg;
}

}  // namespace
