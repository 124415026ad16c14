// The module's menu items in the host's Layout, Grids and Palettes menus:
// registration, enabling with titles, help texts and the commands.
#pragma once

#include <cstdint>

#include "layout_tool_data.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

// 0, or -1 when an item or menu the module needs could not be made or placed.
int32_t RegisterLayoutMenus(LayoutToolData& data);
void EnableLayoutItem(const MenuCommandRecord& record);
void ShowLayoutHelp(int32_t command);
void RunLayoutCommand(int32_t command);

// Document menu commands 8 and 9: the next or previous page-level item,
// wrapping round; 0 or the host's status.
int32_t GoToNextPageItem();
int32_t GoToPreviousPageItem();

}  // namespace lm::sheetdeck
