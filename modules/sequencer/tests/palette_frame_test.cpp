// The palette's frame: resizing keeps the list's left and top, the bottom
// buttons at their distance from the bottom, Trash and the menu at the
// bottom right, the two option items at the top right, the rows as wide as
// the dialog allows, and never less than 220 x 180.
#include "../palette_events.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "palette_fixture.h"

namespace lm::sequencer {
namespace {

using PaletteFrameTest = PaletteTest;

Rect16 ItemRect(HostProcs& procs, DialogWindow* dialog, int32_t item) {
  Rect16 rect{};
  procs.GetDialogItemRect(dialog, item, &rect);
  return rect;
}

TEST_F(PaletteFrameTest, ResizingMovesTheAnchoredItemsAndKeepsTheMinimum) {
  MakeSet("A", 1, 0);
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(procs().GetFrameWindow(palette_), nullptr);
  const int32_t items[] = {kListItem, kRecordButton, kTrashButton, kMenuItem, kPlayOptionsItem};
  std::vector<Rect16> before;
  for (int32_t item : items) before.push_back(ItemRect(procs(), palette_, item));
  const double bigger[2] = {320, 230};
  ASSERT_EQ(host::ResizePaletteNamed(host_.host(), kPaletteDialog, bigger), "");
  const int16_t dw = 100, dh = 50;
  struct Moved {
    int16_t top, left, bottom, right;
  } moved[] = {{0, 0, dh, dw}, {dh, 0, dh, 0}, {dh, dw, dh, dw}, {dh, dw, dh, dw}, {0, dw, 0, dw}};
  for (size_t i = 0; i < std::size(items); ++i) {
    const Rect16 now = ItemRect(procs(), palette_, items[i]);
    EXPECT_EQ(now.top - before[i].top, moved[i].top) << items[i];
    EXPECT_EQ(now.left - before[i].left, moved[i].left) << items[i];
    EXPECT_EQ(now.bottom - before[i].bottom, moved[i].bottom) << items[i];
    EXPECT_EQ(now.right - before[i].right, moved[i].right) << items[i];
  }
  // The rows took the dialog's width less 24 at the drawing pass.
  Rect16 row{};
  procs().GetListRowRect(palette_, kListItem, 1, &row);
  EXPECT_EQ(row.right - row.left, 320 - 24);

  const double smaller[2] = {100, 60};
  ASSERT_EQ(host::ResizePaletteNamed(host_.host(), kPaletteDialog, smaller), "");
  Rect16 dialog{};
  procs().GetDialogItemRect(palette_, 0, &dialog);
  EXPECT_EQ(dialog.right - dialog.left, kMinimumWidth);
  EXPECT_EQ(dialog.bottom - dialog.top, kMinimumHeight);
  EXPECT_EQ(ItemRect(procs(), palette_, kTrashButton).left, before[2].left);
  const double any[2] = {300, 300};
  EXPECT_NE(host::ResizePaletteNamed(host_.host(), 999, any), "");
}

TEST_F(PaletteFrameTest, MovingTheWindowRedrawsTheItemsAtItsRightEdge) {
  ASSERT_NE(Open(), nullptr);
  DialogWindow& window = *host_.host().ui().Live(palette_);
  auto invalidations = [&](int32_t item) { return window.Item(item)->invalidations; };
  const int before[] = {invalidations(kPlayOptionsItem), invalidations(kTrashButton), invalidations(kRecordButton)};
  WindowMessageRecord moving{nullptr, 0x46, 0, 0, 0};
  EXPECT_EQ(SequencesPaletteProc(palette_, 0, TM_DIALOG_WINDOW_MESSAGE, &moving), 0);
  EXPECT_EQ(invalidations(kPlayOptionsItem), before[0] + 1);
  EXPECT_EQ(invalidations(kTrashButton), before[1] + 1);
  EXPECT_EQ(invalidations(kRecordButton), before[2]);
  WindowMessageRecord other{nullptr, 0x47, 0, 0, 0};
  SequencesPaletteProc(palette_, 0, TM_DIALOG_WINDOW_MESSAGE, &other);
  EXPECT_EQ(invalidations(kTrashButton), before[1] + 1);
}

}  // namespace
}  // namespace lm::sequencer
