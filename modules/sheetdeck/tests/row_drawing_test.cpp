// Rows painted into an offscreen bitmap as the list asks for them, checked at
// named pixels (and once by an independent reader of the saved picture).
#include <gmock/gmock.h>

#include "host_testing/memory_dc.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "host_testing/test_pictures.h"
#include "palette/row_cells.h"
#include "palette/row_drawing.h"
#include "palette_fixture.h"
#include "sdk/services/document_service.h"

namespace lm::sheetdeck::testing {
namespace {

const std::filesystem::path kGoldenRows =
    std::filesystem::path(LUMARO_SOURCE_DIR) / "modules" / "sheetdeck" / "tests" / "data" / "rows";
const std::filesystem::path kPixelChecker =
    std::filesystem::path(LUMARO_SOURCE_DIR) / "modules" / "sheetdeck" / "tests" / "data" / "check_row_pixels.py";

struct Colour {
  int r, g, b;
  friend bool operator==(const Colour&, const Colour&) = default;
};
std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
constexpr Colour kTreeLine{128, 128, 128};
constexpr Colour kWhite{255, 255, 255}, kSelected{153, 204, 255}, kOnion{204, 230, 255}, kBlue{0, 0, 255};

class RowDrawingTest : public PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    Rect16 window{};
    procs().GetDialogItemRect(dialog_, 0, &window);
    width_ = window.right - window.left - kListInset;
    dc_ = std::make_unique<lm::testing::MemoryDC>(width_, 18);
  }
  Rect16 RowRect() const { return {0, 0, 18, int16_t(width_)}; }

  void Paint(int32_t row, int32_t width = 0) {
    dc_ = std::make_unique<lm::testing::MemoryDC>(width_, 18);
    ListRowDrawRecord record{};
    record.target = dc_->get();
    record.rect = {0, 0, 18, int16_t(width != 0 ? width : width_)};
    record.row = row;
    DrawLayoutRow(dialog_, &record);
  }
  Colour At(int x, int y) const {
    const platform::COLORREF c = platform::GetPixel(dc_->get(), x, y);
    return {platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c)};
  }
  static bool Dark(const Colour& c) { return c.r + c.g + c.b < 300; }
  // Dark pixels inside a rectangle, and the first column and row that has one.
  int Ink(const Rect16& r, int* firstX = nullptr, int* firstY = nullptr) const {
    int count = 0, fx = 1 << 20, fy = 1 << 20;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (!Dark(At(x, y))) continue;
        ++count;
        fx = std::min(fx, x);
        fy = std::min(fy, y);
      }
    }
    if (firstX != nullptr) *firstX = fx;
    if (firstY != nullptr) *firstY = fy;
    return count;
  }
  // The painted row looks like the golden picture (made by this painter and
  // checked by eye), up to the odd anti-aliased text pixel.
  void ExpectLooksLike(const char* golden) {
    const auto reference = lm::testing::ReadPngOverWhite(kGoldenRows / golden);
    ASSERT_TRUE(reference.has_value()) << golden;
    ASSERT_EQ(reference->width, width_);
    ASSERT_EQ(reference->height, 18);
    const double share = lm::testing::DifferingShare(
        *reference,
        [&](int x, int y) {
          const Colour c = At(x, y);
          return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        },
        0.05);
    EXPECT_LT(share, 0.01) << golden;
  }
  int32_t RowOf(const LayoutItem& item) {
    int32_t row = 0;
    EXPECT_TRUE(RowOfItem(StoreStates(store()), &row, item));
    return row;
  }
  Rect16 Cell(int32_t row, int32_t id) {
    const LayoutItem item = GetRow(dialog_, row).item;
    return CellRect(dialog_, RowRect(), id, &item);
  }

  int width_ = 0;
  std::unique_ptr<lm::testing::MemoryDC> dc_;
};

TEST_F(RowDrawingTest, AnOrdinaryPageRow) {
  ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
  ASSERT_EQ(RefreshRowList(dialog_, 0), 0);
  ClearSelection(dialog_);
  const int32_t row = RowOf({page[2], 0, 0, 0});
  Paint(row);
  ExpectLooksLike("page_row.png");
  const LayoutItem item = GetRow(dialog_, row).item;
  const Rect16 text = Cell(row, kNameTextId);
  const Rect16 box = ExpandBoxRect(dialog_, RowRect(), item), icon = IconRect(dialog_, RowRect(), item);
  EXPECT_EQ(At(text.right - 2, 1), kWhite) << "the background";
  EXPECT_TRUE(Dark(At(box.left + 3, 4))) << "the plus box";
  EXPECT_TRUE(Dark(At(box.left + 7, 7))) << "its upright stroke";
  EXPECT_TRUE(Dark(At(icon.left + 3, 2))) << "picture 800";
  int firstX = 0, firstY = 0;
  EXPECT_GT(Ink({text.top, text.left, text.bottom, int16_t(text.left + 60)}, &firstX, &firstY), 10);
  EXPECT_GE(firstX, text.left + 5) << "the name starts 5 pixels in";
  EXPECT_GE(firstY, text.top + 2) << "and 2 below";
  const Rect16 eye = Cell(row, kEyeColumn), lock = Cell(row, kLockedColumn), print = Cell(row, kPrintableColumn);
  EXPECT_TRUE(Dark(At(eye.left + 7, 8))) << "visible";
  EXPECT_EQ(At(eye.left + 1, 1), (Colour{192, 192, 192}));
  EXPECT_EQ(At(lock.left + 7, 8), kWhite) << "not locked";
  EXPECT_TRUE(Dark(At(print.left + 7, 8))) << "printable";

  // The same pixels as an independent reader of the saved picture sees them.
  lm::testing::TempFolder folder;
  const std::string png = (folder / "row.png").string();
  ASSERT_TRUE(platform::SaveDCPng(dc_->get(), png.c_str()));
  auto wanted = [](int x, int y, const Colour& c) {
    return " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(c.r) + "," + std::to_string(c.g) +
           "," + std::to_string(c.b);
  };
  int status = -1;
  const std::string out = lm::testing::RunCommand(
      std::string(LUMARO_PYTHON) + " '" + kPixelChecker.string() + "' '" + png + "'" +
          wanted(text.right - 2, 1, kWhite) + wanted(box.left + 3, 4, {0, 0, 0}) + wanted(icon.left + 3, 2, {0, 0, 0}) +
          wanted(eye.left + 7, 8, {0, 0, 0}) + wanted(lock.left + 7, 8, kWhite),
      &status);
  EXPECT_EQ(status, 0) << out;
}

TEST_F(RowDrawingTest, FontsMarkTheCurrentAndTheSharedLayers) {
  ASSERT_EQ(pages().SetCurrentPage(page[2]), 0);
  SetPageState(store(), page[2], kStateExpanded);
  const LayerRef single = Layer(page[2], "Text B"), shared = Layer(page[2], "Shared notes");
  ASSERT_EQ(pages().GetLayerInstanceCount(shared), 2);
  // The ink of the layer's name, with it or the other layer current.
  auto inkOf = [&](LayerRef layer, bool current) {
    EXPECT_EQ(pages().SetCurrentLayer(current ? layer : layer == single ? shared : single), 0);
    EXPECT_EQ(RefreshRowList(dialog_, 1), 0);
    ClearSelection(dialog_);
    const int32_t row = RowOf({page[2], layer, 0, 0});
    EXPECT_EQ(GetRow(dialog_, row).current, current ? 1u : 0u);
    Paint(row);
    return Ink(Cell(row, kNameTextId));
  };
  const int plain = inkOf(single, false);
  const int bold = inkOf(single, true);
  const int second = inkOf(shared, false);
  const int boldItalic = inkOf(shared, true);
  ExpectLooksLike("current_shared_layer.png");
  EXPECT_GT(bold, plain) << "the current layer is bold";
  EXPECT_GT(boldItalic, second) << "a current shared layer is bold italic, a shared one the smaller font";
  EXPECT_NE(boldItalic, bold);
}

TEST_F(RowDrawingTest, SelectedAndOnionSkinRows) {
  ASSERT_EQ(pages().SetCurrentPage(page[2]), 0);
  ASSERT_EQ(host_.host().services().document->SetOnionSkinRange(0, 1, 0), 0);
  ASSERT_EQ(RefreshRowList(dialog_, 1), 0);
  const int32_t body = RowOf({page[2], 0, 0, 0}), intro = RowOf({page[1], 0, 0, 0});
  ASSERT_TRUE(IsRowSelected(dialog_, body)) << "the current page is selected";
  Paint(body);
  ExpectLooksLike("selected_row.png");
  const Rect16 text = Cell(body, kNameTextId);
  EXPECT_EQ(At(text.right - 2, 3), kSelected);
  EXPECT_EQ(At(text.left, 3), kWhite) << "the highlight starts one pixel in";
  EXPECT_EQ(At(text.right - 2, text.bottom - 1), kWhite) << "and stops one pixel short of the bottom";
  EXPECT_NE(At(Cell(body, kEyeColumn).left + 1, 3), kSelected) << "the cells keep their pictures";

  ASSERT_EQ(GetRow(dialog_, intro).onionSkin, 1u) << "the frame before the current one";
  Paint(intro);
  ExpectLooksLike("onion_skin_row.png");
  EXPECT_EQ(At(text.right - 2, 3), kOnion);
}

TEST_F(RowDrawingTest, DropFeedback) {
  ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
  const LayerRef layer = Layer(page[1], "Text A");
  SetPageState(store(), page[1], kStateExpanded);
  SetLayerState(store(), page[1], layer, kStateExpanded);
  ASSERT_EQ(RefreshRowList(dialog_, 1), 0);
  const int32_t object = RowOf({page[1], layer, 0, pages().GetObjectByIndex(layer, 1)});
  state().dragRow = int16_t(object);
  Paint(object);
  ExpectLooksLike("drop_band.png");
  EXPECT_EQ(At(100, 17), kBlue);
  EXPECT_EQ(At(100, 15), kBlue) << "a band three pixels high at the bottom";
  EXPECT_NE(At(100, 14), kBlue);
  state().dragFlag = 1;
  Paint(object);
  EXPECT_EQ(At(100, 0), kBlue) << "at the top in the upper half";
  EXPECT_NE(At(100, 17), kBlue);

  // A layer row while only pages are dragged: its name area is framed.
  ClearSelection(dialog_);
  int32_t selected = 0;
  SelectItemAtEnd(dialog_, {page[2], 0, 0, 0}, &selected);
  state().clickTracker->mode = 1;
  const int32_t layerRow = RowOf({page[1], layer, 0, 0});
  state().dragRow = int16_t(layerRow);
  Paint(layerRow);
  const Rect16 text = Cell(layerRow, kNameTextId);
  EXPECT_EQ(At(text.right - 1, 8), kSelected);
  EXPECT_EQ(At(text.right - 3, 8), kWhite) << "framed, not filled";
  SelectItemAt(dialog_, {page[1], layer, 0, 0}, 1, &selected);
  state().selection->kindMask |= kKindLayer;  // a mixed selection
  Paint(layerRow);
  EXPECT_EQ(At(text.right - 1, 8), kWhite) << "no frame while layers and pages are held";
}

TEST_F(RowDrawingTest, TheLastChildsTreeLineStopsEarly) {
  ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
  const LayerRef layer = Layer(page[1], "Text A");
  NewObjectOn(layer, kObjectRect, "top");
  SetPageState(store(), page[1], kStateExpanded);
  SetLayerState(store(), page[1], layer, kStateExpanded);
  ASSERT_EQ(RefreshRowList(dialog_, 1), 0);
  const int32_t last = RowOf({page[1], layer, 0, pages().GetObjectByIndex(layer, 1)});
  const int32_t first = RowOf({page[1], layer, 0, pages().GetObjectByIndex(layer, 2)});
  ASSERT_EQ(GetRow(dialog_, last).isLastChild, 1u);
  const LayoutItem item = GetRow(dialog_, last).item;
  const Rect16 box = ExpandBoxRect(dialog_, RowRect(), item);
  const int x = box.right - (box.right - box.left + 1) / 2;
  Paint(last);
  ExpectLooksLike("last_child.png");
  EXPECT_EQ(At(x, 4), kTreeLine) << "the line starts 4 pixels down";
  EXPECT_EQ(At(x, 9), kTreeLine) << "the line's last pixel";
  EXPECT_EQ(At(x + 3, 9), kTreeLine) << "the tick on its last pixel row";
  EXPECT_EQ(At(x + 2, 10), kWhite) << "nothing below the tick";
  EXPECT_EQ(At(x, 10), kWhite) << "8 pixels above the box's bottom";
  EXPECT_EQ(At(x, 16), kWhite) << "no line on to a next sibling";
  Paint(first);
  EXPECT_EQ(At(x, 16), kTreeLine) << "a row with a sibling below goes on down";
}

TEST_F(RowDrawingTest, AWhiteColourOverrideIsFramedDarker) {
  ASSERT_EQ(pages().SetCurrentPage(page[1]), 0);
  const LayerRef layer = Layer(page[1], "Text A");
  ColorRecord white{};
  white.model = FourCC("rgb ");
  white.tint = 65535;
  white.components[0] = white.components[1] = white.components[2] = 65535;
  ASSERT_EQ(pages().SetLayerColor(layer, &white), 0);
  SetPageState(store(), page[1], kStateExpanded);
  ASSERT_EQ(RefreshRowList(dialog_, 1), 0);
  const int32_t row = RowOf({page[1], layer, 0, 0});
  ASSERT_EQ(GetRow(dialog_, row).colorOverride, 1u);
  Paint(row);
  const Rect16 cell = Cell(row, kColorOverrideColumn);
  EXPECT_EQ(At(cell.left + 3, cell.top + 4), (Colour{223, 223, 223}));
  EXPECT_EQ(At(cell.left + 6, cell.top + 8), kWhite);
}

TEST_F(RowDrawingTest, FrameDurationsOnlyInAnimations) {
  ASSERT_EQ(RefreshRowList(dialog_, 1), 0);
  const int32_t intro = RowOf({page[1], 0, 0, 0});
  ASSERT_EQ(GetRow(dialog_, intro).frameDuration, 250);
  Paint(intro);
  const Rect16 cell = Cell(intro, kFrameDurationColumn);
  EXPECT_GT(Ink(cell), 10) << "250";
  SetLayoutType(kLayoutSlides, 0);
  EXPECT_EQ(Cell(intro, kFrameDurationColumn).right, 0);
  Paint(intro);
  EXPECT_EQ(Ink(cell), 0) << "a slide document shows no durations";
}

TEST_F(RowDrawingTest, AHiddenEyeColumnWidensTheName) {
  ASSERT_EQ(RefreshRowList(dialog_, 1), 0);
  const int32_t body = RowOf({page[2], 0, 0, 0});
  const Rect16 eye = Cell(body, kEyeColumn);
  const int before = Cell(body, kNameCellId).right;
  SetColumnShown(kEyeColumn, 0);
  EXPECT_EQ(Cell(body, kNameCellId).right, before + 16);
  EXPECT_EQ(Cell(body, kEyeColumn).right, 0);
  Paint(body);
  EXPECT_FALSE(Dark(At(eye.left + 7, 8))) << "no eye";
}

TEST_F(RowDrawingTest, NothingWhileTheListIsBeingSized) {
  ASSERT_EQ(RefreshRowList(dialog_, 1), 0);
  Paint(2, width_ - 1);
  EXPECT_EQ(Ink(RowRect()), 0);
  EXPECT_EQ(At(5, 5), kWhite);
  Paint(2);
  EXPECT_GT(Ink(RowRect()), 0);
}

TEST_F(RowDrawingTest, TheTrashShowsWhetherItTakesRows) {
  lm::testing::MemoryDC trash(24, 24);
  const Rect16 rect{0, 0, 24, 24};
  DrawTrashItem(rect, true, false, trash.get());
  const Colour face{192, 192, 192};
  auto at = [&](int x, int y) {
    const platform::COLORREF c = platform::GetPixel(trash.get(), x, y);
    return Colour{platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c)};
  };
  EXPECT_EQ(at(1, 1), face);
  EXPECT_EQ(at(10, 12), (Colour{64, 64, 64})) << "the enabled can";
  DrawOwnerButton(311, rect, false, false, trash.get());
  EXPECT_EQ(at(10, 12), (Colour{160, 160, 160})) << "the greyed can";
}

}  // namespace
}  // namespace lm::sheetdeck::testing
