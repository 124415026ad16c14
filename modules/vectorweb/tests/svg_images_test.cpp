// Pictures on an SVG page: the "image" element, the link around a picture
// one link covers, the invisible areas of several links, the events that
// swap a web button's pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exportkit/markup.h"
#include "svg_images.h"
#include "svg_markup.h"

namespace {

using lm::vectorweb::SvgMapArea;
using lm::vectorweb::SvgRollover;

class StringOutput : public lm::exportkit::MarkupOutput {
 public:
  int32_t WriteRaw(const char* text, int32_t lineEnd) override {
    text_ += text != nullptr ? text : "";
    if (lineEnd != 0) text_ += "\n";
    return 1;
  }
  int32_t WriteBreak() override {
    text_ += "\n";
    return 1;
  }
  bool XmlEmptyTags() const override { return true; }
  // The writers hand attribute values already fit for XML.
  const char* ToOutputText(const char*, uint32_t) override { return nullptr; }
  std::string text_;
};

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

SvgMapArea Box(double left, double top, double right, double bottom, const char* link) {
  return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, link};
}

std::string Written(const std::vector<SvgMapArea>& areas, const SvgRollover* rollover) {
  lm::exportkit::MarkupNode root(true);
  EXPECT_NE(root.AddChild(lm::vectorweb::kNameG, lm::exportkit::kMarkupOpen, 1), 0);
  EXPECT_EQ(
      lm::vectorweb::WriteImage(root, lm::Rect32{20, 10, 70, 110}, "", "./p_res/a.gif", "", rollover, areas, nullptr),
      1);
  while (root.openChild() != nullptr) root.CloseChild(1);
  StringOutput out;
  EXPECT_NE(root.Write(out, 1), 0);
  return out.text_;
}

TEST(SvgImageMarkupTest, PicturesTheirLinksMapsAndRollovers) {
  const SvgRollover over{"n.gif", "o.gif", ""}, down{"n.gif", "", "d.gif"};
  const struct {
    const char* what;
    std::vector<SvgMapArea> areas;
    const SvgRollover* rollover;
    std::vector<std::string> present;
    size_t links, polygons;
  } cases[] = {
      {"plain",
       {},
       nullptr,
       {"<image x=\"10px\" y=\"20px\" width=\"100px\" height=\"50px\" xlink:href=\"./p_res/a.gif\""},
       0,
       0},
      {"one covering link",
       {Box(0, 0, 100, 50, "http://a.example/")},
       nullptr,
       {"<a xlink:href=\"http://a.example/\""},
       1,
       0},
      {"covering link of a rollover", {Box(0, 0, 100, 50, "http://a.example/")}, &over, {"onmouseover"}, 0, 0},
      {"links A, A, B",
       {Box(0, 0, 10, 10, "A"), Box(20, 0, 30, 10, "A"), Box(40, 0, 50, 10, "B")},
       nullptr,
       {"<g transform=\"translate(10,20)\" stroke=\"none\" fill=\"#FFF\" fill-opacity=\"0\">",
        "<polygon points=\"0.000,0.000 10.000,0.000 10.000,10.000 0.000,10.000 \""},
       2,
       3},
      {"over look",
       {},
       &over,
       {"onmouseover=\"evt.target.setAttribute(&#39;xlink:href&#39;, &#39;o.gif&#39;);\"",
        "onmouseout=\"evt.target.setAttribute(&#39;xlink:href&#39;, &#39;n.gif&#39;);\""},
       0,
       0},
      {"down look only",
       {},
       &down,
       {"onmousedown=\"evt.target.setAttribute(&#39;xlink:href&#39;, &#39;d.gif&#39;);\"",
        "onmouseup=\"evt.target.setAttribute(&#39;xlink:href&#39;, &#39;n.gif&#39;);\""},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string svg = Written(c.areas, c.rollover);
    for (const std::string& text : c.present) EXPECT_NE(svg.find(text), std::string::npos) << text << "\n" << svg;
    EXPECT_EQ(Occurrences(svg, "<a "), c.links) << svg;
    EXPECT_EQ(Occurrences(svg, "<polygon "), c.polygons) << svg;
    EXPECT_EQ(Occurrences(svg, "<image "), 1u) << svg;
    if (c.rollover == nullptr || c.rollover->over.empty()) {
      EXPECT_EQ(Occurrences(svg, "onmouseover"), 0u) << svg;
    }
    if (c.rollover == nullptr || c.rollover->down.empty()) {
      EXPECT_EQ(Occurrences(svg, "onmousedown"), 0u) << svg;
    }
  }
  // A, A, B: the first link holds two polygons.
  const std::string svg = Written(cases[3].areas, nullptr);
  const size_t first = svg.find("<a "), end = svg.find("</a>", first);
  EXPECT_EQ(Occurrences(svg.substr(first, end - first), "<polygon "), 2u) << svg;
}

TEST(SvgImageMarkupTest, FileNamesInEventsAreScriptStringsFitForXml) {
  const SvgRollover names{"it's.gif", "a\"b.gif", ""};
  const std::string svg = Written({}, &names);
  EXPECT_NE(svg.find("&#39;it\\&#39;s.gif&#39;"), std::string::npos) << svg;
  EXPECT_NE(svg.find("&#39;a\\&quot;b.gif&#39;"), std::string::npos) << svg;
}

}  // namespace
