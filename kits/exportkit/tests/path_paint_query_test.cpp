// A writer that asks the path query before a stroke is painted: the close
// flag it is asked with (whether every subpath ends where it starts), and the
// painting closing only with what the writer kept.
#include <gtest/gtest.h>

#include <vector>

#include "exportkit/export_driver.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::exportkit;
using lm::DoublePoint;

class AskedFilter : public ExFilter {
 public:
  AskedFilter(bool asks, int32_t answer) : answer_(answer) { asksPathPaint_ = asks; }
  ExportTypeInfo TypeInfo() const override { return {0, "", "", ""}; }
  ExportOptionsHeader* GetOptions() override { return nullptr; }
  ExportDocument* CreateOutput(lm::FileRecord&) override { return nullptr; }
  int32_t AnswerStrokeQuery(int32_t closeFlag) override {
    asked.push_back(closeFlag);
    strokeClose_ = answer_ == 0 ? closeFlag : 0;
    return answer_;
  }
  int32_t PaintPath(int32_t bits) override {
    painted.push_back(bits);
    return 1;
  }
  std::vector<int32_t> asked, painted;

 private:
  int32_t answer_;
};

const DoublePoint kClosed[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
const DoublePoint kOpen[3] = {{0, 0}, {10, 0}, {10, 10}};
const DoublePoint kClosedThenOpen[7] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {20, 0}, {30, 0}, {30, 10}};
const int32_t kFour[1] = {4}, kThree[1] = {3}, kFourThree[2] = {4, 3};

TEST(PathPaintQuery, StrokesAskWithTheirCloseFlagAndCloseOnlyWhenKept) {
  lm::testing::ModuleHost modules;
  lm::ModuleHostProcs = &modules.host().procs();
  lm::ModuleHostGlobals = &modules.host().globals();
  struct Case {
    const char* what;
    bool asks;
    int32_t answer, flags;
    const DoublePoint* points;
    const int32_t* counts;
    int16_t subpaths;
    std::vector<int32_t> asked;
    int32_t painted;
  };
  const int32_t fillStroke = kPaintBitStroke | kPaintBitFillWinding;
  const Case cases[] = {
      {"closed stroke", true, 0, lm::kPathStroke, kClosed, kFour, 1, {1}, kPaintBitStroke | kPaintBitClose},
      {"open stroke", true, 0, lm::kPathStroke, kOpen, kThree, 1, {0}, kPaintBitStroke},
      {"one subpath open", true, 0, lm::kPathStroke, kClosedThenOpen, kFourThree, 2, {0}, kPaintBitStroke},
      {"closed fill and stroke",
       true,
       0,
       lm::kPathStroke | lm::kPathFill,
       kClosed,
       kFour,
       1,
       {1},
       fillStroke | kPaintBitClose},
      {"fill only is not asked", true, 0, lm::kPathFill, kClosed, kFour, 1, {}, kPaintBitFillWinding},
      {"writer leaves the path", true, 1, lm::kPathStroke, kClosed, kFour, 1, {1}, kPaintBitStroke},
      {"writer that does not ask", false, 0, lm::kPathStroke, kClosed, kFour, 1, {}, kPaintBitStroke},
  };
  lm::ModuleHostGlobals->hostContext->drawState->fillRule = 1;
  for (const Case& c : cases) {
    AskedFilter filter(c.asks, c.answer);
    EXPECT_EQ(filter.DrawPath(0, c.flags, c.points, c.counts, c.subpaths), 1) << c.what;
    EXPECT_EQ(filter.asked, c.asked) << c.what;
    EXPECT_EQ(filter.painted, std::vector<int32_t>{c.painted}) << c.what;
  }
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;
}

}  // namespace
