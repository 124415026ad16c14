// The pop-up menu of a code string: items and separators, their commands
// and texts, the size every item takes, and the choice it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontstyler_fixture.h"
#include "host/ui.h"
#include "icon_menu.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/menu_items.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "tab_kind_pictures.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::fontstyler;
using fontstyler_test::EngineTest;

class IconMenuTest : public EngineTest {
 protected:
  IconMenuTest() { lm::ModuleInstance = &lumaro_module_resources; }
  ~IconMenuTest() override { lm::ModuleInstance = nullptr; }
};

int32_t TextWidth(const std::string& text) {
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  platform::SIZE size{};
  platform::GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  platform::DeleteDC(dc);
  return size.cx;
}

TEST_F(IconMenuTest, ItemsSeparatorsAndTheChoice) {
  IconMenu menu(kTabKindCommand, "m|m", 2330, 16, 16);
  ASSERT_TRUE(menu.Build());
  EXPECT_EQ(platform::GetMenuItemCount(menu.menu()), 3);
  EXPECT_EQ(menu.texts(), (std::vector<std::string>{"Left Tab", "Center Tab"}));
  // The second item has the next command; what the user picks comes back.
  host_.host().ui().script().ChoosePopupItemFirst("Center Tab");
  EXPECT_EQ(menu.Show(nullptr, 0, 0), kTabKindCommand + 1);
  ASSERT_EQ(platform::LastPopupMenuItemCount(), 3);
  EXPECT_STREQ(platform::LastPopupMenuItemText(2), "Center Tab");
  EXPECT_EQ(menu.Show(nullptr, 0, 0), 0) << "dismissed";
  // Codes other than items and separators are passed over.
  IconMenu skipped(kTabKindCommand, "mxm", 0, 16, 16);
  ASSERT_TRUE(skipped.Build());
  EXPECT_EQ(platform::GetMenuItemCount(skipped.menu()), 2);
}

TEST_F(IconMenuTest, TheWidestTextSetsEveryItemsWidth) {
  IconMenu menu = MakeTabKindMenu();
  ASSERT_TRUE(menu.Build());
  ASSERT_EQ(menu.texts().size(), 5u);
  int32_t widest = 0;
  for (const std::string& text : menu.texts()) widest = std::max(widest, TextWidth(text));
  EXPECT_GT(widest, TextWidth("Left Tab"));
  EXPECT_EQ(menu.itemWidth(), widest + 16 + 10);
  EXPECT_EQ(menu.itemHeight(), 16 + 4) << "the text is lower than the image and its margin";
}

// The owner of a shown menu: it hands the items' measuring and drawing to it.
const IconMenu* gShownMenu = nullptr;
platform::LRESULT OwnerProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                            platform::LPARAM lParam) {
  if (gShownMenu != nullptr && message == platform::WM_MEASUREITEM)
    return gShownMenu->MeasureItem(*reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam));
  if (gShownMenu != nullptr && message == platform::WM_DRAWITEM)
    return gShownMenu->DrawItem(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam));
  return platform::DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(IconMenuTest, EachItemShowsItsMarkerAndTheChosenOneIsHighlighted) {
  platform::WNDCLASSA type{};
  type.lpfnWndProc = OwnerProc;
  type.lpszClassName = "IconMenuOwner";
  platform::RegisterClassA(&type);
  platform::HWND owner =
      platform::CreateWindowExA(0, "IconMenuOwner", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  IconMenu menu = MakeTabKindMenu();
  gShownMenu = &menu;
  host_.host().ui().script().ChoosePopupItemFirst("Decimal Tab");
  EXPECT_EQ(menu.Show(owner, 0, 0), kTabKindCommand + 3);
  gShownMenu = nullptr;
  const platform::HBITMAP picture = platform::LastPopupMenuPicture();
  ASSERT_NE(picture, nullptr);
  platform::BITMAP size{};
  platform::GetObjectA(picture, sizeof size, &size);
  EXPECT_EQ(size.bmWidth, menu.itemWidth());
  EXPECT_EQ(size.bmHeight, 5 * menu.itemHeight());
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HGDIOBJ old = platform::SelectObject(dc, picture);
  const platform::COLORREF ink = platform::RGB(0, 0, 0);
  for (int32_t kind = 0; kind < kTabKindCount; ++kind) {
    const int top = kind * menu.itemHeight();
    const platform::COLORREF face =
        platform::GetSysColor(kind == 3 ? platform::COLOR_HIGHLIGHT : platform::COLOR_BTNFACE);
    EXPECT_EQ(platform::GetPixel(dc, 1, top + 1), face) << kind;
    int wrong = 0;
    for (int y = 0; y < kTabKindPictureSize; ++y) {
      for (int x = 0; x < kTabKindPictureSize; ++x) {
        const platform::COLORREF pixel = platform::GetPixel(dc, 6 + x, top + 2 + y);
        wrong += pixel != (InTabKindMarker(kind, x, y) ? ink : face) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "kind " << kind;
  }
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  platform::DestroyWindow(owner);
}

}  // namespace
