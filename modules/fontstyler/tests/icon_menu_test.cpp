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

}  // namespace
