// The importer each format row gets, the filter options it hands the
// filter by the tools the host has, and CorelDRAW text outlined by the edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_importer.h"
#include "filterkit/import_records.h"
#include "format_table.h"
#include "host/tools.h"
#include "import_builder_support.h"
#include "import_request.h"
#include "record_support.h"
#include "sdk/fourcc.h"
#include "special_importers.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;
using lm::import::testing::RecordBytes;

class SpecialImporterTest : public BuilderTest {
 protected:
  void AddTool(const std::string& code) {
    char c[5] = {};
    code.copy(c, 4);
    host.tools().RegisterHostTool(FourCC(c), [](uint32_t, void*, uintptr_t) { return 0; });
  }
  static std::vector<int32_t> OptionsOf(CImpBase& importer) { return lm::import::testing::OptionsSentBy(importer); }
  static std::unique_ptr<CImpBase> ImporterFor(const char* code) { return MakeImporter(FindFormatByCode(code)); }
};

struct OptionCase {
  const char* code;
  std::vector<std::string> tools;
  int32_t option5, option35, option56;
};

class SpecialOptionsTest : public SpecialImporterTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(SpecialOptionsTest, OptionsFollowTheFormatAndTheHostsTools) {
  const OptionCase& c = GetParam();
  for (const std::string& tool : c.tools) AddTool(tool);
  const std::vector<int32_t> sent = OptionsOf(*ImporterFor(c.code));
  EXPECT_EQ(sent[5], c.option5);
  EXPECT_EQ(sent[35], c.option35);
  EXPECT_EQ(sent[56], c.option56);
}

INSTANTIATE_TEST_SUITE_P(ByFormatAndTools, SpecialOptionsTest,
                         ::testing::Values(OptionCase{"AI", {"TXUR", "vkfl"}, 0, -1, -1},
                                           OptionCase{"AI", {"vkfl"}, 0, 0, -1}, OptionCase{"AI", {"TXUR"}, 0, 0, -1},
                                           OptionCase{"AI", {}, 0, 0, 0}, OptionCase{"AI", {"TexU"}, 0, 0, 0},
                                           OptionCase{"PDF", {"TXUR", "vkfl"}, -1, -1, -1},
                                           OptionCase{"PDF", {"vkfl"}, -1, 0, -1}, OptionCase{"PDF", {}, -1, 0, 0},
                                           OptionCase{"CDR", {"TXUR", "vkfl"}, 0, 0, 0},
                                           OptionCase{"CDR", {"TexU", "TXUR", "vkfl"}, -1, 0, 0},
                                           OptionCase{"CMX", {"TexU"}, -1, 0, 0},
                                           OptionCase{"CDT", {"TexU", "TXUR", "vkfl"}, 0, 0, 0},
                                           OptionCase{"EPS", {"TexU", "TXUR", "vkfl"}, 0, 0, 0}));

TEST_F(SpecialImporterTest, EachRowGetsTheImporterOfItsCode) {
  EXPECT_NE(dynamic_cast<CCdrCmxImport*>(ImporterFor("CDR").get()), nullptr);
  EXPECT_NE(dynamic_cast<CCdrCmxImport*>(ImporterFor("CMX").get()), nullptr);
  EXPECT_NE(dynamic_cast<CAIImport*>(ImporterFor("AI").get()), nullptr);
  EXPECT_NE(dynamic_cast<CPDFImport*>(ImporterFor("PDF").get()), nullptr);
  // CDT files read through the CorelDRAW filter, but as any drawing.
  std::unique_ptr<CImpBase> cdt = ImporterFor("CDT");
  EXPECT_EQ(std::string(GetFormatEntry(FindFormatByCode("CDT")).filterFile),
            std::string(GetFormatEntry(FindFormatByCode("CDR")).filterFile));
  EXPECT_EQ(dynamic_cast<CCdrCmxImport*>(cdt.get()), nullptr);
  EXPECT_NE(dynamic_cast<CImport*>(cdt.get()), nullptr);
}

TEST_F(SpecialImporterTest, ADefaultImporterMadeAfterAPdfOneTurnsItsOptionsOff) {
  AddTool("TXUR");
  AddTool("vkfl");
  {
    const std::vector<int32_t> pdf = OptionsOf(*ImporterFor("PDF"));
    EXPECT_EQ(pdf[5], -1);
    EXPECT_EQ(pdf[35], -1);
    EXPECT_EQ(pdf[56], -1);
  }
  CImport plain;
  const std::vector<int32_t> after = OptionsOf(plain);
  EXPECT_EQ(after[5], 0);
  EXPECT_EQ(after[35], 0);
  EXPECT_EQ(after[56], 0);
}

// The stroke of the outline the run's style gets, 0 when it has none.
Fixed OutlineWidth(CImport& importer) {
  CPicture& p = *importer.picture();
  TextBundle bundle;
  p.GetTextBundle(bundle);
  const TextStyle style = p.MakeTextStyle(bundle, p.textDef);
  if (style.frameStroke == 0) return 0;
  const auto* stroke = static_cast<const StrokeRecord*>(Host().GetStrokeData(StrokeRef(style.frameStroke)));
  return stroke != nullptr ? stroke->width : -1;
}

TEST_F(SpecialImporterTest, CorelDrawTextIsOutlinedByTheVisibleEdge) {
  auto textUnderWideEdge = [](CImport& importer) {
    auto send = [&](RecordBytes record) {
      importer.DispatchRecord((record.code() >> 8) & 0xff, record.code(), record.data(), 0);
    };
    send(RecordBytes(0x01));
    send(RecordBytes(0x03).I32(1).Text("Plan"));
    send(RecordBytes(0x04));
    EdgeBundle edge;
    importer.picture()->GetEdgeBundle(edge);
    edge.visibility = 1;
    edge.width = 2.0;
    importer.picture()->edgeBundles[0] = edge;
    importer.BeginText(DPoint(10, 10), 0, 0);
    char text[] = "Hi";
    importer.AddText(text, 2);
    return OutlineWidth(importer);
  };
  CCdrCmxImport corel(true);
  EXPECT_EQ(textUnderWideEdge(corel), 2 << 16);
  EXPECT_EQ(corel.picture()->edgeBundles[0].second, 1) << "later text keeps the outline";
  CImport plain;
  EXPECT_EQ(textUnderWideEdge(plain), 0) << "no outline in outline mode 0";
  plain.picture()->textState.outlineColourMode = 1;
  EXPECT_EQ(OutlineWidth(plain), 1) << "a hairline in outline mode 1";
}

}  // namespace
