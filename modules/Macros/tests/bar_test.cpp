// The macro bar's commands as the user chooses them on its menu: the
// confirmations and their do-not-ask-again box, a load that fails keeping
// the set, a cancelled append, cell size toggling and the search key; and
// the usage file's lines.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/files.h"
#include "host/ui.h"
#include "macro_palette.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/scroll_codes.h"
#include "platform/windows.h"
#include "sdk/grid_relayout.h"
#include "sdk/services/page_service.h"
#include "sharing/share_ids.h"
#include "ui_macro_bar.h"
#include "usage_export.h"

namespace lm::macros::testing {
namespace {

TEST(CellToggleTest, APageGrowsToWholeCellsUnlessItsRestIsSmall) {
  struct Case {
    int32_t w, h, cell;
    PageGrowth growth;
  };
  for (const Case& c : {Case{306, 306, 153, {0, 0}}, Case{306, 153, 153, {0, 2}}, Case{306, 160, 153, {0, 148}},
                        Case{306, 158, 153, {0, 0}}, Case{180, 306, 153, {138, 0}}, Case{140, 306, 153, {0, 0}},
                        Case{120, 306, 153, {132, 0}}, Case{102, 51, 51, {0, 2}}}) {
    const PageGrowth growth = CellToggleGrowth(c.w, c.h, c.cell);
    EXPECT_EQ(growth.width, c.growth.width) << c.w << " x " << c.h;
    EXPECT_EQ(growth.height, c.growth.height) << c.w << " x " << c.h;
  }
}

class BarTest : public MacrosTest {
 protected:
  BarTest() {
    LoadSample();
    MenuCommandRecord command{nullptr, kItemMacros};
    Send(TM_MENU_COMMAND, &command);
  }
  DialogWindow* bar() { return globals().macroBar; }
  void Choose(int32_t command) {
    ASSERT_NE(bar(), nullptr);
    PaletteMenuCommandRecord chosen{nullptr, command};
    host_.host().ui().Event(*bar(), kBarMenuItem, TM_DIALOG_POPUP_COMMAND, &chosen);
  }
  host::Alerts& alerts() { return host_.host().alerts(); }
  lm::testing::TempFolder folder_;
};

TEST_F(BarTest, ALoadWarnsUntilTheBoxIsTickedThenBothLoadsGoOnAtOnce) {
  ASSERT_NE(bar(), nullptr);
  // Continue with the box ticked; the file dialog is cancelled.
  alerts().Answer({1});
  alerts().AnswerDontShow({true});
  Choose(kBarLoad);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"This will unlink all your document macros."});
  EXPECT_EQ(globals().confirmations.skipLoadWarning, 1);
  Choose(kBarLoad);
  Choose(kBarAppLoad);
  EXPECT_EQ(AlertMessages().size(), 1u) << "no warning and no report of the cancelled choice";
}

TEST_F(BarTest, TheGuardedCommandsAskWithTheirOwnTextsAndCancelStops) {
  const MacroEntry kept = AddMacro("Kept", 1);
  RebuildDocumentSet();
  alerts().Answer({2, 2, 2});
  for (int32_t command : {kBarLoad, kBarAppLoad, kBarUnlinkAll}) Choose(command);
  EXPECT_EQ(AlertMessages(), (std::vector<std::string>{"This will unlink all your document macros.",
                                                       "This will clear the current macro set.",
                                                       "This will unlink all your document macros without undo."}));
  EXPECT_NE(procs().GetMacroPicture(kept), nullptr) << "Cancel released nothing";
  EXPECT_EQ(globals().confirmations.skipLoadWarning, 0);
  EXPECT_EQ(globals().confirmations.skipUnlinkAllWarning, 0);
}

TEST_F(BarTest, ALoadThatFailsGivesTheSetBackAndSaysWhy) {
  const MacroEntry kept = AddMacro("Kept", 1);
  RebuildDocumentSet();
  const std::filesystem::path bad = folder_.path() / "bad.set";
  std::ofstream(bad) << "no macro set";
  globals().confirmations.skipLoadWarning = 1;
  host_.host().files().AnswerFileDialog(bad.string());
  Choose(kBarLoad);
  ASSERT_EQ(procs().CountMacros(), 1);
  EXPECT_NE(procs().GetMacroPicture(kept), nullptr);
  EXPECT_EQ(globals().sets[0].count, 1);
  ASSERT_EQ(alerts().shown().size(), 1u);
  EXPECT_EQ(alerts().shown()[0].error, kNotAMacroSet);
}

TEST_F(BarTest, UnlinkAllTurnsEveryInstanceIntoPlainObjectsAndKeepsTheMacros) {
  PageService& pages = *host_.host().services().page;
  const LayerRef layer = pages.GetCurrentLayer();
  const int32_t before = pages.GetObjectCount(layer);
  FixedRect frame{};
  const MacroEntry boxes = AddObjectMacro(pages.GetObjectByIndex(layer, 1), "Boxes", 1, false, 0, 1, &frame);
  for (int32_t i = 0; i < 2; ++i) {
    const ObjectRef instance = NewInstance(boxes, frame);
    ASSERT_EQ(host_.host().documents().Place(instance, layer, 32767), 0);
  }
  ASSERT_EQ(pages.GetObjectCount(layer), before + 2);
  globals().confirmations.skipUnlinkAllWarning = 1;
  Choose(kBarUnlinkAll);
  EXPECT_EQ(pages.GetObjectCount(layer), before + 2);
  for (int32_t i = before + 1; i <= before + 2; ++i)
    EXPECT_NE(procs().GetObjectKind(pages.GetObjectByIndex(layer, i)), kMacroObjectKind) << i;
  EXPECT_NE(procs().GetMacroPicture(boxes), nullptr);
  EXPECT_TRUE(AlertMessages().empty());
}

TEST_F(BarTest, UnlinkOnCreateMarksEveryMacroOfBothSets) {
  const MacroEntry document = AddMacro("Doc", 1);
  const MacroEntry application = AddMacro("App", 2, true);
  Choose(kBarUnlinkOnCreate);
  EXPECT_EQ(procs().GetMacroRecord(document)->unlinkOnCreate, 1);
  EXPECT_EQ(procs().GetAppMacroRecord(application)->unlinkOnCreate, 1);
}

TEST_F(BarTest, ACancelledAppendShowsNothingAndChangesNothing) {
  AddMacro("Kept", 1);
  RebuildDocumentSet();
  Choose(kBarAppend);
  Choose(kBarAppAppend);
  EXPECT_TRUE(AlertMessages().empty());
  EXPECT_EQ(globals().sets[0].count, 1);
}

TEST_F(BarTest, TheMenuButtonShowsWhenTheDocumentPageComesInView) {
  ASSERT_NE(bar(), nullptr);
  procs().HideDialogItem(bar(), kBarMenuItem);
  globals().currentSet = kDocumentSet;
  ShowBarMenuOf(kDocumentSet);
  ASSERT_NE(bar()->Item(kBarMenuItem), nullptr);
  EXPECT_TRUE(bar()->Item(kBarMenuItem)->visible);
  // Asked while the record names the other set, the bar hides it.
  globals().currentSet = kApplicationSet;
  ShowBarMenuOf(kDocumentSet);
  EXPECT_FALSE(bar()->Item(kBarMenuItem)->visible);
}

TEST_F(BarTest, ToggleCellSizeTwiceComesBackToSmallCells) {
  ASSERT_EQ(globals().options.largeCells, 0);
  Choose(kBarToggleCells);
  EXPECT_EQ(globals().options.largeCells, 1);
  Choose(kBarAppToggleCells);
  EXPECT_EQ(globals().options.largeCells, 0);
}

TEST_F(BarTest, ToggleCellSizeKeepsTheGridScrolledWhereItWas) {
  for (uint16_t second = 1; second <= 30; ++second) AddMacro("Many", second);
  RebuildDocumentSet();
  globals().currentSet = kDocumentSet;
  PanelWindow grid = PageGrid(globals().documentPage);
  ASSERT_NE(grid, nullptr);
  platform::SendMessageA(grid, GM_GRID_SET_TOP_ROW, 2, 0);
  ASSERT_EQ(platform::SendMessageA(grid, GM_GRID_TOP_ROW, 0, 0), 2);
  Choose(kBarToggleCells);
  EXPECT_EQ(platform::SendMessageA(grid, GM_GRID_TOP_ROW, 0, 0), 2);
  // A grid at its first row stays there; a row past the last is kept within.
  platform::SendMessageA(grid, GM_GRID_SET_TOP_ROW, 0, 0);
  Choose(kBarToggleCells);
  EXPECT_EQ(platform::SendMessageA(grid, GM_GRID_TOP_ROW, 0, 0), 0);
  platform::SendMessageA(grid, GM_GRID_SET_TOP_ROW, 1000, 0);
  const intptr_t last = platform::SendMessageA(grid, GM_GRID_TOP_ROW, 0, 0);
  EXPECT_GT(last, 0);
  EXPECT_LT(last, 30);
}

TEST_F(BarTest, TheScrollBarStepsTheGridAndTheDocumentSetKeepsItsFirstRow) {
  for (uint16_t second = 1; second <= 30; ++second) AddMacro("Many", second);
  RebuildDocumentSet();
  globals().currentSet = kDocumentSet;
  PanelWindow grid = PageGrid(globals().documentPage);
  ASSERT_NE(grid, nullptr);
  platform::RECT client{};
  platform::GetClientRect(static_cast<platform::HWND>(grid), &client);
  const int32_t columns = std::max<int32_t>(1, (client.right - client.left) / 51);
  const int32_t shown = std::max<int32_t>(1, (client.bottom - client.top) / 51);
  const int32_t last = (30 + columns - 1) / columns - shown;
  ASSERT_GE(last, 3) << "the palette shows too much of the set for the steps";
  struct Step {
    platform::WPARAM request;
    int32_t top;
  };
  const Step steps[] = {{platform::SB_LINEUP, 0},
                        {platform::SB_LINEDOWN, 1},
                        {platform::SB_PAGEDOWN, std::min(1 + shown, last)},
                        {platform::SB_BOTTOM, last},
                        {platform::SB_LINEDOWN, last},
                        {platform::SB_PAGEUP, std::max(last - shown, 0)},
                        {platform::MAKEWPARAM(platform::SB_THUMBPOSITION, 2), 2},
                        {platform::SB_ENDSCROLL, 2},
                        {platform::SB_TOP, 0}};
  for (const Step& step : steps) {
    platform::SendMessageA(grid, platform::WM_VSCROLL, step.request, 0);
    EXPECT_EQ(platform::SendMessageA(grid, GM_GRID_TOP_ROW, 0, 0), step.top) << step.request;
    EXPECT_EQ(globals().sets[0].topRow, step.top) << step.request;
  }
}

TEST_F(BarTest, TheBarCoversWhatIsDrawnAgainWithThePaletteFaceBeforeItsItemsDraw) {
  ASSERT_NE(bar(), nullptr);
  platform::HWND window = bar()->window;
  platform::UpdateWindow(window);
  platform::ClearRecordedGdiCalls();
  platform::SetRecordingDefault(true);
  const platform::RECT part{0, 0, 60, 12};
  platform::InvalidateRect(window, &part, platform::TRUE);
  platform::UpdateWindow(window);
  platform::SetRecordingDefault(false);
  const std::vector<platform::GdiCall>& calls = platform::RecordedGdiCalls();
  const auto cover = std::find_if(calls.begin(), calls.end(), [&](const platform::GdiCall& call) {
    return call.window == window && call.name == "Rectangle" && call.args == std::vector<long>{0, 0, 60, 12};
  });
  ASSERT_NE(cover, calls.end());
  // The face colour over the update rectangle, the brush of the palettes.
  platform::HDC dc = platform::GetDC(window);
  const auto face = platform::COLORREF(platform::GetSysColor(platform::COLOR_BTNFACE));
  EXPECT_EQ(platform::GetPixel(dc, 59, 0), face);
  platform::ReleaseDC(window, dc);
  // What the items draw comes after it.
  const bool itemAfter = std::any_of(cover + 1, calls.end(), [&](const platform::GdiCall& call) {
    return call.window != nullptr && platform::GetParent(call.window) == window;
  });
  EXPECT_TRUE(itemAfter);
}

TEST_F(BarTest, TheSearchKeyIsTakenEvenWithAnEmptyField) {
  ASSERT_NE(bar(), nullptr);
  DialogKeyRecord key{0, kSearchKeyFirst, 0};
  EXPECT_EQ(host_.host().ui().Event(*bar(), kBarNameItem, TM_DIALOG_KEY_DOWN, &key), 1);
  // A search sent with no name would have asked for one.
  EXPECT_TRUE(AlertMessages().empty());
  DialogKeyRecord other{'a', 'a', 0};
  EXPECT_EQ(host_.host().ui().Event(*bar(), kBarNameItem, TM_DIALOG_KEY_DOWN, &other), 0);
}

TEST_F(BarTest, AUsageFileThatCannotBeWrittenLeavesNothingAndSaysSo) {
  // A folder that holds a file stands where the usage file would go.
  const std::filesystem::path target = folder_.path() / "usage.txt";
  std::filesystem::create_directory(target);
  std::ofstream(target / "kept") << "before";
  host_.host().files().AnswerFileDialog(target.string());
  Choose(kBarExportUsage);
  std::ifstream kept(target / "kept");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "before");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1) << "no partial file left";
  ASSERT_EQ(AlertMessages().size(), 1u);
  EXPECT_NE(alerts().shown()[0].error, 0);
  // Cancelled: nothing is said.
  Choose(kBarExportUsage);
  EXPECT_EQ(AlertMessages().size(), 1u);
}

TEST_F(MacrosTest, UsageLinesAreThreeQuotedFieldsNamedAfterTheDocument) {
  const std::filesystem::path plan = std::filesystem::path(::testing::TempDir()) / "Plan.lmv";
  std::filesystem::copy_file(kSample, plan, std::filesystem::copy_options::overwrite_existing);
  host::LoadDocumentFile(host_.host(), plan);
  EXPECT_EQ(UsageDocumentName(), "Plan");
  const MacroEntry quoted = AddMacro("Say \"hi\"", 1);
  const MacroEntry plain = AddMacro("Plain", 2);
  EXPECT_EQ(MacroUsageText({{quoted, 2}, {plain, 1}}, UsageDocumentName()),
            "\"Plan\",\"Say \"\"hi\"\"\",\"2\"\r\"Plan\",\"Plain\",\"1\"\r");
  EXPECT_EQ(MacroUsageText({}, "Plan"), "");
  std::filesystem::remove(plan);
}

}  // namespace
}  // namespace lm::macros::testing
