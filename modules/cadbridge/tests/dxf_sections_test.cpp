// The HEADER and TABLES sections: the variables kept and skipped, and the
// tables' layers, line types and styles with the host layers they make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf_header.h"
#include "dxf_state.h"
#include "dxf_tables.h"
#include "engine_host.h"
#include "sdk/services/page_service.h"

namespace lm::cadbridge {
namespace {

class DxfSectionsTest : public ::testing::Test {
 protected:
  int16_t Header(const std::string& body) {
    engine.OpenForReading(body + "0\nEOF\n", 4096);
    return ReadHeaderSection();
  }
  int16_t Tables(const std::string& body) {
    engine.OpenForReading(body + "0\nEOF\n", 4096);
    return ReadTablesSection();
  }
  PageService& pages() { return *engine.host.globals().hostServices->page; }
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    const PageRef page = pages().GetCurrentPage();
    for (int32_t i = 1; i <= pages().GetLayerCount(page); ++i) {
      char name[256] = {};
      pages().GetLayerName(pages().GetLayerByIndex(page, i), name, sizeof name);
      names.push_back(name);
    }
    return names;
  }
  testing::EngineHost engine;
};

TEST_F(DxfSectionsTest, HeaderVariablesAreKeptOrSkippedWhole) {
  ASSERT_EQ(Header("0\nENDSEC\n"), 0);
  const DxfHeaderValues reset;
  EXPECT_EQ(Import().header.textSize, reset.textSize);
  EXPECT_EQ(Import().header.pdSize, 1.0);
  EXPECT_EQ(Import().header.ceColor, 7);
  EXPECT_EQ(Import().header.splineSegs, 8);

  const std::string body =
      "9\n$EXTMIN\n10\n1.5\n20\n2.5\n30\n3.5\n"
      "9\n$EXTMAX\n10\n5\n20\n6\n30\n7\n"
      "9\n$extmax\n10\n9\n20\n9\n30\n9\n"            // not a name of the table
      "9\n$LIMMAX\n10\n12\n999\na comment\n20\n9\n"  // a comment among the groups
      "9\n$UNKNOWN\n10\n1\n20\n2\n70\n5\n1\ntext\n"  // skipped whole
      "9\n$TEXTSIZE\n40\n0.2\n9\n$PDMODE\n70\n3\n9\n$TEXTSIZE\n40\n0.3\n9\n$PDMODE\n70\n34\n"
      "9\n$CLAYER\n8\nWALLS\n"
      "0\nENDSEC\n";
  ASSERT_EQ(Header(body), 0);
  const DxfHeaderValues& h = Import().header;
  EXPECT_EQ(h.extMin.x, 1.5);
  EXPECT_EQ(h.extMin.y, 2.5);
  EXPECT_EQ(h.extMin.z, 3.5);
  EXPECT_EQ(h.extMax.x, 5);  // not 9
  EXPECT_EQ(h.limMax.x, 12);
  EXPECT_EQ(h.limMax.y, 9);
  EXPECT_EQ(h.textSize, 0.3);
  EXPECT_EQ(h.pdMode, 34);
  EXPECT_EQ(h.cLayer, "WALLS");

  // Extents a writer marks empty (the minimum beyond the maximum) place nothing.
  ASSERT_EQ(Header("9\n$EXTMIN\n10\n1e+20\n20\n1e+20\n9\n$EXTMAX\n10\n-1e+20\n20\n-1e+20\n0\nENDSEC\n"), 0);
  EXPECT_EQ(Import().header.extMin.x, 0);
  EXPECT_EQ(Import().header.extMax.y, 0);

  struct Case {
    double pdSize, scale, points;
  } const sizes[] = {{0.5, 2.0, 18.0}, {0, 1.0, 15.0}, {-1, 1.0, 15.0}};
  for (const Case& c : sizes) {
    ResetDxfState();
    Import().header.pdSize = c.pdSize;
    Import().importScale = c.scale;
    ConvertPointSize();
    EXPECT_EQ(Import().header.pdSize, c.points) << c.pdSize;
  }
}

TEST_F(DxfSectionsTest, BadHeadersAreBadData) {
  for (const char* body : {"5\n$EXTMIN\n0\nENDSEC\n", "9\n$EXTMIN\nxx\n1\n0\nENDSEC\n", "9\n$EXTMIN\n10\n1\n"}) {
    EXPECT_NE(Header(body), 0) << body;
  }
  EXPECT_EQ(Header("9\n$EXTMIN\nxx\n1\n0\nENDSEC\n"), kStatusBadData);
}

const char* const kTables =
    "0\nTABLE\n2\nLTYPE\n70\n2\n"
    "0\nLTYPE\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0.0\n"
    "0\nLTYPE\n2\nDASHED\n70\n0\n3\n__ __\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n"
    "0\nENDTAB\n"
    "0\nTABLE\n2\nUCS\n70\n2\n0\nUCS\n2\nONE\n0\nUCS\n2\nTWO\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n70\n4\n"
    "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nDEFPOINTS\n70\n0\n62\n7\n"
    "0\nLAYER\n2\nWALLS\n70\n0\n62\n-1\n6\nDASHED\n"
    "0\nENDTAB\n"
    "0\nTABLE\n2\nSTYLE\n70\n2\n"
    "0\nSTYLE\n2\nPLAIN\n70\n0\n40\n0\n41\n1\n50\n0\n3\nromans.shx\n4\n\n"
    "0\nSTYLE\n2\nCAPS\n3\nROMANS.SHX\n"
    "0\nSTYLE\n2\nPATH\n3\nC:\\FONTS\\txt.shx\n"
    "0\nENDTAB\n"
    "0\nENDSEC\n";

TEST_F(DxfSectionsTest, TablesMakeLayersLineTypesAndStyles) {
  ASSERT_EQ(Tables(kTables), 0);
  const DxfImportState& s = Import();
  EXPECT_EQ(FindLineType("CONTINUOUS"), -1);
  EXPECT_EQ(FindLineType("DASHED"), 0);
  ASSERT_EQ(s.lineTypePatterns.size(), 1u);
  EXPECT_EQ(s.lineTypePatterns[0].count, 2);
  EXPECT_EQ(s.lineTypePatterns[0].lengths[1], 18 << 16);  // the gap, a quarter inch

  ASSERT_EQ(s.layers.size(), 2u);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"0", "WALLS"}));
  EXPECT_EQ(FindLayerIndex("WALLS"), 1);
  EXPECT_EQ(FindLayerIndex("DEFPOINTS"), -1);
  const DxfLayerRecord& walls = s.layers[1];
  EXPECT_EQ(walls.hostLayer, 2);
  EXPECT_EQ(walls.visible, 0);
  EXPECT_EQ(walls.colour, 1);
  EXPECT_EQ(walls.lineType, 0);
  EXPECT_EQ(s.layers[0].colour, 7);
  // The last layer is current; the current attributes are the defaults again.
  char current[256] = {};
  pages().GetLayerName(pages().GetCurrentLayer(), current, sizeof current);
  EXPECT_STREQ(current, "WALLS");
  EXPECT_EQ(s.currentLayerName, "WALLS");
  EXPECT_EQ(s.currentColor, 7);
  EXPECT_EQ(s.currentLineType, -1);

  ASSERT_EQ(s.styles.size(), 3u);
  EXPECT_STREQ(s.styles[0].font, "romans");
  EXPECT_EQ(s.styles[0].widthFactor, 1.0);
  EXPECT_STREQ(s.styles[1].font, "ROMANS.SHX");
  EXPECT_STREQ(s.styles[2].font, "txt");
}

TEST_F(DxfSectionsTest, TablesWithoutLayersLeaveTheHostLayersAlone) {
  const std::vector<std::string> before = LayerNames();
  ASSERT_EQ(Tables("0\nTABLE\n2\nUCS\n5\n1A\n0\nUCS\n2\nONE\n0\nENDTAB\n0\nENDSEC\n"), 0);
  EXPECT_EQ(LayerNames(), before);
  EXPECT_TRUE(Import().layers.empty());
}

TEST_F(DxfSectionsTest, BadTablesAreBadDataAndLongNamesAreRefused) {
  const std::string tooLong(32, 'L');
  struct Case {
    const char* what;
    std::string body;
  } const cases[] = {
      {"a table name group other than 2", "0\nTABLE\n3\nLAYER\n0\nENDTAB\n0\nENDSEC\n"},
      {"an unreadable group code", "0\nTABLE\n2\nLAYER\nxx\n0\n0\nENDTAB\n0\nENDSEC\n"},
      {"an entry of the wrong kind", "0\nTABLE\n2\nLAYER\n70\n1\n0\nLTYPE\n2\nX\n0\nENDTAB\n0\nENDSEC\n"},
      {"something else at section level", "0\nLAYER\n0\nENDSEC\n"},
      {"a layer name longer than its field",
       "0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n" + tooLong + "\n0\nENDTAB\n0\nENDSEC\n"},
      {"a line type name longer than its field",
       "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\n" + tooLong + "\n73\n1\n49\n1\n0\nENDTAB\n0\nENDSEC\n"},
      {"a font name longer than its field",
       "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nS\n3\n" + std::string(40, 'f') + ".shx\n0\nENDTAB\n0\nENDSEC\n"},
  };
  for (const Case& c : cases) {
    engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
    EXPECT_EQ(Tables(c.body), kStatusBadData) << c.what;
    EXPECT_TRUE(Import().styles.empty()) << c.what;
    EXPECT_TRUE(Import().lineTypes.empty()) << c.what;
  }
}

}  // namespace
}  // namespace lm::cadbridge
