// The two wizards' own actions: the settings each answer makes, the values
// shown again on the next run, the series names Save to Web takes, and the
// document Document Setup makes at Finish.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "doc_setup.h"
#include "host/documents.h"
#include "host/host.h"
#include "save_to_web.h"
#include "sdk/dimension_records.h"
#include "sdk/dimension_unit_styles.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "wizard_test_host.h"

namespace lm::guidedsteps {
namespace {

WizardAnswer Choice(const std::string& name, int32_t value) {
  WizardAnswer answer;
  answer.name = name;
  answer.kind = AnswerKind::kInteger;
  answer.integer = value;
  return answer;
}
WizardAnswer Text(const std::string& name, const std::string& text) {
  WizardAnswer answer;
  answer.name = name;
  answer.text = text;
  return answer;
}
int16_t Preset(const DocumentSetupSettings& settings, const char* name) {
  int16_t value = -100;
  EXPECT_TRUE(GetDocSetupPreset(settings, name, value, nullptr, 0)) << name;
  return value;
}
std::string PresetText(const DocumentSetupSettings& settings, const char* name) {
  char text[64] = "unchanged";
  int16_t value = 0;
  if (!GetDocSetupPreset(settings, name, value, text, sizeof text)) return "<none>";
  EXPECT_EQ(value, -1);
  return text;
}

TEST(DocSetupAnswers, KindAndPageSizeComeBackAsTheyWereChosen) {
  DocumentSetupSettings s = DefaultDocumentSetup();
  // The branch of the start page is the kind; each kind presets its branch.
  const struct { int32_t branch, kind; } kinds[] = {{0, 1}, {1, 2}, {2, 5}, {3, 3}};
  for (const auto& k : kinds) {
    ApplyDocSetupAnswer(s, Choice("STARTPAG.TXT", k.branch));
    EXPECT_EQ(s.kind, k.kind);
    EXPECT_EQ(Preset(s, "Startpag.txt"), k.branch);
  }
  EXPECT_EQ(s.width, 640);  // a document of slides is a screen
  s.width = 800;
  ApplyDocSetupAnswer(s, Choice("Startpag.txt", 3));
  EXPECT_EQ(s.width, 800) << "the same kind again keeps the size chosen";
  ApplyDocSetupAnswer(s, Choice("Startpag.txt", 9));
  EXPECT_EQ(s.kind, 3);
  s.kind = 7;
  EXPECT_EQ(Preset(s, "Startpag.txt"), 255);

  s = DefaultDocumentSetup();
  ApplyDocSetupAnswer(s, Choice("pageSize", 7));
  EXPECT_EQ(s.width, 729);
  EXPECT_EQ(s.height, 1032);
  EXPECT_EQ(Preset(s, "pageSize"), 7);
  for (int32_t outside : {0, 18, 99, -1}) {
    ApplyDocSetupAnswer(s, Choice("pageSize", outside));
    EXPECT_EQ(Preset(s, "pageSize"), 7) << outside;
  }
  // The standard size applies only with the standard source.
  ApplyDocSetupAnswer(s, Choice("DocSetpU.txt", 2));
  EXPECT_EQ(s.pageSource, 4);
  EXPECT_EQ(Preset(s, "DocSetpB.txt"), 2);
  EXPECT_EQ(Preset(s, "pageSize"), 1);
  ApplyDocSetupAnswer(s, Choice("pageSize", 3));
  EXPECT_EQ(s.width, 729);
}

TEST(DocSetupAnswers, NumbersAreTakenOnlyAboveZeroFiniteAndBelowTheLargestPage) {
  DocumentSetupSettings s = DefaultDocumentSetup();
  ApplyDocSetupAnswer(s, Text("customPageWidth", "500"));
  EXPECT_EQ(s.width, 612) << "a custom width without the custom source";
  ApplyDocSetupAnswer(s, Choice("DocSetpN.txt", 2));
  for (const char* refused : {"0", "-3", "", "abc", "inf", "nan", "1e9", "32767"}) {
    ApplyDocSetupAnswer(s, Text("customPageWidth", refused));
    ApplyDocSetupAnswer(s, Text("marginsize", refused));
    EXPECT_EQ(s.width, 612) << refused;
    EXPECT_EQ(s.marginSize, 1.0) << refused;
  }
  ApplyDocSetupAnswer(s, Text("customPageWidth", "500.5"));
  ApplyDocSetupAnswer(s, Text("SCALE", "2"));
  EXPECT_EQ(s.width, 500.5);
  EXPECT_EQ(PresetText(s, "customPageWidth"), "500.5");
  EXPECT_EQ(PresetText(s, "scale"), "2");

  ApplyDocSetupAnswer(s, Choice("nbcol", -4));
  ApplyDocSetupAnswer(s, Choice("nbpages", 0));
  ApplyDocSetupAnswer(s, Choice("nbslides", 0));
  EXPECT_EQ(s.columnCount, 0);
  EXPECT_EQ(s.pageCount, 1);
  EXPECT_EQ(s.slideCount, 1);
  EXPECT_EQ(PresetText(s, "nbpages"), "1");
  ApplyDocSetupAnswer(s, Text("nbcol", "3"));
  EXPECT_EQ(PresetText(s, "nbcol"), "3");
}

TEST(DocSetupAnswers, HeaderTextsAreCutAtTheirFieldsAndPageNumbersFollowTheNoPageItems) {
  DocumentSetupSettings s = DefaultDocumentSetup();
  EXPECT_EQ(PresetText(s, "headertext"), "<none>");
  ApplyDocSetupAnswer(s, Text("headertext", std::string(300, 'h')));
  EXPECT_EQ(std::string(s.headerFooter.headerText), std::string(255, 'h'));
  EXPECT_EQ(s.headerFooter.footerText[0], '\0');
  EXPECT_EQ(PresetText(s, "headertext"), std::string(63, 'h'));
  char small[8];
  int16_t value = 0;
  ASSERT_TRUE(GetDocSetupPreset(s, "headertext", value, small, sizeof small));
  EXPECT_STREQ(small, "hhhhhhh");

  ApplyDocSetupAnswer(s, Choice("headerNopage", 0));
  ApplyDocSetupAnswer(s, Choice("footerNopage", 1));
  EXPECT_EQ(s.headerFooter.headerPageNumber, 1);
  EXPECT_EQ(s.headerFooter.footerPageNumber, 0);
  EXPECT_EQ(Preset(s, "headerNopage"), 0);
  EXPECT_EQ(Preset(s, "footerNopage"), 1);
  EXPECT_FALSE(GetDocSetupPreset(s, "unknown", value, small, sizeof small));
}

TEST(WebAnswers, SeriesNamesAndChoicesComeBack) {
  SaveToWebOptions o = DefaultWebOptions();
  EXPECT_EQ(o.checkByte, 170);
  EXPECT_EQ(o.htmlOption, 0xFE);
  ApplyWebAnswer(o, Text("seriesName", "50% off"));
  ApplyWebAnswer(o, Choice("saveWhat.txt", 7));
  ApplyWebAnswer(o, Choice("htmlopt.txt", 2));
  char text[64];
  int16_t value = 0;
  ASSERT_TRUE(GetWebPreset(o, "seriesName", value, text, sizeof text));
  EXPECT_STREQ(text, "50% off");
  EXPECT_EQ(o.whatToSave, 0);
  ASSERT_TRUE(GetWebPreset(o, "htmlopt.txt", value, nullptr, 0));
  EXPECT_EQ(value, 2);
  ApplyWebAnswer(o, Text("seriesName", std::string(300, 's')));
  EXPECT_EQ(strnlen(o.seriesName, sizeof o.seriesName), 254u);
  EXPECT_EQ(o.seriesName[254], '\0');

  const struct {
    const char* name;
    bool safe;
  } names[] = {{"web", true}, {"50%", true},   {"%s%n", true}, {"", false},     {"a/b", false},
               {"..", false}, {"a..b", false}, {"c:x", false}, {"a\\b", false}, {"tab\there", false}};
  for (const auto& n : names) EXPECT_EQ(IsSafeSeriesName(n.name), n.safe) << n.name;
  EXPECT_TRUE(IsSafeSeriesName(std::string(240, 'x')));
  EXPECT_FALSE(IsSafeSeriesName(std::string(241, 'x')));
}

class DocSetupFinish : public ::testing::Test {
 protected:
  DocSetupFinish() { engine_.module().host().procs().NewDocumentOfKind(kDocumentIllustration); }
  HostServices& services() { return engine_.module().host().services(); }
  EngineOnHost engine_;
};

TEST_F(DocSetupFinish, PagesGetTheirSizeMarginsPagesAndColumns) {
  DocumentSetupSettings s = DefaultDocumentSetup();
  ApplyDocSetupAnswer(s, Choice("Startpag.txt", 1));
  ApplyDocSetupAnswer(s, Choice("pageSize", 7));
  ApplyDocSetupAnswer(s, Text("marginsize", "0.5"));
  ApplyDocSetupAnswer(s, Text("nbcol", "2"));
  ApplyDocSetupAnswer(s, Text("nbpages", "3"));
  ASSERT_EQ(FinishDocSetup(s), 1);
  DocumentSetup setup{};
  ASSERT_EQ(services().document->GetDocumentSetup(&setup), 0);
  EXPECT_EQ(setup.layoutType, 2);
  EXPECT_EQ(setup.pageWidth, 729 << 16);
  EXPECT_EQ(setup.pageHeight, 1032 << 16);
  EXPECT_EQ(setup.margins.left, 36 << 16);
  PageService& pages = *services().page;
  ASSERT_EQ(pages.GetPageCount(), 3);
  EXPECT_EQ(pages.GetPageIndex(pages.GetCurrentPage()), 1);
  EXPECT_EQ(pages.GetCurrentLayer(), pages.GetLayerByIndex(pages.GetPageByIndex(1), 1));
  GuideService& guides = *services().guide;
  for (int32_t p = 1; p <= 3; ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    int32_t columns = 0;
    ASSERT_EQ(guides.GetColumnCount(page, 1, &columns), 0) << p;
    ASSERT_EQ(columns, 2);
    Fixed start = 0, end = 0, start2 = 0, end2 = 0;
    guides.GetColumnEdges(page, 1, 1, &start, &end);
    guides.GetColumnEdges(page, 1, 2, &start2, &end2);
    // 729 wide less two margins of 36 and a gap of 18: two columns of 319.5.
    EXPECT_NEAR(FixedToDouble(end - start), 319.5, 0.01);
    EXPECT_NEAR(FixedToDouble(start2 - end), 18, 0.01);
  }
}

TEST_F(DocSetupFinish, SlidesGetTheirCountAndTransitions) {
  DocumentSetupSettings s = DefaultDocumentSetup();
  ApplyDocSetupAnswer(s, Choice("Startpag.txt", 3));
  ApplyDocSetupAnswer(s, Text("nbslides", "2"));
  ApplyDocSetupAnswer(s, Choice("transitionStyle", 5));
  ApplyDocSetupAnswer(s, Choice("DocSetpS.txt", 1));
  ASSERT_EQ(FinishDocSetup(s), 1);
  PageService& pages = *services().page;
  ASSERT_EQ(pages.GetPageCount(), 2);
  for (int32_t p = 1; p <= 2; ++p) {
    PageTransition transition{};
    ASSERT_EQ(pages.GetPageTransition(pages.GetPageByIndex(p), &transition), 0);
    EXPECT_EQ(transition.kind, 5);
    EXPECT_EQ(transition.settings[0], 10);
    EXPECT_EQ(transition.settings[2], 1);
  }
  DocumentSetup setup{};
  services().document->GetDocumentSetup(&setup);
  EXPECT_EQ(setup.layoutType, 3);
  EXPECT_EQ(setup.animation, 0);
  EXPECT_EQ(setup.pageWidth, 640 << 16);
  EXPECT_EQ(pages.GetPageIndex(pages.GetCurrentPage()), 1) << "the show starts at its first slide";
  // An animation is a document of slides that says it is one.
  ApplyDocSetupAnswer(s, Choice("Startpag.txt", 2));
  ASSERT_EQ(FinishDocSetup(s), 1);
  services().document->GetDocumentSetup(&setup);
  EXPECT_EQ(setup.layoutType, 3);
  EXPECT_EQ(setup.animation, 1);
  EXPECT_EQ(services().document->IsAnimationDocument(), 1);
}

TEST_F(DocSetupFinish, SheetsAddNoPagesAndOneColumnLeavesTheSectionsAlone) {
  DocumentSetupSettings s = DefaultDocumentSetup();
  ApplyDocSetupAnswer(s, Text("nbpages", "4"));
  ApplyDocSetupAnswer(s, Text("nbcol", "1"));
  ASSERT_EQ(FinishDocSetup(s), 1);
  EXPECT_EQ(services().page->GetPageCount(), 1);
  int32_t present = 1;
  ASSERT_EQ(services().guide->HasPageSections(services().page->GetPageByIndex(1), &present, 1), 0);
  EXPECT_EQ(present, 0);
  // With the drawing scale on, sheets take it in the unit of the measurements,
  // as the current scale beside those the document had.
  DrawingScale own{"yd", IntToFixed(3), IntToFixed(1), 0, 0};
  engine_.module().host().procs().AddDrawingScale(&own);
  engine_.module().host().procs().EndDrawingScales();
  ApplyDocSetupAnswer(s, Choice("DocSetpE.txt", 1));
  ApplyDocSetupAnswer(s, Text("scale", "2.5"));
  ApplyDocSetupAnswer(s, Choice("measurements", 6));
  ASSERT_EQ(FinishDocSetup(s), 1);
  ASSERT_EQ(FinishDocSetup(s), 1) << "the same scale again is not added twice";
  const std::vector<DrawingScale>& scales = engine_.module().host().documents().current()->scales;
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_STREQ(scales[0].name, "in");
  EXPECT_EQ(scales[0].scaleA, DoubleToFixed(2.5));
  EXPECT_EQ(scales[0].scaleB, IntToFixed(12));
  EXPECT_STREQ(scales[1].name, "yd");
  // A page too large for the host is refused before the document changes.
  s.width = 30000;
  s.pageUnits = 1;
  EXPECT_EQ(FinishDocSetup(s), 0);
  DocumentSetup setup{};
  services().document->GetDocumentSetup(&setup);
  EXPECT_EQ(setup.pageWidth, 612 << 16);
}

// With the calipers loaded, each measurements answer gives all four dimension
// formats its unit style; the module's own settings before it stay as they were.
TEST(DocSetupWithCalipers, TheDrawingScaleSetsTheDimensionUnitStyle) {
  EngineOnHost engine({"guidedsteps", "calipers"});
  engine.module().host().procs().NewDocumentOfKind(kDocumentIllustration);
  const int16_t calipers = engine.module().tools().Find(kDimensionOwner);
  ASSERT_GE(calipers, 0);
  auto* block = static_cast<std::byte*>(engine.module().host().procs().GetToolDataBlock(calipers));
  ASSERT_NE(block, nullptr);
  std::vector<std::byte> own(block, block + kDimUnitStylesOffset);
  const struct {
    int32_t measurements;
    uint16_t style;
  } cases[] = {{1, 3}, {2, 6}, {3, 6}, {4, 3}, {5, 3}, {6, 6}, {7, 3}, {8, 6}, {0, 3}, {9, 3}};
  DocumentSetupSettings s = DefaultDocumentSetup();
  ApplyDocSetupAnswer(s, Choice("DocSetpE.txt", 1));
  ApplyDocSetupAnswer(s, Text("scale", "4"));
  for (const auto& c : cases) {
    s.measurements = c.measurements;
    ASSERT_EQ(FinishDocSetup(s), 1) << c.measurements;
    DimUnitStyles styles{};
    std::memcpy(&styles, block + kDimUnitStylesOffset, sizeof styles);
    for (uint16_t style : styles.byFamily) EXPECT_EQ(style, c.style) << c.measurements;
    EXPECT_EQ(std::memcmp(own.data(), block, own.size()), 0) << c.measurements;
  }
}

}  // namespace
}  // namespace lm::guidedsteps
