// The run advance a writer measures: the run just measured is not measured
// again, and a different run in the same buffer, font or size is.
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

}  // namespace
