// The brush size pointer on an edited image: its outline's size tests and
// the pointer they fall back to, the cursor a small outline becomes, the
// drawing by inversion on the host's window (filtered to one redraw per
// 20 ms on the host's clock), and the outline kept while only the view's
// perspective changes.
#include <tuple>
#include <vector>

#include "brush_list.h"
#include "brush_pointer.h"
#include "brushwork_fixture.h"
#include "host/messages.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "sdk/services/brush_suite.h"
#include "stroke_renderer.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

class BrushPointerTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start(kPointerBrushSize);
    ForgetBrushPointer();
    SetPointerOverride(0);
    image_ = EditImage(300, 300);
    ASSERT_NE(image_, nullptr);
    // The overrides apply to the tool in use.
    host().procs().SelectPaletteTool(Tool("pbrs"));
    ASSERT_EQ(host().broker().Acquire(kBrushSuiteName, 1, reinterpret_cast<void**>(&brushes_)), 0);
  }
  void TearDown() override {
    DisposeBrushOutline();
    host().broker().Release(kBrushSuiteName, 1);
  }
  // A sampled brush of full coverage, rows x columns, becomes brush 1.
  void UseBrush(int32_t rows, int32_t columns) {
    Channel* mask = host().images().NewChannel(rows, columns, 8);
    for (int32_t t = 1; t <= mask->TileCount(); ++t) mask->FillTile(t, 255);
    Brush* brush = nullptr;
    ASSERT_EQ(brushes_->NewSampledBrush(&brush, mask), 0);
    MemBlock block = nullptr;
    ASSERT_EQ(host().procs().NewMemBlock(&block, sizeof(Brush*)), 0);
    *static_cast<Brush**>(block) = brush;
    ASSERT_EQ(ReplaceBrushList(toolId_, block), 0);
    Record().currentBrush = 1;
  }
  // The pointer moved to (h, v) image pixels at `ms` on the host's clock.
  void MoveTo(double h, double v, uint64_t ms) {
    host().messages().PinClock(ms);
    host().painting().SetPointer(h, v);
    UpdateTransparencyPreview();
  }
  // The main window's pixel at (x, y).
  platform::COLORREF Screen(int x, int y) {
    const platform::HWND window = host().procs().GetMainWindow();
    const platform::HDC dc = platform::GetDC(window);
    const platform::COLORREF colour = platform::GetPixel(dc, x, y);
    platform::ReleaseDC(window, dc);
    return colour;
  }
  ImageDoc* image_ = nullptr;
  BrushSuite* brushes_ = nullptr;
};

TEST_F(BrushPointerTest, OutlinesTooSmallOrTooLargeFallBackToAnotherPointer) {
  const struct {
    int32_t rows, columns;
    int16_t status, mode;
  } kCases[] = {
      {5, 40, kOutlineTooSmall, kPointerPrecise},
      {1001, 5, kOutlineTooSmall, kPointerPrecise},  // the small test wins
      {1001, 20, kOutlineTooLarge, kPointerStandard},
      {40, 40, 0, kPointerBrushSize},
  };
  uint64_t ms = 1000;
  double h = 100;
  for (const auto& c : kCases) {
    SetPointerOverride(0);
    UseBrush(c.rows, c.columns);
    MoveTo(h += 10, 150, ms += 100);
    EXPECT_EQ(BrushOutline().lastStatus, c.status) << c.rows << " x " << c.columns;
    EXPECT_EQ(GetPaintToolMode(), c.mode) << c.rows << " x " << c.columns;
    EXPECT_EQ(BrushOutline().drawn, c.status == 0) << c.rows << " x " << c.columns;
  }
  // The view halves the brush: 40 x 40 pixels show as 20 x 20.
  ImageState(image_).viewMatrix[0][0] = ImageState(image_).viewMatrix[1][1] = 0.5;
  MoveTo(100, 100, ms += 100);
  EXPECT_EQ(BrushOutline().rows, 20);
  EXPECT_EQ(BrushOutline().columns, 20);
}

TEST_F(BrushPointerTest, ASmallOutlineBecomesACursorWithItsHotSpotInTheMiddle) {
  UseBrush(16, 16);
  const int32_t drawsBefore = BrushOutline().draws;
  MoveTo(100, 100, 5000);
  EXPECT_EQ(HasBrushCursor(), 1);
  platform::CursorInfo info;
  ASSERT_TRUE(platform::DescribeCursor(platform::GetCursor(), &info));
  EXPECT_TRUE(info.made);
  EXPECT_EQ(info.xHotSpot, 8);
  EXPECT_EQ(info.yHotSpot, 8);
  EXPECT_EQ(info.width, 32);
  // The cursor's first row is the outline's top edge: sixteen bits set, the
  // screen shows through everywhere else.
  EXPECT_EQ(info.xorPlane[0], 0xFF);
  EXPECT_EQ(info.xorPlane[1], 0xFF);
  EXPECT_EQ(info.xorPlane[2], 0x00);
  EXPECT_EQ(info.xorPlane[4 * 5 + 1], 0x01) << "inside rows keep their two edge pixels";
  EXPECT_EQ(info.andPlane[0], 0xFF);
  EXPECT_EQ(BrushOutline().draws, drawsBefore) << "nothing is drawn by inversion";
  EXPECT_FALSE(BrushOutline().drawn);
}

TEST_F(BrushPointerTest, MovesAreDrawnByInversionAtMostOnceIn20Milliseconds) {
  UseBrush(60, 60);
  const platform::COLORREF paper = Screen(70, 70);
  MoveTo(100, 100, 1000);
  const BrushOutlineState first = BrushOutline();
  ASSERT_TRUE(first.drawn);
  EXPECT_EQ(first.drawnLeft, 70);
  EXPECT_EQ(first.drawnTop, 70);
  EXPECT_EQ(Screen(70, 70), paper ^ 0xFFFFFFu) << "the outline's corner is inverted";
  EXPECT_EQ(Screen(100, 100), paper) << "its inside is not";
  EXPECT_EQ(HasBrushCursor(), 0) << "too large for a cursor";

  // Two moves within 20 ms of the last redraw: nothing; the next one erases
  // and draws again.
  MoveTo(110, 100, 1010);
  MoveTo(120, 100, 1019);
  EXPECT_EQ(BrushOutline().draws, first.draws);
  MoveTo(130, 100, 1030);
  EXPECT_EQ(BrushOutline().draws, first.draws + 2);
  EXPECT_EQ(BrushOutline().drawnLeft, 100);
  EXPECT_EQ(Screen(70, 70), paper) << "the old place is restored";
  EXPECT_EQ(Screen(100, 70), paper ^ 0xFFFFFFu);
  // The same place again is not drawn again; a forced call always erases.
  MoveTo(130, 100, 1100);
  EXPECT_EQ(BrushOutline().draws, first.draws + 2);
  host().messages().PinClock(1101);
  EndPaintSession();
  EXPECT_FALSE(BrushOutline().drawn);
  EXPECT_EQ(Screen(100, 70), paper);
  EXPECT_EQ(BrushOutline().builds, first.builds) << "one outline served every move";

  // Off, it is erased and stays off until turned on.
  MoveTo(140, 100, 1200);
  ASSERT_TRUE(BrushOutline().drawn);
  SetBrushPointerMode(0);
  EXPECT_FALSE(BrushOutline().drawn);
  MoveTo(150, 100, 1300);
  EXPECT_FALSE(BrushOutline().drawn);
  SetBrushPointerMode(1);
  EXPECT_TRUE(BrushOutline().drawn);
  EXPECT_EQ(BrushOutline().drawnLeft, 120);
}

TEST_F(BrushPointerTest, OnlyAChangedBrushOrAffineViewRebuildsTheOutline) {
  UseBrush(60, 60);
  MoveTo(100, 100, 1000);
  const int32_t builds = BrushOutline().builds;
  const int32_t tracks = BrushOutline().tracks;
  double* matrix = &ImageState(image_).viewMatrix[0][0];
  uint64_t ms = 1000;
  for (const int perspective : {2, 5, 8}) {
    const double kept = matrix[perspective];
    matrix[perspective] = perspective == 8 ? 2.0 : 1e-9;
    MoveTo(90 + perspective, 90, ms += 100);
    matrix[perspective] = kept;
  }
  EXPECT_EQ(BrushOutline().tracks, tracks + 3);
  EXPECT_EQ(BrushOutline().builds, builds);
  ImageState(image_).viewMatrix[2][0] = 5.0;  // a translation is affine
  MoveTo(102, 100, 2100);
  EXPECT_EQ(BrushOutline().builds, builds + 1);
  UseBrush(50, 50);
  MoveTo(103, 100, 2200);
  EXPECT_EQ(BrushOutline().builds, builds + 2);
  EXPECT_EQ(BrushOutline().rows, 50);
}

TEST_F(BrushPointerTest, APreviewAtADocumentPointDrawsOnlyInsideTheImage) {
  UseBrush(60, 60);
  host().messages().PinClock(1000);
  // The image's pixels lie at window pixels of the same numbers here; the
  // document point of window (150, 150) is inside, of (400, 10) outside.
  for (const auto& [h, v, inside] : {std::tuple{150, 150, true}, std::tuple{400, 10, false}}) {
    FixedPoint doc{};
    const WindowPoint window{int16_t(v), int16_t(h)};
    host().procs().WindowToDocPoint(&window, &doc);
    DisposeBrushOutline();
    UpdatePaintbrushPreview(&doc);
    EXPECT_EQ(BrushOutline().drawn, inside) << h;
    if (!inside) continue;
    EXPECT_NEAR(BrushOutline().drawnLeft, h - 30, 1);
    EXPECT_NEAR(BrushOutline().drawnTop, v - 30, 1);
  }
}

TEST_F(BrushPointerTest, TheRendererRefreshesThePointerAroundAnEmptyArea) {
  UseBrush(60, 60);
  host().painting().SetPointer(100, 100);
  FilterRecord record{};
  PaintParams params{};
  record.paintParams = &params;
  record.imageSize = {300, 300};
  PaintSession session;
  const int32_t tracks = BrushOutline().tracks;
  const Rect16 empty{10, 10, 10, 50};
  EXPECT_EQ(ApplyDabInTiles(&record, &session, &empty), 0);
  EXPECT_EQ(BrushOutline().tracks, tracks + 2);
  EXPECT_TRUE(BrushOutline().drawn);
}

TEST_F(BrushPointerTest, TheShowMessageFillsTheRequestAtTheMouse) {
  UseBrush(60, 60);
  host().painting().SetPointer(42, 17);
  host().messages().PinClock(1000);
  BrushPointerRequest request{0, 0, image_, 0};
  EXPECT_EQ(Send(TM_SHOW_BRUSH_POINTER, &request), 0);
  EXPECT_EQ(request.filled, 1);
  EXPECT_EQ(request.h, 42 << 16);
  EXPECT_EQ(request.v, 17 << 16);
  // Only the Brush Size pointer answers it.
  int16_t standard = kPointerStandard;
  Send(TM_SET_PAINT_MODE, &standard);
  BrushPointerRequest other{0, 0, image_, 0};
  Send(TM_SHOW_BRUSH_POINTER, &other);
  EXPECT_EQ(other.filled, 0);
  Send(TM_END_BRUSH_POINTER);
}

}  // namespace
}  // namespace lm::brushwork
