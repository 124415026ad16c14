// The ClipArt palette's category strip and cell fitting.
#include "clipart/clipart_pane.h"
#include "host/ui.h"
#include "macros_fixture.h"
#include "platform/cursors.h"
#include "platform/windows.h"

namespace lm::macros::testing {
namespace {

// Every name is as wide as it has letters times 6 pixels.
int32_t SixPerLetter(const char* name, void*) { return int32_t(std::strlen(name)) * 6; }

class ClipArtPaneTest : public MacrosTest {};

TEST_F(ClipArtPaneTest, NamesAreLaidOutOnlyWhereTheyEndWellBeforeTheRightEdge) {
  CategoryStrip& strip = CategoryPositions();
  // A name is drawn when the place before its gap plus its width stays below
  // the width less 28: Aircraft (48) at 18, Animal (36) at 72, Arrow (30) at
  // 114 and Art (18) at 150 (146 + 18 < 172); Background (60) is not.
  LayOutCategories(0, 200, &SixPerLetter, nullptr, strip);
  ASSERT_EQ(strip.count, 4);
  EXPECT_EQ(std::vector<int16_t>(strip.positions, strip.positions + 5), (std::vector<int16_t>{18, 72, 114, 150, 200}));
  LayOutCategories(0, 190, &SixPerLetter, nullptr, strip);
  EXPECT_EQ(strip.count, 3) << "146 + 18 is not below 190 - 28";
  // From the last first category a wide strip has room past Web: a click
  // there picks no name.
  globals().firstCategory = kLastFirstCategory;
  LayOutCategories(kLastFirstCategory, 1000, &SixPerLetter, nullptr, strip);
  char name[64] = "x";
  CategoryAtPoint(100, name, sizeof name);
  EXPECT_STREQ(name, "Web");
  CategoryAtPoint(990, name, sizeof name);
  EXPECT_STREQ(name, "");
}

TEST_F(ClipArtPaneTest, AClickPicksTheNameWhoseLeftEdgeIsTheLastBeforeIt) {
  globals().firstCategory = 0;
  LayOutCategories(0, 200, &SixPerLetter, nullptr, CategoryPositions());
  struct Case {
    int32_t h;
    const char* name;
  };
  for (const Case& c : {Case{16, ""}, Case{18, ""}, Case{19, "Aircraft"}, Case{72, "Aircraft"}, Case{73, "Animal"},
                        Case{151, "Art"}, Case{199, "Art"}}) {
    char name[64] = "x";
    CategoryAtPoint(c.h, name, sizeof name);
    EXPECT_STREQ(name, c.name) << c.h;
  }
  globals().firstCategory = 43;
  char name[64];
  CategoryAtPoint(20, name, sizeof name);
  EXPECT_STREQ(name, "Transport");
}

TEST_F(ClipArtPaneTest, APaletteGrowsSoThatWholeCellsFit) {
  struct Case {
    int32_t w, h, cell, width, height;
  };
  for (const Case& c : {Case{130, 100, 51, 35, 4}, Case{153, 153, 51, 0, 0}, Case{112, 106, 51, 0, 0},
                        Case{176, 136, 153, 142, 19}, Case{170, 159, 153, 148, 0}}) {
    int32_t width = -1, height = -1;
    CellFitExtras(c.w, c.h, c.cell, &width, &height);
    EXPECT_EQ(width, c.width) << c.w << " x " << c.h << " in cells of " << c.cell;
    EXPECT_EQ(height, c.height) << c.w << " x " << c.h << " in cells of " << c.cell;
  }
}

TEST_F(ClipArtPaneTest, ThePaletteOpensAgainAtTheSizeItWasClosedAt) {
  LoadSample();
  ASSERT_EQ(ShowClipArtPalette(1), 0);
  DialogWindow* pane = globals().clipArtPalette;
  ASSERT_NE(pane, nullptr);
  auto frameOf = [&](DialogWindow* window) {
    return static_cast<platform::HWND>(procs().GetDialogItemWindow(window, 0));
  };
  platform::RECT outer{};
  ASSERT_NE(platform::GetWindowRect(frameOf(pane), &outer), 0);
  const int32_t width = outer.right - outer.left + 57, height = outer.bottom - outer.top + 31;
  platform::MoveWindow(frameOf(pane), outer.left, outer.top, width, height, 1);
  host_.host().ui().Dispose(pane);
  EXPECT_EQ(globals().clipArtPalette, nullptr);
  ASSERT_EQ(ShowClipArtPalette(1), 0);
  ASSERT_NE(globals().clipArtPalette, nullptr);
  ASSERT_NE(platform::GetWindowRect(frameOf(globals().clipArtPalette), &outer), 0);
  EXPECT_EQ(outer.right - outer.left, width);
  EXPECT_EQ(outer.bottom - outer.top, height);
}

TEST_F(ClipArtPaneTest, TheStripTakesADoubleClickAsAPressAndSetsTheCursorWhileThePointerIsOverIt) {
  LoadSample();
  ASSERT_EQ(ShowClipArtPalette(1), 0);
  DialogWindow* pane = globals().clipArtPalette;
  ASSERT_NE(pane, nullptr);
  host::Ui& ui = host_.host().ui();
  DialogMouseRecord mouse{Rect16{0, 0, 20, 200}, Point16{6, 60}};
  // No disc and the library view: the second click looks for a disc, as the first does.
  host_.host().alerts().Answer({1});
  EXPECT_EQ(ui.Event(*pane, kCategoryStrip, TM_DIALOG_ITEM_DOUBLE_CLICK, &mouse), 1);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Can't find clipart CD."});
  const platform::HCURSOR arrow = platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_ARROW));
  const platform::HCURSOR own = platform::LoadCursorA(ModuleHostGlobals->appInstance, platform::MAKEINTRESOURCEA(1));
  ASSERT_NE(own, arrow);
  platform::SetCursor(arrow);
  EXPECT_EQ(ui.Event(*pane, kClipArtGrid, TM_DIALOG_SET_CURSOR, &mouse), 0) << "only the strip sets a cursor";
  EXPECT_EQ(platform::GetCursor(), arrow);
  EXPECT_EQ(ui.Event(*pane, kCategoryStrip, TM_DIALOG_SET_CURSOR, &mouse), 1);
  EXPECT_EQ(platform::GetCursor(), own);
}

}  // namespace
}  // namespace lm::macros::testing
