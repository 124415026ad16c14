// The model toolbar: its images by the display's depth and its buttons.
#include <gtest/gtest.h>

#include "color_toolbar.h"
#include "colors_fixture.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace colors_test;
using namespace lm::colors;
using namespace platform;

class ColorToolbar : public EngineTest {
 protected:
  ColorToolbar() {
    lm::ModuleInstance = &lumaro_module_resources;
    dialog_ = CreateWindowExA(0, kDialogClassName, "", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, kToolbarClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 24, dialog_,
                    reinterpret_cast<HMENU>(uintptr_t(kToolbarItem)), nullptr, nullptr);
  }
  ~ColorToolbar() override {
    DestroyWindow(dialog_);
    SetDisplayBitsPerPixel(32);
  }
  // The colour at the middle of image `index` of an image list.
  COLORREF ImageMiddle(HIMAGELIST list, int index) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 25, 18);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ImageList_Draw(list, index, dc, 0, 0, 0);
    const COLORREF color = GetPixel(dc, 12, 9);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return color;
  }
  HWND dialog_ = nullptr;
};

TEST_F(ColorToolbar, ItsImagesFollowTheDisplaysDepth) {
  struct Row {
    int bits;
    int32_t normal;
    COLORREF firstImage;
  };
  // The strips differ: 1518's colour blocks are darker.
  const Row rows[] = {{32, 1517, RGB(0, 174, 239)}, {16, 1517, RGB(0, 174, 239)}, {8, 1518, RGB(0, 130, 179)}};
  for (const Row& row : rows) {
    SetDisplayBitsPerPixel(row.bits);
    auto control = CreateColorToolbar(dialog_);
    EXPECT_EQ(control->bitmapId(), row.normal) << row.bits;
    EXPECT_EQ(control->hotBitmapId(), 1518) << row.bits;
    const HWND toolbar = GetDlgItem(dialog_, kToolbarItem);
    const auto images = reinterpret_cast<HIMAGELIST>(uintptr_t(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)));
    const auto hot = reinterpret_cast<HIMAGELIST>(uintptr_t(SendMessageA(toolbar, TB_GETHOTIMAGELIST, 0, 0)));
    ASSERT_NE(images, nullptr);
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 4);
    EXPECT_EQ(ImageMiddle(images, 0), row.firstImage) << row.bits;
    EXPECT_EQ(ImageMiddle(hot, 0), RGB(0, 130, 179)) << row.bits;
    DestroyColorToolbar(*control);
    while (SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageA(toolbar, TB_DELETEBUTTON, 0, 0);
  }
}

TEST_F(ColorToolbar, FourDropDownButtonsChooseTheModels) {
  auto control = CreateColorToolbar(dialog_);
  const HWND toolbar = GetDlgItem(dialog_, kToolbarItem);
  ASSERT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 4);
  EXPECT_EQ(control->values().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    TBBUTTON button{};
    ASSERT_TRUE(SendMessageA(toolbar, TB_GETBUTTON, WPARAM(i), LPARAM(&button)));
    EXPECT_EQ(button.idCommand, kModelButtons[i]);
    EXPECT_EQ(button.iBitmap, i);
    EXPECT_EQ(button.fsStyle, BTNS_DROPDOWN);
    EXPECT_EQ(button.fsState & TBSTATE_ENABLED, TBSTATE_ENABLED);
  }
  EXPECT_EQ(SendMessageA(toolbar, TB_GETEXTENDEDSTYLE, 0, 0) & LRESULT(TBSTYLE_EX_DRAWDDARROWS),
            LRESULT(TBSTYLE_EX_DRAWDDARROWS));
  DestroyColorToolbar(*control);
  EXPECT_TRUE(control->values().empty());
}

}  // namespace
