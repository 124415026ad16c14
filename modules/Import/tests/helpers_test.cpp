// The import's small helpers: raster rows, the progress display and its
// throttle, the kit folder, the transformation records and the arc through
// three points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "arc_points.h"
#include "import_progress.h"
#include "import_test_support.h"
#include "kit_folder.h"
#include "platform/clock.h"
#include "raster_rows.h"
#include "sdk/matrix.h"
#include "suite_table.h"
#include "transform_records.h"

namespace {

using namespace lm::import;
using lm::import::testing::EngineTest;

constexpr lm::Fixed F(double v) { return lm::Fixed(v * 65536.0); }

TEST(ImportRasterRows, RowSizesInversionAndUnpacking) {
  const struct {
    int64_t width, depth, bytes;
  } rows[] = {{1, 1, 1}, {2, 1, 4}, {33, 1, 8}, {32, 1, 4}, {3, 8, 4}, {5, 24, 16}, {7, 4, 4}, {9, 4, 8}};
  for (const auto& r : rows) EXPECT_EQ(PaddedRowBytes(r.width, r.depth), r.bytes) << r.width << "x" << r.depth;

  std::vector<uint8_t> data = {0x00, 0xFF, 0x0F, 0xF0, 0x12, 0x34, 0x56, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  InvertRows(data.data(), 7, 2);
  EXPECT_EQ(data,
            (std::vector<uint8_t>{0xFF, 0x00, 0xF0, 0x0F, 0xED, 0xCB, 0xA9, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8}));
  InvertBytes(data.data(), 2);
  EXPECT_EQ(data[0], 0x00);
  EXPECT_EQ(data[1], 0xFF);

  const uint8_t bits[] = {0x81, 0x06};
  uint8_t unpacked[16];
  UnpackBits(bits, unpacked, 2);
  EXPECT_EQ(std::vector<uint8_t>(unpacked, unpacked + 16),
            (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0}));
}

TEST(ImportRasterRows, TwoAndFourBitPixelsExpandRowByRow) {
  // Five 2-bit pixels a row (rows 4 bytes apart), two rows.
  const uint8_t twoBit[] = {0x1B, 0xC0, 0xEE, 0xEE, 0xE4, 0x40, 0xEE, 0xEE};
  uint8_t out[10];
  ExpandPixels(2, 5, 0, 2, twoBit, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 10), (std::vector<uint8_t>{0, 1, 2, 3, 3, 3, 2, 1, 0, 1}));
  // Three 4-bit pixels a row.
  const uint8_t fourBit[] = {0x12, 0x30, 0xEE, 0xEE, 0xAB, 0xC0, 0xEE, 0xEE};
  ExpandPixels(2, 3, 0, 4, fourBit, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 10, 11, 12}));
  uint8_t untouched[4] = {9, 9, 9, 9};
  ExpandPixels(1, 4, 0, 8, fourBit, untouched);
  EXPECT_EQ(untouched[0], 9) << "other depths write nothing";
}

class ImportHelpersTest : public EngineTest {};

TEST_F(ImportHelpersTest, FlippingRowsSwapsThemAroundTheMiddle) {
  std::vector<uint8_t> rows = {1, 1, 2, 2, 3, 3};
  EXPECT_EQ(FlipRowsVertically(rows.data(), 2, 3), 1);
  EXPECT_EQ(rows, (std::vector<uint8_t>{3, 3, 2, 2, 1, 1}));
  // With 8-byte rows a point list is reversed.
  std::vector<lm::FixedPoint> points = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  EXPECT_EQ(FlipRowsVertically(reinterpret_cast<uint8_t*>(points.data()), 8, 4), 1);
  EXPECT_EQ(points, (std::vector<lm::FixedPoint>{{7, 8}, {5, 6}, {3, 4}, {1, 2}}));
}

// The Status suite as the progress display sees it, recorded.
struct ProgressLog {
  static inline std::vector<std::string> calls;
  static inline int32_t cancelled = 0;
  static lm::StatusService Suite() {
    lm::StatusService suite{};
    suite.BeginProgress = [](const lm::ProgressRecord* r) {
      calls.push_back("begin " + std::to_string(int(r->current)) + "/" + std::to_string(int(r->total)) + " " +
                      std::to_string(r->flag));
      return int32_t(0);
    };
    suite.SetProgress = [](double value, double total) {
      calls.push_back("set " + std::to_string(int(value)) + "/" + std::to_string(int(total)));
    };
    suite.SetProgressText = [](const char* text) { calls.push_back(std::string("text ") + text); };
    suite.IsProgressCancelled = [] { return cancelled; };
    suite.AcknowledgeCancel = [] {
      calls.push_back("acknowledge");
      cancelled = 0;
    };
    suite.EndProgress = [] { calls.push_back("end"); };
    return suite;
  }
};

TEST_F(ImportHelpersTest, ProgressStepsAreShownAtMostEveryTwoHundredMilliseconds) {
  EXPECT_EQ(ImportProgress(kProgressStart, nullptr, 0, 100), 0) << "no Status suite held";
  lm::StatusService suite = ProgressLog::Suite();
  ProgressLog::calls.clear();
  Suites().status = &suite;
  platform::UseManualClock(10000);
  EXPECT_EQ(ImportProgress(kProgressStart, "Reading", 0, 100), 1);
  EXPECT_EQ(ImportProgress(kProgressStep, nullptr, 1, 100), 1);
  platform::AdvanceClock(50);
  ImportProgress(kProgressStep, nullptr, 2, 100);
  platform::AdvanceClock(100);
  ImportProgress(kProgressStep, nullptr, 3, 100);
  platform::AdvanceClock(100);  // 250 ms after the first step
  ImportProgress(kProgressStep, nullptr, 4, 100);
  platform::AdvanceClock(1000);
  ImportProgress(kProgressStep, nullptr, 97, 100);  // total - 3 and beyond: never by a step
  ImportProgress(kProgressStep, nullptr, 4, 100);   // no further than shown
  EXPECT_EQ(ImportProgress(kProgressPoll, nullptr, 0, 0), 0);
  ProgressLog::cancelled = 1;
  EXPECT_EQ(ImportProgress(kProgressPoll, nullptr, 0, 0), 1);
  EXPECT_EQ(ImportProgress(kProgressEnd, nullptr, 0, 0), 1);
  EXPECT_EQ(ProgressLog::calls, (std::vector<std::string>{"begin 0/100 1", "set 0/100", "text Reading", "set 1/100",
                                                          "set 4/100", "acknowledge", "end"}));
  Suites().status = nullptr;
  platform::SetClock({});

  EXPECT_DOUBLE_EQ(PercentValue(1, 0, 50, 40, 30, 20, 10), 40 * 50 * 0.01 * 30 * 0.01);
  EXPECT_DOUBLE_EQ(PercentValue(0, 0, 50, 40, 30, 20, 10), 40 * 50 * 0.01 * 20 * 0.01 + 40 * 30 * 0.01);
  EXPECT_DOUBLE_EQ(PercentValue(0, 25, 0, 40, 30, 20, 10), 40 + 25 * 10 * 0.01);
  EXPECT_DOUBLE_EQ(PercentValue(0, 0, 0, 40, 30, 20, 10), 0);
}

TEST_F(ImportHelpersTest, TheKitFolderIsBelowTheProgramFolder) {
  host.files().SetFolders({"/opt/lumaro", "", ""});
  EXPECT_EQ(KitFolder(), "/opt/lumaro\\Image Stream\\");
  host.files().SetFolders({"C:\\Lumaro\\", "", ""});
  EXPECT_EQ(KitFolder(), "C:\\Lumaro\\Image Stream\\");
  host.files().SetFolders({std::string(600, 'a'), "", ""});  // too long for the host's answer
  std::string kept = "kept\\";
  GetKitFolder(kept);
  EXPECT_EQ(kept, "kept\\Image Stream\\");
  std::string name;
  GetKitDriverName(name);
  EXPECT_EQ(name, "ISGDI32.DLL");
  GetKitFilterPattern(name);
  EXPECT_EQ(name, "*.FLT");
}

TEST_F(ImportHelpersTest, TransformationRecordsRotateAndSkewAfterTheObjectsOwn) {
  // A quarter turn about (v 10, h 20) after a move of 5 to the right: the
  // point 10 right of the pivot ends 10 above it.
  lm::Matrix out = lm::kIdentityMatrix;
  host.procs().TranslateMatrix(&out, F(5), 0);
  BuildImageMatrix({F(10), F(20)}, 1.0, 0.0, 1.0, 0.0, out);
  lm::Fixed words[9];
  lm::MatrixToFixedWords(out, words);
  lm::FixedPoint point{F(10), F(25)};
  host.procs().TransformFixedPoint(&point, &out);
  EXPECT_EQ(point, (lm::FixedPoint{0, F(20)}));

  // Words of the linear part are truncated 16.16 values.
  lm::Matrix turned = lm::kIdentityMatrix;
  BuildImageMatrix({0, 0}, 0.5, std::sqrt(0.75), 0.5, std::sqrt(0.75), turned);
  lm::MatrixToFixedWords(turned, words);
  EXPECT_EQ(words[0], lm::Fixed(std::trunc(std::sqrt(0.75) * 65536)));
  EXPECT_EQ(words[1], -F(0.5));
  EXPECT_EQ(words[3], F(0.5));

  lm::Matrix skewed = lm::kIdentityMatrix;
  MakeSkewMatrix(F(0.25), F(0.5), skewed);
  lm::MatrixToFixedWords(skewed, words);
  EXPECT_EQ(words[1], F(0.5));
  EXPECT_EQ(words[3], F(0.25));

  double pair[2];
  FixedPointToDoubles(pair, F(1.5), -F(2.25));
  EXPECT_EQ(pair[0], 1.5);
  EXPECT_EQ(pair[1], -2.25);
  EXPECT_EQ(DoublesToFixedPair(1.5, -2.25), (lm::FixedPoint{F(1.5), -F(2.25)}));
}

TEST_F(ImportHelpersTest, ArcsThroughThreePoints) {
  host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::ObjectRef arc = host.procs().NewObject();
  ASSERT_EQ(host.procs().MakeObjectOfKind(lm::kObjectArc, arc), 0);
  auto field = [&](uint32_t selector) { return host.procs().GetObjectField(arc, selector) / 65536.0; };

  // On one vertical line: centre between the ends, radius half the span.
  lm::FixedRect rect{};
  lm::FixedPoint centre{};
  ASSERT_EQ(MapArcPoints(arc, {0, F(5)}, {F(20), F(5)}, {F(10), F(5)}, rect, centre), 0);
  EXPECT_EQ(centre, (lm::FixedPoint{F(10), F(5)}));
  EXPECT_EQ(rect.bottom - rect.top, F(20)) << "a degenerate arc's bounds: the radius is 10";

  // From the right side through the top to the left side: half a turn,
  // counter-clockwise on screen, starting at 3 o'clock.
  ASSERT_EQ(MapArcPoints(arc, {F(50), F(110)}, {F(50), F(90)}, {F(40), F(100)}, rect, centre), 0);
  EXPECT_EQ(centre, (lm::FixedPoint{F(50), F(100)}));
  EXPECT_NEAR(field(lm::kFieldArcStart), 90, 1e-4);
  EXPECT_NEAR(field(lm::kFieldArcSweep), -180, 1e-4);
  EXPECT_EQ(rect, (lm::FixedRect{F(40), F(90), F(50), F(110)})) << "the upper half's bounds";

  // The same ends through the bottom: clockwise.
  ASSERT_EQ(MapArcPoints(arc, {F(50), F(110)}, {F(50), F(90)}, {F(60), F(100)}, rect, centre), 0);
  EXPECT_NEAR(field(lm::kFieldArcSweep), 180, 1e-4);
  EXPECT_EQ(rect, (lm::FixedRect{F(50), F(90), F(60), F(110)}));

  // A circle of radius 40000 leaves the 16.16 range: nothing is set.
  const lm::Fixed before = host.procs().GetObjectField(arc, lm::kFieldArcSweep);
  lm::FixedRect untouched{1, 2, 3, 4};
  const double sagitta = 40000 - std::sqrt(40000.0 * 40000.0 - 20000.0 * 20000.0);
  EXPECT_EQ(MapArcPoints(arc, {0, F(-20000)}, {0, F(20000)}, {F(-sagitta), 0}, untouched, centre), -1);
  EXPECT_EQ(untouched, (lm::FixedRect{1, 2, 3, 4}));
  EXPECT_EQ(host.procs().GetObjectField(arc, lm::kFieldArcSweep), before);
}

}  // namespace
