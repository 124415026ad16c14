#include "palettekit/menus.h"

#include <gtest/gtest.h>

#include "palettekit_host.h"
#include "sdk/fourcc.h"

namespace lm::palettekit {
namespace {

class MenusTest : public ::testing::Test, public OnHost {
 protected:
  MenusTest() { menu = host.procs().NewMenu("Zoom", 0, 0); }
  ~MenusTest() override { host.procs().DisposeMenu(menu); }
  MenuHandle menu = nullptr;
};

TEST_F(MenusTest, ItemsGoWhereAskedAndAreFoundByTextOrCommand) {
  const uint32_t owner = FourCC("gear");
  MenuHandle fit = AddMenuItem(menu, "Fit", owner, 7, 0, 0);
  MenuHandle half = AddMenuItem(menu, "50%", owner, 8, 0, 0);
  MenuHandle first = AddMenuItem(menu, "Actual", owner, 9, 0, 1);
  ASSERT_NE(fit, nullptr);
  ASSERT_EQ(host.procs().CountMenuItems(menu), 3);
  EXPECT_EQ(host.procs().GetMenuItem(menu, 1), first);

  int32_t position = -1;
  EXPECT_EQ(FindMenuItemByText(menu, "50%", &position), half);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(FindMenuItemByText(menu, "fit", &position), nullptr);  // case counts
  EXPECT_EQ(position, 0);
  EXPECT_EQ(FindMenuItemByCommand(menu, 7, &position), fit);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(FindMenuItemByCommand(menu, 99, &position), nullptr);
  EXPECT_EQ(position, 0);

  // An item cannot go into an item: nothing is answered and nothing is left over.
  EXPECT_EQ(AddMenuItem(fit, "Inner", owner, 10, 0, 0), nullptr);
  EXPECT_EQ(host.procs().CountMenuItems(menu), 3);
}

TEST_F(MenusTest, PopupItemsGoAtTheEndWithTheirOwnerAndCommand) {
  const uint32_t owner = FourCC("MACO");
  MenuHandle first = nullptr;
  ASSERT_EQ(AddPopupItem(menu, "Settings...", owner, 6027, &first), 0);
  ASSERT_EQ(AddPopupItem(menu, "Search Options", owner, 6026, nullptr), 0);
  ASSERT_EQ(host.procs().CountMenuItems(menu), 2);
  EXPECT_EQ(host.procs().GetMenuItem(menu, 1), first);
  EXPECT_EQ(host.procs().GetMenuItemCommand(host.procs().GetMenuItem(menu, 2)), 6026);
  // Refused by an item that is no menu: -1 and the out item untouched.
  MenuHandle none = nullptr;
  EXPECT_EQ(AddPopupItem(first, "Inner", owner, 1, &none), -1);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(host.procs().CountMenuItems(menu), 2);
}

}  // namespace
}  // namespace lm::palettekit
