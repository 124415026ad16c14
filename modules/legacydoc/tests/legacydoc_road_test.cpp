// The command line's road: every fixture (both byte orders, plain and
// compressed) converts to the same host document, with its guides, grid
// and page setups, whose page renders as a
// cairo drawing of the same shapes does; a host document saved as a
// version 3 file and converted back keeps its object table; files the
// module refuses give one line, exit 1 and no output.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host_testing/lumaro_road.h"
#include "host_testing/run_command.h"

namespace {

namespace fs = std::filesystem;

std::string Script(const char* name) { return std::string(LUMARO_PYTHON " " LUMARO_TEST_DIR "/data/") + name + " "; }

class LegacydocRoad : public lm::testing::LumaroRoad {
 protected:
  LegacydocRoad() : LumaroRoad({"legacydoc.LMT"}) {}
  std::string Fixture(const std::string& name, const std::string& options = "") {
    int status = 0;
    lm::testing::RunCommand(Script("make_v3.py") + Path(name) + " " + options, &status);
    EXPECT_EQ(status, 0);
    return Path(name);
  }
  std::string Table(const std::string& doc, bool geometry = false) {
    int status = 0;
    const std::string out =
        lm::testing::RunCommand(Script("object_table.py") + doc + (geometry ? " --geometry" : ""), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  std::string Convert(const std::string& from, const std::string& to, int* status) {
    return Lumaro("convert " + from + " " + to, status);
  }
  std::string Json(const std::string& doc, const std::string& expression) {
    return lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " -c \"import json; d = json.load(open('" + doc +
                                   "')); print(" + expression + ")\"");
  }
};

constexpr const char* kTable =
    "layer Shapes visible\n"
    "  kind 4 [20 10 220 110] fill cmyk:0,0,65535,0 pen cmyk:65535,65535,0,0\n"
    "  kind 6 [30 150 130 300] fill PATS pen PATS\n"
    "  kind 5 [150 150 250 300] fill - pen PATS\n"
    "  kind 3 [300 10 350 200] fill - pen PATS\n"
    "layer Details visible\n"
    "  kind 9 [400 200 500 320] fill PATS pen PATS\n"
    "  kind 7 [300 20 400 120] fill - pen PATS\n"
    "  kind 99 [420 20 470 160] fill - pen -\n"
    "    kind 4 [420 20 470 80] fill PATS pen PATS\n"
    "    kind 6 [420 100 470 160] fill PATS pen PATS\n";

TEST_F(LegacydocRoad, EveryFixtureConvertsToTheDocumentItDescribes) {
  int status = 0;
  lm::testing::RunCommand(Script("make_v3.py") + "--draw " + Path("drawn.png"), &status);
  ASSERT_EQ(status, 0);
  struct Case {
    const char* options;
    const char* extent;
    const char* scales;
  } const cases[] = {
      {"", "[0.0, 0.0, 700.0, 500.0]", "[[0.5, 0.5], [2.0, 2.0]]"},
      {"--compressed", "[0.0, 0.0, 700.0, 500.0]", "[[0.5, 0.5], [2.0, 2.0]]"},
      // A Macintosh page of 500 x 700 is the 552 x 730 it stood for.
      {"--mac", "[0.0, 0.0, 730.0, 552.0]", "[[4.0, 4.0], [0.25, 0.25]]"},
      {"--mac --compressed", "[0.0, 0.0, 730.0, 552.0]", "[[4.0, 4.0], [0.25, 0.25]]"},
      // Other Macintosh pages are taken as stored.
      {"--mac --bad landscape", "[0.0, 0.0, 500.0, 700.0]", "[[4.0, 4.0], [0.25, 0.25]]"},
      // A ratio of 0 leaves the drawing unscaled.
      {"--mac --bad ratio", "[0.0, 0.0, 730.0, 552.0]", "[[4.0, 4.0], [1.0, 1.0]]"},
  };
  for (const Case& c : cases) {
    const std::string doc = Path("doc.json");
    const std::string out = Convert(Fixture("old.LMS", c.options), doc, &status);
    ASSERT_EQ(status, 0) << c.options << ": " << out;
    EXPECT_EQ(Table(doc), kTable) << c.options;
    EXPECT_EQ(Json(doc, "d['document']['extent']"), std::string(c.extent) + "\n") << c.options;
    EXPECT_EQ(Json(doc, "[s['scale'] for s in d['document']['drawingScales']]"), std::string(c.scales) + "\n")
        << c.options;
    // The page's guides and grid, and the document's rulers and page setups.
    const std::string store = "[o for l in d['pages'][0]['layers'] if l.get('special') for o in l['objects']]";
    EXPECT_EQ(Json(doc, "[o['guides']['list'] for o in " + store + " if 'guides' in o]"),
              "[[[2, 72.0], [2, 144.0], [1, 100.0]]]\n")
        << c.options;
    EXPECT_EQ(Json(doc, "[(o['grid']['spacing'], o['grid']['divisions'], o['grid']['shown']) for o in " + store +
                            " if 'grid' in o]"),
              "[([36.0, 36.0], [0.5, 0.5], True)]\n")
        << c.options;
    EXPECT_EQ(Json(doc,
                   "(d['settings']['unitName'], d['settings']['rulerUnitLength'], "
                   "d['settings']['currentPageSetup']['rect'], d['settings']['pageSetupIndex'])"),
              "('Inches', 72.0, [0, 0, 793, 612], 1)\n")
        << c.options;
    const std::string rendered = Lumaro("render " + doc + " " + Path("page.png"), &status);
    ASSERT_EQ(status, 0) << rendered;
    std::istringstream diff(
        lm::testing::RunCommand(Script("render_diff.py") + Path("page.png") + " " + Path("drawn.png")));
    int worst = 1000;
    double mean = 1000;
    diff >> worst >> mean;
    EXPECT_LE(worst, 40) << c.options;
    EXPECT_LE(mean, 1.0) << c.options;
  }
}

TEST_F(LegacydocRoad, AHostDocumentSavedAndReadBackKeepsItsObjectTable) {
  int status = 0;
  // Without the colour manager the named colour's library name is lost, and the user is told.
  const std::string old = Fixture("old.LMS", "--mac");
  ASSERT_EQ(Convert(old, Path("doc.json"), &status),
            "lumaro: " + old +
                ": No loaded module converts these kinds of the imported document's objects and inks, which were "
                "left out: 'clrM'.\n");
  ASSERT_EQ(status, 0);
  const std::string out = Convert(Path("doc.json"), Path("new.LMS"), &status);
  ASSERT_EQ(status, 0) << out;
  ASSERT_EQ(Convert(Path("new.LMS"), Path("again.json"), &status), "");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Table(Path("again.json"), true), Table(Path("doc.json"), true));
  // The layers keep their names.
  EXPECT_EQ(Json(Path("again.json"), "d['pages'][0]['layers'][1]['name']"), "Details\n");
}

TEST_F(LegacydocRoad, RefusedFilesSayWhyOnOneLineAndWriteNothing) {
  lm::testing::WriteFile(Path("junk.LMS"), std::string(300, 'j'));
  const std::string cut = Fixture("cut.LMS", "--bad truncate");
  struct Case {
    std::string input;
    const char* says;
  } const cases[] = {
      {Path("junk.LMS"), "not recognised"},
      {cut, "the import failed: the file ends early"},
  };
  for (const Case& c : cases) {
    int status = 0;
    const std::string out = Convert(c.input, Path("out.json"), &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    EXPECT_FALSE(fs::exists(Path("out.json"))) << c.input;
  }
}

}  // namespace
