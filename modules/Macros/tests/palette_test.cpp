// The Macros palette: its frame and grids, scroll snapping, cell bitmaps and
// the name search.
#include <cstring>

#include "cell_redraw_queue.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "host/ui_pointer.h"
#include "macro_palette.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/fixed.h"

namespace lm::macros::testing {
namespace {

TEST(CellTest, ScrollPositionsSnapToTheNearestCell) {
  struct Case {
    int32_t value;
    bool large;
    int32_t snapped;
  };
  for (const Case& c : {Case{76, true, 0}, Case{77, true, 153}, Case{-77, true, -153}, Case{-76, true, 0},
                        Case{25, false, 0}, Case{26, false, 51}, Case{-26, false, -51}, Case{102, false, 102}}) {
    EXPECT_EQ(SnapScrollPosition(c.value, c.large), c.snapped) << c.value << (c.large ? " large" : " small");
  }
}

TEST(CellTest, BitmapsAreScaledToTheCellAndCentred) {
  const CellPlacement wide = PlaceCellBitmap(100, 50, 0, 0, 51, 51);
  EXPECT_EQ(wide.width, 51);
  EXPECT_EQ(wide.height, 25);
  EXPECT_EQ(wide.x, 0);
  EXPECT_EQ(wide.y, 13);
  const CellPlacement tall = PlaceCellBitmap(20, 40, 10, 100, 51, 51);
  EXPECT_EQ(tall.height, 51);
  EXPECT_EQ(tall.width, 25);
  EXPECT_EQ(tall.x, 10 + 13);
  EXPECT_EQ(tall.y, 100);
}

class PaletteTest : public MacrosTest {
 protected:
  PaletteTest() { LoadSample(); }
  host::Panels& panels() { return host_.host().ui().panels(); }
  int OpenPalettes() {
    int count = 0;
    for (const host::Panel* panel : panels().open())
      if (panel->description.id == uint32_t(kMacroPaletteId)) ++count;
    return count;
  }
  void ChooseMacros() {
    MenuCommandRecord command{nullptr, kItemMacros};
    Send(TM_MENU_COMMAND, &command);
  }
  // The grid on a page of the palette.
  host::GridPane* GridOn(PanelWindow page) { return panels().Grid(PageGrid(page)); }
  host::GridPane* DocumentGrid() { return GridOn(globals().documentPage); }
  host::GridPane* ApplicationGrid() { return GridOn(globals().applicationPage); }
  void ChooseTab(int32_t tab) {
    host_.host().ui().script().ChooseTab(kMacroPaletteId, tab);
    host_.host().ui().script().RunPending();
  }
  uint32_t LiveBlocks() {
    uint32_t blocks = 0;
    for (const auto& [owner, usage] : host_.host().memory().UsageByOwner()) blocks += usage.blocks;
    return blocks;
  }
};

TEST_F(PaletteTest, OpeningThePaletteTwiceBringsTheOpenOneForward) {
  ChooseMacros();
  ASSERT_EQ(OpenPalettes(), 1);
  PanelWindow frame = globals().macroPalette;
  ASSERT_NE(frame, nullptr);
  platform::SetActiveWindow(nullptr);
  ChooseMacros();
  EXPECT_EQ(OpenPalettes(), 1);
  EXPECT_EQ(globals().macroPalette, frame);
  EXPECT_EQ(platform::GetActiveWindow(), frame);
}

TEST_F(PaletteTest, ChoosingACellPicksItsMacroForTheTool) {
  AddMacro("Tree", 1);
  AddMacro("Cloud", 2);
  ChooseMacros();
  host::GridPane* grid = DocumentGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->layout.cellCount, 2);
  EXPECT_EQ(grid->layout.cellWidth, kSmallCell);
  platform::SendMessageA(grid->window, GM_GRID_CHOSEN, 2, 0);
  EXPECT_EQ(globals().pickedMacro.second, 2);
  EXPECT_EQ(globals().placeMode, kPlaceMacro);
  EXPECT_EQ(procs().GetCurrentPaletteTool(), host_.host().ui().FindTool(kMacrosOwner));
  EXPECT_EQ(platform::SendMessageA(grid->window, GM_GRID_CHOSEN, 0, 0), 0);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(PaletteTest, TheBarShowsThePickedMacrosNameAndABlankOnceTheSetIsRebuilt) {
  AddMacro("Tree", 1);
  AddMacro("Cloud", 2);
  ChooseMacros();
  ASSERT_NE(globals().macroBar, nullptr);
  auto shown = [&] {
    char text[64] = {};
    procs().GetDialogItemText(globals().macroBar, kBarNameItem, text, sizeof text);
    return std::string(text);
  };
  platform::SendMessageA(DocumentGrid()->window, GM_GRID_CHOSEN, 2, 0);
  EXPECT_EQ(shown(), "Cloud");
  RebuildDocumentSet();
  EXPECT_EQ(shown(), " ");
}

TEST_F(PaletteTest, WhileUpdatesAreSuspendedTheGridsNeitherFollowTheDocumentNorDrawCells) {
  AddMacro("Tree", 1);
  ChooseMacros();
  host::GridPane* grid = DocumentGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->layout.cellCount, 1);
  AddMacro("Cloud", 2);
  DocumentRef document = host_.host().documents().currentRef();
  host_.host().globals().paletteUpdatesSuspended = 1;
  host_.host().documents().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, &document);
  EXPECT_EQ(grid->layout.cellCount, 1);
  FreeCellRedrawQueue();
  GridCellDrawRecord draw{};
  platform::SendMessageA(grid->window, GM_GRID_DRAW_CELL, 1, reinterpret_cast<platform::LPARAM>(&draw));
  EXPECT_EQ(GetCellRedrawQueue(), nullptr) << "not even queued";
  host_.host().globals().paletteUpdatesSuspended = 0;
  host_.host().documents().Broadcast(TM_NOTIFY_DOCUMENT_CHANGED, &document);
  EXPECT_EQ(grid->layout.cellCount, 2);
  platform::SendMessageA(grid->window, GM_GRID_DRAW_CELL, 1, reinterpret_cast<platform::LPARAM>(&draw));
  EXPECT_NE(GetCellRedrawQueue(), nullptr);
  FreeCellRedrawQueue();
}

TEST_F(PaletteTest, TheGridsFollowTheirSetsWhileThePaletteIsOpen) {
  AddMacro("Tree", 1);
  const MacroEntry sun = AddMacro("Sun", 1, true);
  LoadApplicationMacroSet();
  ChooseMacros();
  host::GridPane* documents = DocumentGrid();
  host::GridPane* applications = ApplicationGrid();
  ASSERT_NE(documents, nullptr);
  ASSERT_NE(applications, nullptr);
  EXPECT_EQ(documents->layout.cellCount, 1);
  AddMacro("Cloud", 2);
  RebuildDocumentSet();
  EXPECT_EQ(documents->layout.cellCount, 2);
  ASSERT_EQ(applications->layout.cellCount, 1);
  globals().currentSet = kApplicationSet;
  ASSERT_EQ(DeleteAppMacro(sun), 1);
  EXPECT_EQ(applications->layout.cellCount, 0);
}

platform::HWND gPressedGrid = nullptr;
int32_t PressOnGrid(uint32_t code, void*) {
  if (code == TM_HOOK_MOUSE_DOWN) platform::SendMessageA(gPressedGrid, platform::WM_LBUTTONDOWN, 0, 0);
  return 0;
}

TEST_F(PaletteTest, DraggingOutOfTheApplicationGridOnlyBeeps) {
  AddMacro("Sun", 1, true);
  LoadApplicationMacroSet();
  ChooseMacros();
  ChooseTab(2);
  host::GridPane* grid = ApplicationGrid();
  ASSERT_NE(grid, nullptr);
  gPressedGrid = grid->window;
  procs().InstallToolEventHook(&PressOnGrid);
  host::Mouse& mouse = host_.host().ui().mouse();
  mouse.Drag(FixedPoint{IntToFixed(50), IntToFixed(50)}, FixedPoint{IntToFixed(50), IntToFixed(80)}, 4);
  mouse.Play();
  procs().RemoveToolEventHook(&PressOnGrid);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(IsNoEntry(globals().pickedMacro));
}

TEST_F(PaletteTest, TheNameSearchAsksForANameAndPicksTheMatch) {
  AddMacro("Tree", 1);
  AddMacro("Cloud", 2);
  RebuildDocumentSet();
  globals().currentSet = kDocumentSet;
  EXPECT_EQ(SearchMacroByName(nullptr, ""), 0);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Please enter a macro name to search."});
  SearchMacroByName(nullptr, "clo");
  EXPECT_EQ(globals().pickedMacro.second, 2);
  SearchMacroByName(nullptr, "Pine");
  EXPECT_EQ(AlertMessages().back(), "Item not found");
}

TEST_F(PaletteTest, SearchingTheChosenCellsNameChangesNothing) {
  AddMacro("Cloud", 1);
  AddMacro("Tree", 2);
  AddMacro("Clover", 3);
  ChooseMacros();
  host::GridPane* grid = DocumentGrid();
  ASSERT_NE(grid, nullptr);
  platform::SendMessageA(grid->window, GM_GRID_CHOSEN, 3, 0);
  globals().pickedMacro = MacroEntry{};
  // From the chosen third cell the search wraps round to the first.
  PanelWindow page = globals().documentPage;
  SearchMacroByName(page, "clo");
  EXPECT_EQ(globals().pickedMacro.second, 1);
  // Then on to the third again; a search that finds only the chosen cell keeps all.
  SearchMacroByName(page, "clo");
  EXPECT_EQ(globals().pickedMacro.second, 3);
  globals().pickedMacro = MacroEntry{};
  SearchMacroByName(page, "clover");
  EXPECT_TRUE(IsNoEntry(globals().pickedMacro));
  EXPECT_TRUE(AlertMessages().empty());
}

TEST_F(PaletteTest, TheTabsChooseTheSetThatThePaletteWorksOn) {
  AddMacro("Tree", 1);
  AddMacro("Sun", 7, true);
  LoadApplicationMacroSet();
  ChooseMacros();
  ASSERT_NE(globals().documentPage, nullptr);
  ASSERT_NE(globals().applicationPage, nullptr);
  EXPECT_EQ(globals().currentSet, kDocumentSet);
  EXPECT_TRUE(platform::IsWindowVisible(PageGrid(globals().documentPage)));
  EXPECT_FALSE(platform::IsWindowVisible(PageGrid(globals().applicationPage)));
  ChooseTab(2);
  EXPECT_EQ(globals().currentSet, kApplicationSet);
  EXPECT_FALSE(platform::IsWindowVisible(PageGrid(globals().documentPage)));
  EXPECT_TRUE(platform::IsWindowVisible(PageGrid(globals().applicationPage)));
  // The name search now looks through the application's set.
  SearchMacroByName(globals().applicationPage, "su");
  EXPECT_EQ(globals().pickedMacro.second, 7);
  ChooseTab(1);
  EXPECT_EQ(globals().currentSet, kDocumentSet);
  EXPECT_TRUE(host_.host().ui().missingTemplates().empty());
  // A scroll position snaps to the page's cells.
  int32_t values[2] = {76, 26};
  platform::SendMessageA(globals().documentPage, kSnapScrollMessage, 0, platform::LPARAM(values));
  EXPECT_EQ(values[0], 51);
  EXPECT_EQ(values[1], 51);
}

TEST_F(PaletteTest, TheDocumentGridTakesDropsWhileThePaletteIsOpen) {
  ChooseMacros();
  PanelWindow grid = PageGrid(globals().documentPage);
  ASSERT_NE(grid, nullptr);
  EXPECT_NE(platform::GetPropA(grid, "LumaroDropTarget"), nullptr);
  EXPECT_EQ(platform::GetPropA(PageGrid(globals().applicationPage), "LumaroDropTarget"), nullptr);
}

class PopupTest : public PaletteTest {
 protected:
  void ShowPopup() {
    Rect16 rect{40, 60, 240, 240};
    procs().DeliverMessage(host_.host().ui().FindTool(kMacrosOwner), TM_TOOL_SHOW_POPUP, &rect);
  }
};

TEST_F(PopupTest, APickInThePopupIsTheToolsAndThePopupsRecordGoesWithIt) {
  AddMacro("Tree", 1);
  AddMacro("Sun", 7, true);
  AddMacro("Moon", 8, true);
  RebuildDocumentSet();
  LoadApplicationMacroSet();
  const uint32_t before = LiveBlocks();
  // In the pop-up the user goes to the Application tab and picks its second cell.
  host_.host().ui().script().ChooseTab(kMacroPaletteId, 2).ClickCell(kSetGridItem, 2);
  ShowPopup();
  EXPECT_TRUE(host_.host().ui().missingTemplates().empty());
  EXPECT_EQ(globals().pickedMacro.second, 8);
  EXPECT_EQ(globals().placeMode, kPlaceMacro);
  EXPECT_EQ(globals().isPopupCopy, 0);
  // Nothing of the pop-up stays: no palette, and its copy of the record is freed.
  EXPECT_EQ(OpenPalettes(), 0);
  EXPECT_EQ(globals().macroPalette, nullptr);
  EXPECT_EQ(LiveBlocks(), before);
  // Shown again and left with a click outside, it leaves nothing either.
  ShowPopup();
  EXPECT_EQ(LiveBlocks(), before);
  EXPECT_EQ(OpenPalettes(), 0);
}

TEST_F(PopupTest, APopupTornOffBecomesThePalette) {
  ChooseMacros();
  PanelWindow old = globals().macroPalette;
  ASSERT_NE(old, nullptr);
  host_.host().ui().script().ClosePanel(kMacroPaletteId, 1);
  ShowPopup();
  ASSERT_EQ(OpenPalettes(), 1);
  EXPECT_NE(globals().macroPalette, nullptr);
  EXPECT_NE(globals().macroPalette, old);
  platform::RECT at{};
  platform::GetWindowRect(globals().macroPalette, &at);
  EXPECT_EQ(at.left, 60);
  EXPECT_EQ(at.top, 40);
  EXPECT_EQ(globals().drawCellsNow, 0);
}

TEST_F(PaletteTest, ACellBitmapIsDrawnWhereItsPlacementSays) {
  // A 2 x 1 bitmap of 32-bit pixels, red then blue, drawn into a 51 x 51 cell.
  struct {
    platform::BITMAPINFOHEADER header;
    uint32_t pixels[2];
  } bitmap{};
  bitmap.header.biSize = sizeof bitmap.header;
  bitmap.header.biWidth = 2;
  bitmap.header.biHeight = 1;
  bitmap.header.biPlanes = 1;
  bitmap.header.biBitCount = 32;
  bitmap.pixels[0] = 0x00FF0000;
  bitmap.pixels[1] = 0x000000FF;
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::BITMAPINFO info{};
  info.bmiHeader = bitmap.header;
  info.bmiHeader.biWidth = 51;
  info.bmiHeader.biHeight = -51;
  void* bits = nullptr;
  platform::HBITMAP target = platform::CreateDIBSection(dc, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
  platform::SelectObject(dc, target);
  ChooseMacros();
  ASSERT_EQ(DrawCellBitmap(globals().macroPalette, dc, &bitmap, 0, 0, 51, 51), 1);
  // Scaled to 51 x 25 at row 13: red on the left, blue on the right.
  EXPECT_EQ(platform::GetPixel(dc, 5, 20), platform::RGB(255, 0, 0));
  EXPECT_EQ(platform::GetPixel(dc, 45, 20), platform::RGB(0, 0, 255));
  EXPECT_NE(platform::GetPixel(dc, 5, 5), platform::RGB(255, 0, 0));
  platform::DeleteDC(dc);
  platform::DeleteObject(target);
}

}  // namespace
}  // namespace lm::macros::testing
