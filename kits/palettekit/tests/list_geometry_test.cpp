#include "palettekit/list_geometry.h"
#include "palettekit/screen_points.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/ui.h"
#include "palettekit_host.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/dialog_template.h"
#include "sdk/procs/ui_types.h"

namespace lm::palettekit {
namespace {

constexpr int16_t kList = 10, kButton = 11;
constexpr DialogItemTemplate kItems[] = {
    {DialogItemKind::kDrawnList, kList, {20, 10, 120, 110}},
    {DialogItemKind::kButton, kButton, {130, 40, 150, 90}, "Play"},
};
constexpr DialogTemplate kPalette = {300, "Rows", 200, 180, ResourceList(kItems)};
constexpr BlobResource kBlobs[] = {DialogBlob(kPalette)};

class ListGeometryTest : public ::testing::Test {
 protected:
  ListGeometryTest() {
    resources_.blobs = ResourceList(kBlobs);
    PaletteRecord record{};
    record.dialog.instance = &resources_;
    record.dialog.id = kPalette.id;
    record.owner = FourCC("Test");
    record.stateId = 1;
    palette_ = on_.host.procs().OpenPaletteDialog(&record, 30, 40);
  }
  HostProcs& procs() { return on_.host.procs(); }

  OnHost on_;
  ModuleResources resources_;
  DialogWindow* palette_ = nullptr;
};

TEST_F(ListGeometryTest, VisibleRangeIsTheTopRowAndTheRowsTheListHeightHolds) {
  ASSERT_NE(palette_, nullptr);
  int32_t first = 7, last = 7;
  GetVisibleListRange(palette_, kList, &first, &last);  // no rows yet
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);

  procs().SetListRowCount(palette_, kList, 30);
  procs().SetListCellSize(palette_, kList, 20, 0);
  Rect16 item{}, row{};
  procs().GetDialogItemRect(palette_, kList, &item);
  procs().GetListRowRect(palette_, kList, 1, &row);
  ASSERT_GT(row.bottom - row.top, 0) << row.top << " " << item.top << " " << item.bottom;
  const int32_t shown = (item.bottom - item.top) / (row.bottom - row.top);
  ASSERT_GT(shown, 1);
  GetVisibleListRange(palette_, kList, &first, &last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, shown);
  procs().SetListTopRow(palette_, kList, 26);
  GetVisibleListRange(palette_, kList, &first, &last);
  EXPECT_EQ(first, 26);
  EXPECT_EQ(last, 26 + shown - 1);  // may lie past the last row

  first = last = 7;
  GetVisibleListRange(nullptr, kList, &first, &last);
  EXPECT_EQ(first + last, 0);
}

TEST_F(ListGeometryTest, AnItemsWindowIsFoundInTheDialogsOwnCoordinates) {
  ASSERT_NE(palette_, nullptr);
  Rect16 button{}, dialog{}, expected{};
  HitTestDialogItem(palette_, kButton, &button);
  procs().GetDialogItemRect(palette_, kButton, &expected);
  EXPECT_EQ(button.top, expected.top);
  EXPECT_EQ(button.left, expected.left);
  EXPECT_EQ(button.bottom, expected.bottom);
  EXPECT_EQ(button.right, expected.right);
  // The dialog itself: its window's corner is the client origin's offset.
  HitTestDialogItem(palette_, 0, &dialog);
  EXPECT_LE(dialog.top, 0);
  EXPECT_LE(dialog.left, 0);
  EXPECT_GT(dialog.bottom, 150);
  EXPECT_GT(dialog.right, 90);
  // Without a window the caller's rectangle is left as it was.
  const Rect16 kept{3, 4, 30, 40};
  Rect16 none = kept;
  HitTestDialogItem(palette_, 99, &none);
  EXPECT_EQ(none, kept);
  HitTestDialogItem(nullptr, kButton, &none);
  EXPECT_EQ(none, kept);
}

TEST_F(ListGeometryTest, TheCopyModifierIsTheControlKey) {
  on_.host.ui().SetModifiers(kModifierControl);
  EXPECT_EQ(GetHostGlobalFlag(), 1);
  on_.host.ui().SetModifiers(kModifierShift | kModifierAlt);
  EXPECT_EQ(GetHostGlobalFlag(), 0);
}

}  // namespace
}  // namespace lm::palettekit

namespace lm::palettekit {
namespace {

TEST_F(ListGeometryTest, TheMouseInClientCoordinates) {
  ASSERT_NE(palette_, nullptr);
  auto* window = static_cast<::platform::HWND>(procs().GetDialogItemWindow(palette_, 0));
  auto* button = static_cast<::platform::HWND>(procs().GetDialogItemWindow(palette_, kButton));
  ASSERT_NE(button, nullptr);
  ::platform::SetCursorPos(100, 120);
  for (auto [item, of] : {std::pair{int32_t(0), window}, std::pair{int32_t(kButton), button}}) {
    SCOPED_TRACE(item);
    ::platform::POINT origin{0, 0};
    ::platform::ClientToScreen(of, &origin);
    Point16 at{};
    GetMouseInClient(palette_, &at, item);
    EXPECT_EQ(at, (Point16{int16_t(120 - origin.y), int16_t(100 - origin.x)}));
  }
}

TEST_F(ListGeometryTest, TheScreenColourUnderTheMouseIsEachByteRepeated) {
  ASSERT_NE(palette_, nullptr);
  Point16 mouse{};
  procs().GetMousePoint(&mouse);
  RGBColor16 colour{1, 1, 1};
  auto components = [](const RGBColor16& c) { return std::vector<int>{c.red, c.green, c.blue}; };
  // The screen where no window is shown is black.
  ::platform::HDC screen = ::platform::GetDC(nullptr);
  const int right = ::platform::GetSystemMetrics(::platform::SM_CXSCREEN) - 1;
  const int bottom = ::platform::GetSystemMetrics(::platform::SM_CYSCREEN) - 1;
  EXPECT_EQ(::platform::GetPixel(screen, right, bottom), ::platform::RGB(0, 0, 0));
  ::platform::ReleaseDC(nullptr, screen);

  // The palette moved under the mouse and painted one colour.
  auto* window = static_cast<::platform::HWND>(procs().GetDialogItemWindow(palette_, 0));
  ::platform::MoveWindow(window, mouse.h - 5, mouse.v - 5, 50, 50, FALSE);
  ::platform::HDC dc = ::platform::GetDC(window);
  const ::platform::RECT all{0, 0, 50, 50};
  ::platform::HBRUSH brush = ::platform::CreateSolidBrush(::platform::RGB(0x12, 0x80, 0xFE));
  ::platform::FillRect(dc, &all, brush);
  ::platform::DeleteObject(brush);
  ::platform::ReleaseDC(window, dc);
  PickScreenColor(&colour);
  EXPECT_EQ(components(colour), (std::vector<int>{0x1212, 0x8080, 0xFEFE}));
}

}  // namespace
}  // namespace lm::palettekit
