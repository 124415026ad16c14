// The default importer's filter options as the filter receives them, by the
// tools and suites the host offers, and the closing of arc point lists.
#include <gtest/gtest.h>

#include <vector>

#include "default_importer.h"
#include "filterkit/import_records.h"
#include "host/tools.h"
#include "import_builder_support.h"
#include "import_errors.h"
#include "sdk/fourcc.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;

class DefaultImporterTest : public BuilderTest {
 protected:
  // The option array the filter gets when a new importer's stream begins.
  std::vector<int32_t> OptionsSent() {
    CImport importer;
    return lm::import::testing::OptionsSentBy(importer);
  }
  void AddTool(const char (&code)[5]) {
    host.tools().RegisterHostTool(FourCC(code), [](uint32_t, void*, uintptr_t) { return 0; });
  }
};

TEST_F(DefaultImporterTest, GradientAndTextPathOptionsFollowTheToolsAndSuites) {
  std::vector<int32_t> sent = OptionsSent();
  EXPECT_EQ(sent[58], 0) << "no gradient tool";
  EXPECT_EQ(sent[59], 0);
  EXPECT_EQ(sent[44], 0) << "no text-on-path tool";

  AddTool("ObFl");
  AddTool("LmTe");
  GradientSuite* gradient = Suites().gradient;
  Suites().gradient = nullptr;
  sent = OptionsSent();
  EXPECT_EQ(sent[58], 0) << "the tool without its suite";
  EXPECT_EQ(sent[59], 0);
  EXPECT_EQ(sent[44], -1);

  // Only whether the suite is held counts; none of it is called.
  static GradientSuite held{};
  Suites().gradient = &held;
  sent = OptionsSent();
  EXPECT_EQ(sent[58], -1);
  EXPECT_EQ(sent[59], -1);
  Suites().gradient = gradient;
}

TEST_F(DefaultImporterTest, OptionsTheFilterAlwaysGetsAndTheDoubleByteHostsOnes) {
  for (const uint8_t doubleByte : {0, 1}) {
    SCOPED_TRACE(int(doubleByte));
    host.globals().doubleByteText = doubleByte;
    const std::vector<int32_t> sent = OptionsSent();
    EXPECT_EQ(sent[0], 300);
    EXPECT_EQ(sent[47], 0) << "whatever the table holds";
    EXPECT_EQ(CImport::GetFilterOption(47), 19);
    EXPECT_EQ(sent[3], 0);
    EXPECT_EQ(sent[35], 0);
    EXPECT_EQ(sent[56], 0);
    EXPECT_EQ(sent[5], 0);
    EXPECT_EQ(sent[60], 12345) << "no entry, nothing written";
    for (int n : {95, 96, 97}) EXPECT_EQ(sent[size_t(n)], doubleByte ? 0x40000101 : 0);
  }
  host.globals().doubleByteText = 0;
  EXPECT_EQ(CImport::GetFilterOption(60), -1);
}

TEST_F(DefaultImporterTest, TheLaterEntryOfOption76Wins) {
  CImport::SetFilterOption(76, -1);
  EXPECT_EQ(CImport::GetFilterOption(76), -1);
  EXPECT_EQ(OptionsSent()[76], 0);
  CImport::SetFilterOption(76, 0);
}

TEST_F(DefaultImporterTest, AShortOptionArrayIsNotWrittenPast) {
  CImport importer;
  std::vector<int32_t> options(50, 7);
  filterkit::StreamOptions stream{};
  stream.optionCount = 40;
  stream.options = options.data();
  importer.OnBeginStream(&stream);
  EXPECT_EQ(options[0], 300);
  EXPECT_EQ(options[39], 1);
  for (size_t i = 40; i < options.size(); ++i) EXPECT_EQ(options[i], 7) << i;
}

TEST_F(DefaultImporterTest, ArcsCloseAsChordsOrPies) {
  const FixedPoint centre = P(50, 50);
  struct Case {
    int32_t type;
    std::vector<FixedPoint> added;
  };
  const FixedPoint first = P(0, 0), last = P(6, 6);
  const Case cases[] = {
      {1, {last, last, first, first}},
      {0, {last, last, centre, centre, centre, centre, first, first}},
      {2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PointList list = Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}});
    CImport::CloseArcPoints(list, c.type, centre);
    ASSERT_EQ(list.count(), 7 + int32_t(c.added.size()));
    for (size_t i = 0; i < c.added.size(); ++i) {
      EXPECT_EQ(list.points()[7 + i].h, c.added[i].h) << i;
      EXPECT_EQ(list.points()[7 + i].v, c.added[i].v) << i;
    }
    EXPECT_GE(PointListEntryCount(list), list.count() + 1);
  }
}

// Long polylines are thinned by the host: a line that wobbles less than the
// tolerance keeps its ends only, corners beyond it all stay.
TEST_F(DefaultImporterTest, PointsAreSimplifiedByTheHost) {
  std::vector<std::pair<int, int>> wobbly, corners;
  for (int i = 0; i <= 2000; ++i) wobbly.push_back({i, 0});
  for (int i = 0; i <= 20; ++i) corners.push_back({i * 10, i % 2 ? 10 : 0});
  PointList line = Points(wobbly);
  line.points()[1000].v = 0x8000;  // half a point off the line
  const FixedPoint first = line.front(), last = line.back();
  CImport::SimplifyPoints(line, 0.7, 0.1);
  ASSERT_EQ(line.count(), 2);
  EXPECT_EQ(line.front().h, first.h);
  EXPECT_EQ(line.back().h, last.h);
  PointList zigzag = Points(corners);
  CImport::SimplifyPoints(zigzag, 0.7, 0.1);
  EXPECT_EQ(zigzag.count(), 21);
  PointList none;
  CImport::SimplifyPoints(none, 0.7, 0.1);
  EXPECT_TRUE(none.empty());
}

TEST_F(DefaultImporterTest, AnImportWithoutItsSuitesIsRefused) {
  PageSuite* pages = Suites().page;
  Suites().page = nullptr;
  EXPECT_THROW(CImport(), CToolErrException);
  Suites().page = pages;
}

}  // namespace
