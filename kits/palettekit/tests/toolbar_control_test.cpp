// The toolbar item wrapper: buttons from code strings, their states and
// texts, and the ink swatch of value buttons.
#include "palettekit/toolbar_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palettekit/bitmaps.h"
#include "palettekit_host.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "sdk/color_records.h"
#include "sdk/fourcc.h"

namespace lm::palettekit {
namespace {

using namespace platform;

constexpr int kItem = 1130, kFirst = 1120, kBitmap = 7, kImageWidth = 16, kImageHeight = 15;

// A strip of four 16 x 15 images in greys 0, 60, 120 and 180.
std::vector<uint8_t> Strip() {
  std::vector<uint8_t> gray(size_t(4 * kImageWidth * kImageHeight));
  for (int y = 0; y < kImageHeight; ++y) {
    for (int x = 0; x < 4 * kImageWidth; ++x) gray[size_t(y * 4 * kImageWidth + x)] = uint8_t(x / kImageWidth * 60);
  }
  return GrayPackedBitmap(gray, 4 * kImageWidth, kImageHeight);
}

// Counts the button-text changes the toolbar receives.
int textChanges = 0;
WNDPROC toolbarProc = nullptr;
LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TB_SETBUTTONINFOA && (reinterpret_cast<TBBUTTONINFOA*>(lParam)->dwMask & TBIF_TEXT) != 0) {
    ++textChanges;
  }
  return CallWindowProcA(toolbarProc, window, message, wParam, lParam);
}

class Toolbar : public ::testing::Test {
 protected:
  Toolbar() {
    blobs_[0] = {kBitmapResourceType, kBitmap, strip_.data(), strip_.size()};
    module_.blobs = ResourceList(blobs_);
    module_.strings = ResourceList(strings_);
    ModuleInstance = &module_;
    dialog_ = CreateWindowExA(0, kDialogClassName, "", WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    toolbar_ = CreateWindowExA(0, kToolbarClass, "", WS_CHILD | WS_VISIBLE, 10, 20, 200, 30, dialog_,
                               reinterpret_cast<HMENU>(uintptr_t(kItem)), nullptr, nullptr);
  }
  ~Toolbar() override {
    DestroyWindow(dialog_);
    ModuleInstance = nullptr;
  }
  TBBUTTON Button(int index) {
    TBBUTTON button{};
    EXPECT_TRUE(SendMessageA(toolbar_, TB_GETBUTTON, WPARAM(index), LPARAM(&button))) << index;
    return button;
  }
  int Count() { return int(SendMessageA(toolbar_, TB_BUTTONCOUNT, 0, 0)); }

  OnHost host_;
  std::vector<uint8_t> strip_ = Strip();
  BlobResource blobs_[1];
  StringResource strings_[1] = {{kFirst + 1, "Bold"}};
  ModuleResources module_;
  HWND dialog_ = nullptr;
  HWND toolbar_ = nullptr;
};

TEST_F(Toolbar, CodeStringsGiveTheirButtons) {
  ToolbarControl control(kItem, kFirst, kBitmap, kImageWidth, kImageHeight);
  control.AddButtonsFromCodes(dialog_, "|oooo|", 0);
  EXPECT_EQ(control.window(), toolbar_);
  ASSERT_EQ(Count(), 6);
  EXPECT_EQ(Button(0).fsStyle, BTNS_SEP);
  EXPECT_EQ(Button(5).fsStyle, BTNS_SEP);
  EXPECT_EQ(Button(0).idCommand, 0);
  for (int i = 0; i < 4; ++i) {
    const TBBUTTON button = Button(i + 1);
    EXPECT_EQ(button.idCommand, kFirst + i);
    EXPECT_EQ(button.iBitmap, i);
    EXPECT_EQ(button.fsStyle, BTNS_CHECKGROUP);
    EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
  }
  EXPECT_EQ(control.values().size(), 6u);
  // The strip's four images, and buttons two pixels larger than an image.
  const auto images = reinterpret_cast<HIMAGELIST>(uintptr_t(SendMessageA(toolbar_, TB_GETIMAGELIST, 0, 0)));
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(images), 4);
  RECT rect{};
  ASSERT_TRUE(control.GetButtonRect(rect, kFirst, true));
  EXPECT_EQ(rect.left, 8);  // after the separator
  EXPECT_EQ(rect.right - rect.left, kImageWidth + 2);
  EXPECT_EQ(rect.bottom - rect.top, kImageHeight + 2);
  EXPECT_EQ(control.keptRect().left, 8);
  ASSERT_TRUE(control.GetButtonRect(rect, kFirst, false));
  EXPECT_EQ(rect.left, 10 + 8);  // on the screen: the toolbar sits at 10 in the dialog

  // A letter outside the table ends the string; text buttons take their strings.
  while (Count() > 0) SendMessageA(toolbar_, TB_DELETEBUTTON, 0, 0);
  ToolbarControl mixed(kItem, kFirst, kBitmap, kImageWidth, kImageHeight);
  mixed.AddButtonsFromCodes(dialog_, "cxq|p", 2);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Button(0).fsStyle, BTNS_DROPDOWN);
  EXPECT_EQ(Button(1).fsStyle, BTNS_CHECK);
  EXPECT_EQ(Button(1).idCommand, kFirst + 1);
  char text[32] = {};
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_TEXT;
  info.pszText = text;
  info.cchText = sizeof text;
  SendMessageA(toolbar_, TB_GETBUTTONINFOA, kFirst + 1, LPARAM(&info));
  EXPECT_STREQ(text, "Bold");
}

TEST_F(Toolbar, StatesTextsAndIndexes) {
  ToolbarControl control(kItem, kFirst, kBitmap, kImageWidth, kImageHeight);
  control.AddButtons(dialog_, 3, kToolbarCheck);
  ASSERT_EQ(Count(), 3);
  control.CheckButton(kFirst + 1, true);
  control.SetIndeterminate(kFirst + 2, true);
  EXPECT_TRUE(control.IsChecked(kFirst + 1));
  EXPECT_FALSE(control.IsChecked(kFirst + 2));
  EXPECT_TRUE(control.IsIndeterminate(kFirst + 2));
  control.EnableButton(kFirst, false);
  EXPECT_EQ(Button(0).fsState & TBSTATE_ENABLED, 0);
  control.PressButton(kFirst + 1, true);
  EXPECT_NE(Button(1).fsState & TBSTATE_PRESSED, 0);
  control.CheckButton(kFirst + 1, false);
  EXPECT_FALSE(control.IsChecked(kFirst + 1));

  EXPECT_EQ(control.CommandToIndex(kFirst), -1);  // the first button is never a value button
  EXPECT_EQ(control.CommandToIndex(kFirst + 2), 2);
  EXPECT_EQ(control.CommandToIndex(999), -1);

  control.SetButtonData(kFirst + 1, 77);
  EXPECT_EQ(control.GetButtonData(kFirst + 1), 77);
  control.SetButtonImage(kFirst + 1, 3);
  EXPECT_EQ(Button(1).iBitmap, 3);
  control.SetButtonWidth(kFirst, 40);
  EXPECT_EQ(control.GetButtonWidth(kFirst), 40);
  RECT second{};
  control.GetButtonRect(second, kFirst + 1, true);
  EXPECT_EQ(second.left, 40);  // the wider first button moves the next one

  toolbarProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(toolbar_, GWLP_WNDPROC, LONG_PTR(&CountingProc)));
  textChanges = 0;
  control.SetButtonText(kFirst + 1, "12");
  control.SetButtonText(kFirst + 1, "12");
  EXPECT_EQ(textChanges, 1);
  control.SetButtonText(kFirst + 1, "14");
  EXPECT_EQ(textChanges, 2);
  SetWindowLongPtrA(toolbar_, GWLP_WNDPROC, LONG_PTR(toolbarProc));

  control.Show(false);
  EXPECT_FALSE(IsWindowVisible(toolbar_));
  control.Show(true);
  EXPECT_TRUE(IsWindowVisible(toolbar_));

  // Without the item every call is a no-op.
  ToolbarControl missing(4242, kFirst, kBitmap, kImageWidth, kImageHeight);
  missing.AddButtons(dialog_, 3, 0);
  EXPECT_EQ(missing.window(), nullptr);
  EXPECT_FALSE(missing.IsChecked(kFirst));
  EXPECT_EQ(missing.CommandToIndex(kFirst + 1), -1);
}

// The swatch of value button kFirst + 1 ("|oooo|": 8 + 18 pixels in, right
// of its 16-pixel image, 5 wide and the image's height).
class Swatch : public Toolbar {
 protected:
  Swatch() {
    control_.AddButtonsFromCodes(dialog_, "|oooo|", 0);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, 120, 20);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, 120, 20};
    FillRect(dc_, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  }
  ~Swatch() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  static constexpr int kLeft = 8 + 18 + kImageWidth, kTop = 1;
  ToolbarControl control_{kItem, kFirst, kBitmap, kImageWidth, kImageHeight};
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(Swatch, NoInkIsACrossedOutWhiteBox) {
  control_.SetButtonValue(kFirst + 1, ToolbarControl::kNoInkShown);
  control_.DrawButtonValue(kFirst + 1, false, false, dc_);
  EXPECT_EQ(GetPixel(dc_, kLeft + 4, kTop), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc_, kLeft, kTop), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(dc_, kLeft, kTop + kImageHeight - 1), RGB(255, 255, 255));
  // The line runs down to the bottom right corner.
  int shadowInLastRows = 0;
  for (int y = kTop + 10; y < kTop + kImageHeight; ++y) {
    for (int x = kLeft + 3; x < kLeft + 5; ++x) shadowInLastRows += GetPixel(dc_, x, y) == GetSysColor(COLOR_BTNSHADOW);
  }
  EXPECT_GE(shadowInLastRows, 3);
  EXPECT_EQ(GetPixel(dc_, kLeft + 5, kTop + 1), RGB(0, 0, 0));  // not wider than five pixels
  EXPECT_EQ(GetPixel(dc_, kLeft - 1, kTop + 1), RGB(0, 0, 0));

  // Pressed moves it one pixel right and down; skipped draws nothing.
  const RECT all{0, 0, 120, 20};
  FillRect(dc_, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  control_.DrawButtonValue(kFirst + 1, true, false, dc_);
  EXPECT_EQ(GetPixel(dc_, kLeft, kTop), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc_, kLeft + 1, kTop + 1), GetSysColor(COLOR_BTNSHADOW));
  FillRect(dc_, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  control_.DrawButtonValue(kFirst + 1, false, true, dc_);
  EXPECT_EQ(GetPixel(dc_, kLeft + 4, kTop), RGB(0, 0, 0));
}

TEST_F(Swatch, SeveralInksShowAQuestionMark) {
  control_.SetButtonValue(kFirst + 1, ToolbarControl::kSeveralInksShown);
  SetDCRecording(dc_, true);
  ClearRecordedGdiCalls();
  control_.DrawButtonValue(kFirst + 1, false, false, dc_);
  SetDCRecording(dc_, false);
  bool question = false;
  for (const GdiCall& call : RecordedGdiCalls())
    question = question || (call.name == "ExtTextOutA" && call.text == "?");
  EXPECT_TRUE(question);
  EXPECT_EQ(GetPixel(dc_, kLeft + 4, kTop), RGB(255, 255, 255));  // drawn opaque on white
}

TEST_F(Swatch, ARealInkIsPaintedWithItsColour) {
  host_.host.procs().NewDocumentOfKind(kDocumentIllustration);
  const ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, FourCC("rgb ")};
  const InkRef ink = host_.host.procs().AddInk(kInkSolid, &red, sizeof red, "red");
  ASSERT_NE(ink, 0);
  control_.SetButtonValue(kFirst + 1, ink);
  ASSERT_EQ(control_.values()[2].ink, ink);
  EXPECT_EQ(control_.values()[2].kind, uint32_t(kInkSolid));
  control_.DrawButtonValue(kFirst + 1, false, false, dc_);
  EXPECT_EQ(GetPixel(dc_, kLeft + 2, kTop + 7), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, kLeft + 7, kTop + 7), RGB(0, 0, 0));

  // An ink without data shows none.
  control_.SetButtonValue(kFirst + 2, 4242);
  EXPECT_EQ(control_.values()[3].ink, ToolbarControl::kNoInkShown);
}

}  // namespace
}  // namespace lm::palettekit
