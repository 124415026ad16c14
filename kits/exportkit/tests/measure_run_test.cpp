// The run advance a writer measures: the run just measured is not measured
// again, and a different run in the same buffer, font or size is. A run
// lies off the page only when no part of its room reaches the page.
#include <gtest/gtest.h>

#include <cstring>

#include "exportkit/export_driver.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::exportkit;

class PlainFilter : public ExFilter {
 public:
  ExportTypeInfo TypeInfo() const override { return {0, "", "", ""}; }
  ExportOptionsHeader* GetOptions() override { return nullptr; }
  ExportDocument* CreateOutput(lm::FileRecord&) override { return nullptr; }
  void SetPage(const lm::FixedRect& rect) { pageRect_ = rect; }
};

TEST(MeasureRun, MeasuresWhatChangedAndAgreesWithTheHost) {
  lm::testing::ModuleHost modules;
  lm::ModuleHostProcs = &modules.host().procs();
  lm::ModuleHostGlobals = &modules.host().globals();
  lm::DrawState& s = *lm::ModuleHostGlobals->hostContext->drawState;
  s.font = 1;  // DejaVu Sans
  s.fontSize = 12 << 16;
  PlainFilter filter;
  auto host = [&s](const char* text, int16_t style) {
    const lm::TextRunStyle runStyle{s.font, style, s.fontSize};
    return lm::Host().MeasureTextRun(text, int32_t(std::strlen(text)), &runStyle);
  };
  char buffer[8] = "iiii";
  const lm::Fixed narrow = filter.MeasureRun(buffer, 4, 0);
  EXPECT_EQ(narrow, host("iiii", 0));
  EXPECT_EQ(filter.MeasureRun(buffer, 4, 0), narrow);
  // The host's next run in the same buffer.
  std::memcpy(buffer, "WWWW", 4);
  const lm::Fixed wide = filter.MeasureRun(buffer, 4, 0);
  EXPECT_EQ(wide, host("WWWW", 0));
  EXPECT_GT(wide, narrow);
  s.fontSize = 24 << 16;
  EXPECT_EQ(filter.MeasureRun(buffer, 4, 0), host("WWWW", 0));
  EXPECT_GT(filter.MeasureRun(buffer, 4, 0), wide);
  s.font = 3;  // DejaVu Sans Mono
  EXPECT_EQ(filter.MeasureRun(buffer, 4, 0), host("WWWW", 0));
  EXPECT_EQ(filter.MeasureRun(buffer, 4, 1), host("WWWW", 1));
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;
}

TEST(MeasureRun, RunLiesOffPageOnlyWhenNoPartReachesThePage) {
  lm::testing::ModuleHost modules;
  lm::ModuleHostProcs = &modules.host().procs();
  lm::ModuleHostGlobals = &modules.host().globals();
  lm::DrawState& s = *lm::ModuleHostGlobals->hostContext->drawState;
  s.font = 1;  // DejaVu Sans
  s.fontSize = 10 << 16;
  PlainFilter filter;
  filter.SetPage({0, 0, 200 << 16, 100 << 16});  // top, left, bottom, right
  const char text[] = "WWWWWWWWWWWWWWWWWWWW";    // about 200 points wide at 10 points
  struct Case {
    int16_t h, v;
    int32_t off;
  } cases[] = {
      {10, 50, 0},    // on the page
      {-150, 50, 0},  // starts left of the page, its end reaches it
      {-400, 50, 1},  // wholly left of it
      {105, 50, 0},   // its room reaches back over the right edge
      {130, 50, 1},   // right of it
      {10, 225, 1},   // below it
      {10, -30, 1},   // above it
      {10, 205, 0},   // its accents' room reaches the bottom edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
    EXPECT_EQ(filter.RunLiesOffPage(c.h, c.v, text, int32_t(sizeof text - 1)), c.off);
  }
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;
}

}  // namespace
