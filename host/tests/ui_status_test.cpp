// Status texts, progress through the status service and the progress suite,
// cursors, scripted input and the toolbox.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/fixed.h"
#include "sdk/services/status_service.h"

namespace {

using lm::host::ProgressEvent;
using lm::host::StatusText;
using ::testing::ElementsAre;

class UiStatusTest : public ::testing::Test {
 protected:
  lm::host::Host host_;
  lm::HostProcs& procs_ = host_.procs();
  lm::host::Ui& ui_ = host_.ui();
};

TEST_F(UiStatusTest, StatusTextsAreRecordedPerField) {
  procs_.SetStatusText("Create macro object", 1, 1);
  procs_.SetStatusText("Reverting changes", 3, 1);
  procs_.SetStatusText("ignored", 7, 1);
  host_.services().status->SetStatusField(3, " ");
  EXPECT_THAT(ui_.status().texts(), ElementsAre(StatusText{1, "Create macro object"},
                                                StatusText{3, "Reverting changes"}, StatusText{3, " "}));
  EXPECT_EQ(ui_.status().field(1), "Create macro object");
  EXPECT_EQ(ui_.status().field(3), " ");
}

TEST_F(UiStatusTest, RectanglesAndPointsShowInTheThirdFieldWhileTheLineIsShown) {
  lm::StatusService& status = *host_.services().status;
  EXPECT_EQ(status.HasStatusBar(), 1);
  const lm::FixedRect rect{lm::DoubleToFixed(10), lm::DoubleToFixed(20.5), lm::DoubleToFixed(40),
                           lm::DoubleToFixed(70)};
  status.ShowStatusRect(&rect);
  EXPECT_EQ(ui_.status().field(3), "x 20.50 y 10.00 w 49.50 h 30.00");
  status.ShowStatusPoint(lm::DoubleToFixed(5), lm::DoubleToFixed(6.25));
  EXPECT_EQ(ui_.status().field(3), "x 6.25 y 5.00");
  status.SetStatusField(6, "Slice name: a");
  EXPECT_EQ(ui_.status().field(6), "Slice name: a");
  ui_.status().SetShown(false);
  EXPECT_EQ(status.HasStatusBar(), 0);
  status.ShowStatusPoint(0, 0);
  EXPECT_EQ(ui_.status().field(3), "x 6.25 y 5.00") << "a hidden line takes nothing";
}

// Distances and points in the current document's unit, with its places and
// its short name without the full stop (points without a document); field
// 3's pointer in the unit too; nothing written when the text does not fit.
TEST_F(UiStatusTest, DistancesAndPointsAreWrittenInTheDocumentsUnit) {
  lm::StatusService& status = *host_.services().status;
  char text[64];
  ASSERT_EQ(status.FormatDistance(lm::DoubleToFixed(36), text, sizeof text), 0);
  EXPECT_STREQ(text, "36.0 pt");
  ASSERT_NE(procs_.NewDocumentOfKind(1), -1);
  host_.documents().current()->setup.units = lm::kUnitsInches;
  ASSERT_EQ(status.FormatDistance(lm::DoubleToFixed(36), text, sizeof text), 0);
  EXPECT_STREQ(text, "0.500 in");
  ASSERT_EQ(status.FormatPoint(lm::DoubleToFixed(144), lm::DoubleToFixed(-18), text, sizeof text), 0);
  EXPECT_STREQ(text, "-0.250 in, 2.000 in");
  status.ShowStatusPoint(lm::DoubleToFixed(144), lm::DoubleToFixed(36));
  EXPECT_EQ(ui_.status().field(3), "x 0.50 y 2.00");
  char small[9] = "kept";
  EXPECT_EQ(status.FormatDistance(lm::DoubleToFixed(36), small, 8), -1) << "8 characters and the terminator";
  EXPECT_STREQ(small, "");
  EXPECT_EQ(status.FormatDistance(lm::DoubleToFixed(36), small, 9), 0);
}

TEST_F(UiStatusTest, TheStatusServiceIsAlsoASuiteAndCancelsThroughTheScript) {
  void* table = nullptr;
  ASSERT_EQ(host_.broker().Acquire("QZX LM Status Suite", 1, &table), 0);
  EXPECT_EQ(table, host_.services().status);
  lm::StatusService& status = *host_.services().status;

  ui_.script().CancelProgressAt(2);
  lm::ProgressRecord record{};
  record.total = 100.0;
  record.title = nullptr;  // no title
  ASSERT_EQ(status.BeginProgress(&record), 0);
  status.SetProgress(10, 100);
  EXPECT_EQ(status.IsProgressCancelled(), 0);
  status.SetProgress(20, 100);
  EXPECT_EQ(status.IsProgressCancelled(), 1);
  status.AcknowledgeCancel();
  EXPECT_EQ(status.IsProgressCancelled(), 0);
  status.EndProgress();
  EXPECT_EQ(host_.broker().Release("QZX LM Status Suite", 1), 0);

  const auto& events = ui_.status().progressEvents();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, ProgressEvent::Kind::kBegin);
  EXPECT_EQ(events[0].text, "");
  EXPECT_EQ(events[3].kind, ProgressEvent::Kind::kCancel);
  EXPECT_EQ(events[4].kind, ProgressEvent::Kind::kEnd);
}

TEST_F(UiStatusTest, TheProgressSuiteSharesTheDisplayAndNestedBeginsShareOne) {
  void* table = nullptr;
  ASSERT_EQ(host_.broker().Acquire("QZ Progress Suite", 1, &table), 0);
  auto& suite = *static_cast<lm::ProgressSuite*>(table);
  suite.SetText("Reading \"a.psd\"");
  suite.Begin();
  procs_.BeginProgress("inner");  // joins the display that is up
  EXPECT_EQ(suite.Update(5, 10), 0);
  procs_.EndProgress();
  EXPECT_TRUE(ui_.status().progress().active);
  EXPECT_DOUBLE_EQ(ui_.status().progress().fraction(), 0.5);
  suite.End();
  EXPECT_FALSE(ui_.status().progress().active);
  host_.broker().Release("QZ Progress Suite", 1);
}

TEST_F(UiStatusTest, CursorsAndTheBusyCursor) {
  procs_.SetStandardCursor(lm::kCursorMove);
  const int32_t outer = procs_.BeginLongOperation();
  const int32_t inner = procs_.BeginBusyCursor();
  EXPECT_EQ(ui_.status().cursor(), lm::kCursorBusy);
  procs_.EndBusyCursor(inner);
  EXPECT_EQ(ui_.status().cursor(), lm::kCursorBusy);
  procs_.EndLongOperation(outer);
  EXPECT_EQ(ui_.status().cursor(), lm::kCursorMove);
  procs_.EndBusyCursor(outer);  // a second end does nothing
  EXPECT_EQ(ui_.status().busyDepth(), 0);
  EXPECT_THAT(ui_.status().cursors(), ElementsAre(lm::kCursorMove, lm::kCursorBusy, lm::kCursorMove));
  // A long loop's turns of the busy cursor are counted, the cursor unchanged.
  procs_.AnimateBusyCursor();
  procs_.AnimateBusyCursor();
  EXPECT_EQ(ui_.status().busyTurns(), 2);
  EXPECT_EQ(ui_.status().cursor(), lm::kCursorMove);
}

TEST_F(UiStatusTest, ModifiersClockAndResolutionFollowTheScript) {
  ui_.script().UseScriptedClock();
  EXPECT_EQ(procs_.GetTimeSeconds(), 0.0);
  ui_.script().HoldModifiers(lm::kModifierShift | lm::kModifierAlt).AdvanceClock(1500);
  ui_.script().RunPending();
  EXPECT_EQ(procs_.IsShiftKeyDown(), 1);
  EXPECT_EQ(procs_.IsAltKeyDown(), 1);
  EXPECT_EQ(procs_.IsControlKeyDown(), 0);
  EXPECT_EQ(procs_.GetModifierKeys(), lm::kModifierShift | lm::kModifierAlt);
  EXPECT_DOUBLE_EQ(procs_.GetTimeSeconds(), 1.5);
  EXPECT_EQ(procs_.GetScreenResolution(), 72);
}

int32_t gToolEvents = 0;
int32_t gHookEvents = 0;
std::vector<uint32_t> gToolCodes;
int32_t CountingTool(lm::PaletteTool*, uint32_t code, void*) {
  gToolCodes.push_back(code);
  return ++gToolEvents;
}
int32_t SwallowingHook(uint32_t code, void*) {
  ++gHookEvents;
  return code == lm::TM_TOOL_KEY_DOWN ? 1 : 0;
}

TEST_F(UiStatusTest, AToolIsOfThePaintKindInThePaintToolboxOrAGroupWithinIt) {
  using lm::FourCC;
  ASSERT_EQ(procs_.AddPaletteToolGroup(FourCC("lass"), FourCC("bitm"), "Lassos"), 0);
  ASSERT_EQ(procs_.AddPaletteToolGroup(FourCC("deep"), FourCC("lass"), "Deeper"), 0);
  ASSERT_EQ(procs_.AddPaletteToolGroup(FourCC("draw"), FourCC("utl2"), "Drawing"), 0);
  const struct {
    uint32_t code, group;
    int32_t paints;
  } cases[] = {{FourCC("pt01"), FourCC("bitm"), 1}, {FourCC("pt02"), FourCC("lass"), 1},
               {FourCC("pt03"), FourCC("deep"), 1}, {FourCC("pt04"), FourCC("draw"), 0},
               {FourCC("pt05"), FourCC("utl2"), 0}, {FourCC("pt06"), 0, 0}};
  for (const auto& c : cases) {
    lm::PaletteTool* tool = procs_.RegisterPaletteTool(0, 0, 0, 0, -1, c.code, c.group, 0, CountingTool);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(procs_.QueryToolKind(tool, FourCC("pntg")), c.paints) << c.code;
    EXPECT_EQ(procs_.QueryToolKind(tool, FourCC("bitm")), 0) << "a kind the host does not know";
  }
  lm::PaletteTool stranger{};
  stranger.data.group = FourCC("bitm");
  EXPECT_EQ(procs_.QueryToolKind(&stranger, FourCC("pntg")), 0) << "a tool the host never made";
  EXPECT_EQ(procs_.QueryToolKind(nullptr, FourCC("pntg")), 0);
}

TEST_F(UiStatusTest, ToolEventsGoThroughTheHooksToTheCurrentTool) {
  gToolEvents = gHookEvents = 0;
  lm::PaletteTool* tool =
      procs_.RegisterPaletteTool(0, 0, 5, 18, -1, lm::FourCC("MACO"), lm::FourCC("utl2"), 3, CountingTool);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(procs_.RegisterPaletteTool(0, 0, 5, 18, -1, lm::FourCC("MACO"), 0, 0, CountingTool), nullptr);
  EXPECT_EQ(procs_.FindPaletteTool(lm::FourCC("MACO")), tool);
  EXPECT_EQ(procs_.GetPaletteToolData(tool)->code, lm::FourCC("MACO"));
  EXPECT_EQ(procs_.GetPaletteToolData(tool)->kind, 18);

  gToolCodes.clear();
  procs_.SelectPaletteTool(tool);  // the tool hears that it was selected
  EXPECT_EQ(procs_.GetCurrentPaletteTool(), tool);
  ASSERT_EQ(procs_.InstallToolEventHook(SwallowingHook), 1);
  EXPECT_EQ(procs_.InstallToolEventHook(SwallowingHook), 0);
  ui_.SendToolEvent(lm::TM_TOOL_KEY_DOWN, nullptr);
  ui_.SendToolEvent(lm::TM_TOOL_MOUSE_DOWN, nullptr);
  procs_.RemoveToolEventHook(SwallowingHook);
  ui_.SendToolEvent(lm::TM_TOOL_KEY_DOWN, nullptr);
  // Prepared once, before its first event; the key the hook took never
  // reached it.
  EXPECT_THAT(gToolCodes,
              ElementsAre(lm::TM_TOOL_PREPARE, lm::TM_TOOL_SELECTED, lm::TM_TOOL_MOUSE_DOWN, lm::TM_TOOL_KEY_DOWN));
  EXPECT_EQ(gHookEvents, 2);
}

TEST_F(UiStatusTest, MenusHoldTheirItemsInOrder) {
  lm::MenuHandle menu = procs_.NewMenu("MNU802", 0, 0);
  lm::MenuHandle png = procs_.NewMenuItem("PNG", 0, 0);
  ASSERT_EQ(procs_.InsertItemIntoMenu(menu, png, 0), 1);
  ASSERT_EQ(procs_.InsertItemIntoMenu(menu, procs_.NewMenuItem("GIF", 0, 0), 1), 1);
  EXPECT_EQ(procs_.InsertItemIntoMenu(menu, png, 0), 0);  // already in a menu
  EXPECT_EQ(procs_.CountMenuItems(menu), 2);
  char text[8];
  procs_.GetMenuItemText(procs_.GetMenuItem(menu, 1), text, sizeof text);
  EXPECT_STREQ(text, "GIF");
  EXPECT_EQ(procs_.GetMenuItem(menu, 3), nullptr);
  procs_.DisposeMenu(menu);
  EXPECT_EQ(procs_.CountMenuItems(menu), 0);  // gone, and its items with it
  EXPECT_EQ(procs_.CountMenuItems(png), 0);
}

}  // namespace

TEST_F(UiStatusTest, ToolGroupsAndToolChangeBrackets) {
  EXPECT_EQ(procs_.AddPaletteToolGroup(lm::FourCC("grpA"), lm::FourCC("utl2"), "Group A"), 0);
  EXPECT_EQ(procs_.AddPaletteToolGroup(lm::FourCC("grpA"), lm::FourCC("utl2"), "Again"), -1);
  ASSERT_EQ(host_.ui().toolGroups().size(), 1u);
  EXPECT_EQ(host_.ui().toolGroups()[0].title, "Group A");
  procs_.BeginToolChange();
  procs_.BeginToolChange();
  EXPECT_EQ(host_.ui().toolChangeDepth(), 2);
  procs_.EndToolChange();
  procs_.EndToolChange();
  procs_.EndToolChange();  // an unmatched end changes nothing
  EXPECT_EQ(host_.ui().toolChangeDepth(), 0);
}

// View pixels and document points convert both ways; pixels round outward.
TEST_F(UiStatusTest, DocumentRectanglesInViewPixels) {
  procs_.NewDocumentOfKind(lm::kDocumentIllustration);
  const int32_t resolution = host_.globals().screenResolution;
  const lm::FixedRect document{72 << 16, 36 << 16, (144 << 16) + 1, 108 << 16};
  lm::Rect16 view{};
  procs_.DocRectToViewRect(&document, &view);
  const double scale = resolution / 72.0;
  EXPECT_EQ(view.top, int16_t(72 * scale));
  EXPECT_EQ(view.left, int16_t(36 * scale));
  EXPECT_EQ(view.bottom, int16_t(std::ceil((144 + 1 / 65536.0) * scale)));
  lm::FixedRect back{};
  procs_.ViewRectToDocRect(&view, &back);
  EXPECT_NEAR(lm::FixedToDouble(back.left), 36.0, 1 / scale);
}
