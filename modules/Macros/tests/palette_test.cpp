// The Macros palette: its frame and grids, scroll snapping, cell bitmaps and
// the name search.
#include <cstring>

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
  host::GridPane* grid = panels().FindGrid(kDocumentGridId);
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

TEST_F(PaletteTest, TheGridsFollowTheirSetsWhileThePaletteIsOpen) {
  AddMacro("Tree", 1);
  const MacroEntry sun = AddMacro("Sun", 1, true);
  LoadApplicationMacroSet();
  ChooseMacros();
  host::GridPane* documents = panels().FindGrid(kDocumentGridId);
  host::GridPane* applications = panels().FindGrid(kApplicationGridId);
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
  host::GridPane* grid = panels().FindGrid(kApplicationGridId);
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
  host::GridPane* grid = panels().FindGrid(kDocumentGridId);
  ASSERT_NE(grid, nullptr);
  platform::SendMessageA(grid->window, GM_GRID_CHOSEN, 3, 0);
  globals().pickedMacro = MacroEntry{};
  // From the chosen third cell the search wraps round to the first.
  SearchMacroByName(grid->window, "clo");
  EXPECT_EQ(globals().pickedMacro.second, 1);
  // Then on to the third again; a search that finds only the chosen cell keeps all.
  SearchMacroByName(grid->window, "clo");
  EXPECT_EQ(globals().pickedMacro.second, 3);
  globals().pickedMacro = MacroEntry{};
  SearchMacroByName(grid->window, "clover");
  EXPECT_TRUE(IsNoEntry(globals().pickedMacro));
  EXPECT_TRUE(AlertMessages().empty());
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
