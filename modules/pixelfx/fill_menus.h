// Fill's Use and Mode menus: an entry's position is the setting it names.
#pragma once

#include "sdk/menu_template.h"

namespace lm::pixelfx {

inline constexpr int16_t kFillUseMenu = 6010;
inline constexpr int16_t kFillModeMenu = 6011;

inline constexpr MenuItemTemplate kFillUseItems[] = {
    {1, "Foreground Color"}, {2, "Background Color"}, {0, kMenuSeparator}, {4, "Black"}, {5, "50% Gray"}, {6, "White"}};
inline constexpr MenuItemTemplate kFillModeItems[] = {
    {1, "Normal"},       {2, "Dissolve"},   {0, kMenuSeparator}, {4, "Multiply"}, {5, "Screen"},     {6, "Overlay"},
    {7, "Soft Light"},   {8, "Hard Light"}, {0, kMenuSeparator}, {10, "Darken"},  {11, "Lighten"},   {12, "Difference"},
    {0, kMenuSeparator}, {14, "Hue"},       {15, "Saturation"},  {16, "Color"},   {17, "Luminosity"}};

inline constexpr MenuTemplate kFillMenus[] = {
    {kFillUseMenu, "UseMenu", ResourceList(kFillUseItems)},
    {kFillModeMenu, "ModeMenu", ResourceList(kFillModeItems)},
};

}  // namespace lm::pixelfx
