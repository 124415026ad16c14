// The set grids' cells: the redraw queue the frame drains one cell a tick,
// and the macro pictures fitted into the cells.
#include <cstring>

#include "cell_pictures.h"
#include "cell_redraw_queue.h"
#include "host/picture_format.h"
#include "host/ui.h"
#include "macro_palette.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "platform/windows.h"
#include "rip_suite.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"

namespace lm::macros::testing {
namespace {

class CellsTest : public MacrosTest {
 protected:
  CellsTest() {
    LoadSample();
    MenuCommandRecord command{nullptr, kItemMacros};
    Send(TM_MENU_COMMAND, &command);
    FreeCellRedrawQueue();
    document_ = PageGrid(globals().documentPage);
    application_ = PageGrid(globals().applicationPage);
  }
  // The queue's cells and grids, first to last.
  std::vector<std::pair<int32_t, PanelWindow>> Queued() {
    std::vector<std::pair<int32_t, PanelWindow>> cells;
    MemBlock queue = GetCellRedrawQueue();
    if (queue == nullptr) return cells;
    int32_t count = 0;
    std::memcpy(&count, queue, sizeof count);
    const auto* entries = reinterpret_cast<const QueuedCell*>(static_cast<const uint8_t*>(queue) + 8);
    for (int32_t i = 0; i < count; ++i) cells.emplace_back(entries[i].cell, entries[i].grid);
    return cells;
  }
  void Tick() { RedrawNextQueuedCell(globals().macroPalette); }
  // A picture block whose frame is `frame`, as the host's pictures are
  // headed; the test's to free.
  MemBlock PictureFramed(FixedRect frame) {
    host::PictureHeader header{host::kPictureMagic, sizeof header, 0, frame, 0};
    MemBlock block = procs().AllocMemBlock(sizeof header, 0);
    std::memcpy(block, &header, sizeof header);
    return block;
  }

  PanelWindow document_ = nullptr;
  PanelWindow application_ = nullptr;
};

using Cells = std::vector<std::pair<int32_t, PanelWindow>>;

TEST_F(CellsTest, TheLastCellQueuedIsDrawnFirstAndACellQueuedTwiceOnce) {
  ASSERT_NE(document_, nullptr);
  QueueCellRedraw(1, document_);
  QueueCellRedraw(2, document_);
  QueueCellRedraw(1, document_);
  QueueCellRedraw(1, application_);
  EXPECT_EQ(Queued(), (Cells{{1, application_}, {2, document_}, {1, document_}}));
  EXPECT_EQ(FindQueuedCell(2, document_), 1);
  EXPECT_EQ(FindQueuedCell(2, application_), -1);
  Tick();
  EXPECT_EQ(Queued(), (Cells{{2, document_}, {1, document_}}));
  // While the host is busy the queue waits.
  const int32_t busy = procs().BeginBusyCursor();
  Tick();
  EXPECT_EQ(Queued().size(), 2u);
  procs().EndBusyCursor(busy);
  Tick();
  Tick();
  EXPECT_EQ(GetCellRedrawQueue(), nullptr) << "an emptied queue is freed";
}

TEST_F(CellsTest, AClipArtCellWaitingForItsPreviewGoesToTheBackInItsOwnGrid) {
  QueueCellRedraw(3, document_);
  QueueCellRedraw(-7, application_);
  EXPECT_EQ(Queued(), (Cells{{-7, application_}, {3, document_}}));
  Tick();
  EXPECT_EQ(Queued(), (Cells{{3, document_}, {7, application_}}));
  // While a clip-art item is placed the queue waits.
  globals().queuePaused = 1;
  Tick();
  EXPECT_EQ(Queued().size(), 2u);
  globals().queuePaused = 0;
  Tick();
  EXPECT_EQ(Queued(), (Cells{{7, application_}}));
}

TEST_F(CellsTest, TheCellsOfAGridThatWentAwayAreNeverDrawn) {
  QueueCellRedraw(1, application_);
  QueueCellRedraw(2, document_);
  platform::DestroyWindow(document_);
  EXPECT_EQ(Queued(), (Cells{{1, application_}}));
}

TEST_F(CellsTest, APictureIsFittedToItsCellAndCentred) {
  // Twice as wide as high, in the 43 by 43 area of a 51-pixel cell.
  MemBlock wide = PictureFramed({0, 0, IntToFixed(100), IntToFixed(200)});
  FixedRect rect{IntToFixed(4), IntToFixed(4), IntToFixed(47), IntToFixed(47)};
  FitPictureToRect(wide, &rect);
  procs().FreeMemBlock(wide);
  // 16.16 scale factors: to a thousandth of a point.
  EXPECT_NEAR(FixedToDouble(rect.right - rect.left), 43.0, 1e-3);
  EXPECT_NEAR(FixedToDouble(rect.bottom - rect.top), 21.5, 1e-3);
  EXPECT_NEAR(FixedToDouble(rect.left), 4.0, 1e-3);
  EXPECT_NEAR(FixedToDouble(rect.top), 4.0 + 21.5 / 2, 1e-3);
  // Small pictures grow; an odd unit of free space goes right and down.
  MemBlock tall = PictureFramed({0, 0, IntToFixed(10), IntToFixed(5)});
  rect = FixedRect{0, 0, IntToFixed(20), IntToFixed(20)};
  FitPictureToRect(tall, &rect);
  procs().FreeMemBlock(tall);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.bottom, IntToFixed(20));
  EXPECT_EQ(rect.left, IntToFixed(5));
  EXPECT_EQ(rect.right, IntToFixed(15));
  FixedRect inner{0, 0, 10, 11}, outer{0, 0, 20, 20};
  CenterRectInRect(&inner, &outer);
  EXPECT_EQ(inner.top, 5);
  EXPECT_EQ(inner.left, 4);
  EXPECT_EQ(inner.bottom, 15);
  EXPECT_EQ(inner.right, 15);
}

TEST_F(CellsTest, AnApplicationCellPastTheHostsCountDrawsNothing) {
  AddMacro("Sun", 1, true);
  LoadApplicationMacroSet();
  globals().currentSet = kApplicationSet;
  const FixedRect cell{0, 0, IntToFixed(51), IntToFixed(51)};
  FixedRect rect = cell;
  DrawApplicationMacroCell(application_, 2, &rect);
  EXPECT_EQ(std::memcmp(&rect, &cell, sizeof rect), 0);
  // The macro's eight bytes are no picture either: the cell stays as it came.
  DrawApplicationMacroCell(application_, 1, &rect);
  EXPECT_EQ(std::memcmp(&rect, &cell, sizeof rect), 0);
}

TEST_F(CellsTest, ADocumentCellIsLeftAsTheDrawnPictureGrownByItsMargin) {
  const ObjectRef source =
      host_.host().services().page->GetObjectByIndex(host_.host().services().page->GetCurrentLayer(), 1);
  void* picture = nullptr;
  ASSERT_EQ(host_.host().services().object->FlattenObject(&picture, source, 0), 0);
  MacroRecord record{};
  CopyFixedText(record.name, sizeof record.name, "Shown");
  record.entry = MacroEntry{2026, 12, 3, 16, 9, 0, 1, 0};
  record.listed = 1;
  ASSERT_NE(procs().AddMacro(&record, picture, procs().GetBlockSize(picture)), 0);
  RebuildDocumentSet();
  globals().currentSet = kDocumentSet;
  FixedRect fitted{IntToFixed(4), IntToFixed(4), IntToFixed(47), IntToFixed(47)};
  FitPictureToRect(picture, &fitted);
  procs().FreeMemBlock(picture);
  FixedRect rect{0, 0, IntToFixed(51), IntToFixed(51)};
  DrawDocumentMacroCell(document_, 1, &rect);
  EXPECT_EQ(rect.top, fitted.top - IntToFixed(4));
  EXPECT_EQ(rect.left, fitted.left - IntToFixed(4));
  EXPECT_EQ(rect.bottom, fitted.bottom + IntToFixed(4));
  EXPECT_EQ(rect.right, fitted.right + IntToFixed(4));
  EXPECT_NE(rect.bottom - rect.top, rect.right - rect.left) << "the sample's first object is not square";
}

// What the probe suite saw and what its callbacks answered.
struct RipProbe {
  int calls = 0;
  RipParameters parameters{};
  RipDrawRecord record{};
  int32_t drawAnswer = 99;
  int32_t outputAnswer = 99;
  PixelMapRecord drawn{};
  int32_t drawnV = -1, drawnH = -1;
};
RipProbe probe;

int32_t ProbeRender(const RipParameters* parameters, RipDrawRecord* record) {
  ++probe.calls;
  probe.parameters = *parameters;
  probe.record = *record;
  probe.drawAnswer = parameters->draw(0, record);
  static const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
  const RipImage image{6, 3, 1, pixels};
  probe.outputAnswer = parameters->output(&image, record);
  return 7;
}

int32_t ProbeDrawPixmap(const PixelMapRecord* image, int32_t, int32_t v, int32_t h, const uint8_t*,
                        const PixelMapRecord*, int16_t) {
  probe.drawn = *image;
  probe.drawnV = v;
  probe.drawnH = h;
  return 0;
}

TEST_F(CellsTest, ACellIsRenderedThroughTheRasterSuiteOnlyWhenTheHostPublishesIt) {
  AddObjectMacro(host_.host().services().page->GetObjectByIndex(host_.host().services().page->GetCurrentLayer(), 1),
                 "Shown", 9);
  RebuildDocumentSet();
  globals().currentSet = kDocumentSet;
  const FixedRect cell{IntToFixed(60), IntToFixed(10), IntToFixed(111), IntToFixed(61)};
  probe = RipProbe{};
  EXPECT_EQ(RenderMacroCellWithRip(globals().macroPalette, 1, &cell), -1) << "no suite: nothing rendered";

  RipSuite suite{};
  suite.Render = &ProbeRender;
  void* reference = nullptr;
  ASSERT_EQ(procs().PublishSuite(FourCC("PRBE"), kRipSuiteName, kRipSuiteVersion, 1, &suite, sizeof(uint32_t) * 5,
                                 &reference),
            0);
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const auto drawPixmap = port.DrawPixmap;
  port.DrawPixmap = &ProbeDrawPixmap;
  EXPECT_EQ(RenderMacroCellWithRip(globals().macroPalette, 1, &cell), 7);
  port.DrawPixmap = drawPixmap;
  ASSERT_EQ(probe.calls, 1);
  const RipParameters& p = probe.parameters;
  EXPECT_EQ(p.kind, 3);
  EXPECT_EQ(p.one, 1);
  EXPECT_EQ(p.background[0] & p.background[1] & p.background[2], 0xFF);
  EXPECT_EQ(p.height, 51);
  EXPECT_EQ(p.width, 51);
  EXPECT_EQ(p.rect.top, IntToFixed(60));
  EXPECT_EQ(p.rect.right, IntToFixed(61));
  EXPECT_EQ(p.flag, 1);
  EXPECT_EQ(p.scaleX, 1.0);
  EXPECT_EQ(p.scaleY, 1.0);
  EXPECT_EQ(probe.record.frame, globals().macroPalette);
  EXPECT_EQ(probe.record.cell, 1);
  EXPECT_EQ(probe.drawAnswer, 0) << "the cell's macro picture was drawn";
  EXPECT_EQ(probe.outputAnswer, 0);
  // The pixels reach the port's pixel-map operation at the cell's corner.
  EXPECT_EQ(probe.drawn.source, 1);
  EXPECT_EQ(probe.drawn.bottom, 51);
  EXPECT_EQ(probe.drawn.right, 51);
  EXPECT_EQ(probe.drawn.mode, 3);
  EXPECT_EQ(probe.drawn.rowBytes, 6);
  EXPECT_EQ(probe.drawn.pixelStep, 3);
  EXPECT_EQ(probe.drawn.planeStep, 1);
  EXPECT_EQ(probe.drawnV, 60);
  EXPECT_EQ(probe.drawnH, 10);
  // A cell past the set draws nothing through the suite's callback.
  probe = RipProbe{};
  EXPECT_EQ(RenderMacroCellWithRip(globals().macroPalette, 5, &cell), 7);
  EXPECT_EQ(probe.drawAnswer, -1);
}

}  // namespace
}  // namespace lm::macros::testing
