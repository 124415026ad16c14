// The neon stroke among the host's stroke styles: registered once at the
// start, described for the list, and its procedure's other answers.
#include <cstring>

#include "../neon_palette.h"
#include "../neon_style.h"
#include "host/broker.h"
#include "neon_fixture.h"
#include "sdk/services/stroke_style_suite.h"

namespace lm::neon {
namespace {

class NeonStyleTest : public NeonTest {
 protected:
  const StrokeStyleSuite* Suite() {
    void* table = nullptr;
    EXPECT_EQ(host_.host().broker().Acquire(kStrokeStyleSuiteName, kStrokeStyleSuiteVersion, &table), 0);
    host_.host().broker().Release(kStrokeStyleSuiteName, kStrokeStyleSuiteVersion);
    return static_cast<const StrokeStyleSuite*>(table);
  }
};

TEST_F(NeonStyleTest, TheStartRegistersOneStyleTheListDescribes) {
  const StrokeStyleSuite* styles = Suite();
  ASSERT_NE(styles, nullptr);
  ASSERT_EQ(styles->CountStrokeStyles(), 1);
  EXPECT_EQ(Send(TM_INIT), 0);  // a second start adds none
  EXPECT_EQ(styles->CountStrokeStyles(), 1);
  const StrokeStyleRecord* record = styles->DescribeStrokeStyle(1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->kind, 1);
  EXPECT_EQ(record->toolId, tool_);
  EXPECT_STREQ(record->name, "Neon");
  EXPECT_EQ(record->owner, kNeonOwner);
  EXPECT_EQ(record->index, 1);
  EXPECT_EQ(styles->StrokeStyleIndex(kNeonOwner, 1), 1);
  EXPECT_EQ(styles->StrokeStyleIndex(FourCC("Shad"), 1), 0);
  EXPECT_EQ(styles->DescribeStrokeStyle(2), nullptr);
}

TEST_F(NeonStyleTest, TheProcedureGivesItsDialogMetricsAndName) {
  ProcRecord* record = procs().NewListenerWithHandler(&NeonStyleProc, sizeof(int32_t));
  ASSERT_NE(record, nullptr);
  const int32_t handle = 1;
  std::memcpy(procs().GetProcRecordData(record), &handle, sizeof handle);
  StrokeStyleDialogRecord dialog{};
  EXPECT_EQ(NeonStyleProc(record, 0, TM_STROKE_STYLE_DIALOG, &dialog), 1);
  EXPECT_EQ(dialog.dialogId, kStyleDialog);
  EXPECT_EQ(dialog.instance, ModuleInstance);
  EXPECT_NE(dialog.proc, nullptr);
  StrokeStyleMetrics metrics{};
  EXPECT_EQ(NeonStyleProc(record, 0, TM_STROKE_STYLE_METRICS, &metrics), 1);
  EXPECT_EQ(uint16_t(metrics.values[0]), 35893);
  EXPECT_EQ(metrics.values[2], 150);
  EXPECT_EQ(metrics.values[3], 22);
  char name[40] = "x";
  EXPECT_EQ(NeonStyleProc(record, 0, TM_STROKE_STYLE_NAME, name), 1);
  EXPECT_STREQ(name, "Neon");
  EXPECT_EQ(NeonStyleProc(record, 0, 0x0D000009, name), 0);
  procs().DisposeProcRecord(record);
}

}  // namespace
}  // namespace lm::neon
