// The Brushes palette on the stand-in host: Window's command opens and
// hides it, deleting brushes keeps the selection on its cell or moves it to
// the new last one, the slider and the field show one value, and saving the
// palettes keeps whether it shows; one the user closed keeps its place and
// is not brought back.
#include <gtest/gtest.h>

#include "brush_list.h"
#include "brush_options.h"
#include "brush_popup.h"
#include "brushes_palette.h"
#include "brushwork_fixture.h"
#include "sdk/paint_records.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/procs/list_highlight_events.h"
#include "sdk/procs/ui_types.h"

namespace lm::brushwork {
namespace {

class BrushesPaletteTest : public BrushworkTest {
 protected:
  void Open() {
    Start();
    MenuCommandRecord toggle{nullptr, kBrushesPaletteCommand};
    Send(TM_MENU_COMMAND, &toggle);
    ASSERT_NE(Record().brushPalette, nullptr);
    ASSERT_EQ(Record().brushCount, 15);
  }
  void SelectBrush(int16_t index) { AnswerSelectBrush(toolId_, &index); }
  Brush* Slot(int32_t index) { return BrushSlots(&Record())[index - 1]; }
};

TEST_F(BrushesPaletteTest, DeletingKeepsTheSelectedCellOrFallsToTheNewLast) {
  const struct {
    int16_t selected;
    int32_t deleted;
    int32_t selectedAfter;
  } kCases[] = {{5, 5, 5}, {5, 3, 4}, {5, 9, 5}, {15, 15, 14}, {0, 2, 0}};
  Open();
  for (const auto& c : kCases) {
    MemBlock defaults = nullptr;
    ASSERT_EQ(MakeDefaultBrushes(&defaults), 0);
    ASSERT_EQ(ReplaceBrushList(toolId_, defaults), 0);
    SelectBrush(c.selected);
    Brush* next = Slot(c.deleted + 1 <= 15 ? c.deleted + 1 : c.deleted - 1);
    DeleteBrush(toolId_, c.deleted);
    EXPECT_EQ(Record().brushCount, 14) << c.deleted;
    EXPECT_EQ(Record().currentBrush, c.selectedAfter) << c.selected << " " << c.deleted;
    EXPECT_EQ(BrushesPaletteSelection(), c.selectedAfter);
    if (c.deleted < 15) {
      EXPECT_EQ(Slot(c.deleted), next) << "the brushes after it moved down";
    }
  }
}

TEST_F(BrushesPaletteTest, TheLastBrushLeftIsNeverDeleted) {
  Open();
  for (int32_t n = 15; n > 1; --n) DeleteBrush(toolId_, 1);
  ASSERT_EQ(Record().brushCount, 1);
  Brush* last = Slot(1);
  DeleteBrush(toolId_, 1);
  EXPECT_EQ(Record().brushCount, 1);
  EXPECT_EQ(Slot(1), last);
}

TEST_F(BrushesPaletteTest, TheSliderAndTheFieldShowOneValue) {
  Open();
  DialogWindow* palette = Record().brushPalette;
  host().procs().SetDialogItemValue(palette, kBrushSliderItem, 0.5);
  host().ui().Event(*palette, kBrushSliderItem, TM_DIALOG_CHANGED);
  EXPECT_EQ(Record().sliderValue, 51);
  EXPECT_EQ(host().procs().GetDialogItemValue(palette, kBrushSliderFieldItem), 51);
  host().procs().SetDialogItemValue(palette, kBrushSliderFieldItem, 100);
  host().ui().Event(*palette, kBrushSliderFieldItem, TM_DIALOG_CHANGED);
  EXPECT_EQ(Record().sliderValue, 100);
  EXPECT_DOUBLE_EQ(host().procs().GetDialogItemValue(palette, kBrushSliderItem), 1.0);
}

TEST_F(BrushesPaletteTest, WindowsCommandTogglesItAndSavingKeepsWhetherItShows) {
  Open();
  MenuCommandRecord toggle{nullptr, kBrushesPaletteCommand};
  Send(TM_SAVE_PALETTES);
  EXPECT_EQ(Record().prefsFlags, 1);
  Send(TM_MENU_COMMAND, &toggle);
  EXPECT_FALSE(BrushesPaletteShown(toolId_));
  Send(TM_SAVE_PALETTES);
  EXPECT_EQ(Record().prefsFlags, 0);
  Send(TM_MENU_COMMAND, &toggle);
  EXPECT_TRUE(BrushesPaletteShown(toolId_));
  // Closed by the user, its place is kept and it stays closed when the
  // palettes are restored.
  host().procs().ClosePalette(Record().brushPalette);
  ASSERT_EQ(Record().brushPalette, nullptr);
  WindowState state{};
  EXPECT_NE(host().procs().GetWindowState(kPaintCode, kBrushesPaletteState, &state), 0);
  EXPECT_EQ(state.open, 0);
  Send(TM_RESTORE_PALETTES);
  EXPECT_EQ(Record().brushPalette, nullptr);
}

// A tool's brush index past the list (kept from a longer one) comes back as
// the last brush, one below it as none; the palette shows the same.
TEST_F(BrushesPaletteTest, ABrushIndexPastTheListIsTheLastBrush) {
  Open();
  int16_t index = 40;
  AnswerSelectBrush(toolId_, &index);
  EXPECT_EQ(index, 15);
  EXPECT_EQ(Record().currentBrush, 15);
  EXPECT_EQ(BrushesPaletteSelection(), 15);
  index = -3;
  AnswerSelectBrush(toolId_, &index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(BrushesPaletteSelection(), 0);
}

// A highlight under the held button moves only the palette's selection
// (which the menu's Delete Brush takes); taken off, none is selected; a
// cell chosen is both the selection and the tools' brush.
TEST_F(BrushesPaletteTest, AHighlightMovesOnlyThePalettesSelection) {
  Open();
  DialogWindow* palette = Record().brushPalette;
  ASSERT_NE(palette->Item(kBrushGridItem), nullptr);
  const auto tell = [&](uint32_t code, int32_t row) {
    ListRowRecord cell{};
    cell.row = row;
    return host().ui().ListEvent(*palette, *palette->Item(kBrushGridItem), code, &cell);
  };
  const auto deleteSelected = [&] {
    PaletteMenuCommandRecord chosen{nullptr, 2};
    host().ui().Event(*palette, kBrushMenuPopupItem, TM_PALETTE_MENU_COMMAND, &chosen);
  };
  const int16_t before = Record().currentBrush;
  EXPECT_EQ(tell(TM_DIALOG_LIST_HILITE_ROW, 7), 1);
  EXPECT_EQ(tell(TM_DIALOG_LIST_UNHILITE_ROW, 7), 1);
  EXPECT_EQ(Record().currentBrush, before);
  deleteSelected();
  EXPECT_EQ(Record().brushCount, 15) << "no cell was selected to delete";
  Brush* fifth = Slot(5);
  EXPECT_EQ(tell(TM_DIALOG_LIST_HILITE_ROW, 4), 1);
  EXPECT_EQ(Record().currentBrush, before);
  deleteSelected();
  EXPECT_EQ(Record().brushCount, 14);
  EXPECT_EQ(Slot(4), fifth) << "the highlighted brush went";
  EXPECT_EQ(tell(TM_DIALOG_LIST_ROW_CHOSEN, 9), 1);
  EXPECT_EQ(Record().currentBrush, 9);
}

// The brush button's pop-up: a cell picks the tools' brush and nothing of
// the pop-up stays; torn off, it becomes the Brushes palette where it was
// let go, in place of the one that was open.
class BrushPopupTest : public BrushesPaletteTest {
 protected:
  static constexpr int32_t kPopupGrid = 80;
  void ShowPopup() {
    BrushPopupRequest request{{0, 0, 0}, host().ui().MainWindow()};
    Send(TM_SHOW_BRUSH_POPUP, &request);
  }
};

TEST_F(BrushPopupTest, ACellPicksTheBrushAndThePopupGoes) {
  Start();
  host().ui().script().ClickCell(kPopupGrid, 7);
  ShowPopup();
  EXPECT_TRUE(host().ui().missingTemplates().empty());
  EXPECT_EQ(Record().currentBrush, 7);
  EXPECT_EQ(Record().brushPalette, nullptr);
  EXPECT_TRUE(host().ui().panels().open().empty());
  // Left with a click outside, it changes nothing.
  ShowPopup();
  EXPECT_EQ(Record().currentBrush, 7);
  EXPECT_TRUE(host().ui().panels().open().empty());
}

TEST_F(BrushPopupTest, TornOffItReopensThePaletteWhereItWasLetGo) {
  Open();
  // The palette shown first stands elsewhere; the one the pop-up leaves
  // replaces it (its record may take the old one's memory).
  ASSERT_NE(Record().brushPalette->left, 300);
  host().ui().script().TearOffPanel(int32_t(kBrushPopupId), 300, 200);
  ShowPopup();
  ASSERT_NE(Record().brushPalette, nullptr);
  EXPECT_EQ(host().ui().palettes().size(), 1u);
  EXPECT_EQ(Record().brushPalette->left, 300);
  EXPECT_EQ(Record().brushPalette->top, 200);
  EXPECT_TRUE(BrushesPaletteShown(toolId_));
  EXPECT_TRUE(host().ui().panels().open().empty());
}

}  // namespace
}  // namespace lm::brushwork
