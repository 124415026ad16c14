// The menus of Color Range's dialog, one source for the resources and for
// the dialog's entry-to-rule translation: the Select menu of each image
// mode (an entry's number is the rule it names, 0 a separator) and the
// Selection Preview menu (an entry's number is its position).
#pragma once

#include "color_range_rules.h"
#include "sdk/menu_template.h"

namespace lm::pixelfx {

inline constexpr int16_t kColorRangePreviewMenu = 5263;
inline constexpr int16_t kColorRangeRgbMenu = 5264;
inline constexpr int16_t kColorRangeGrayMenu = 5265;
inline constexpr int16_t kColorRangeHueMenu = 5266;  // indexed and CMYK
inline constexpr int16_t kColorRangeLabMenu = 5267;

inline constexpr MenuItemTemplate kColorRangeGrayItems[] = {{kSelectSampled, "Sampled Colors"},
                                                            {0, kMenuSeparator},
                                                            {kSelectHighlights, "Highlights"},
                                                            {kSelectMidtones, "Midtones"},
                                                            {kSelectShadows, "Shadows"}};
inline constexpr MenuItemTemplate kColorRangeHueItems[] = {{kSelectSampled, "Sampled Colors"},
                                                           {0, kMenuSeparator},
                                                           {kSelectReds, "Reds"},
                                                           {kSelectYellows, "Yellows"},
                                                           {kSelectGreens, "Greens"},
                                                           {kSelectCyans, "Cyans"},
                                                           {kSelectBlues, "Blues"},
                                                           {kSelectMagentas, "Magentas"},
                                                           {0, kMenuSeparator},
                                                           {kSelectHighlights, "Highlights"},
                                                           {kSelectMidtones, "Midtones"},
                                                           {kSelectShadows, "Shadows"}};
inline constexpr MenuItemTemplate kColorRangeRgbItems[] = {{kSelectSampled, "Sampled Colors"},
                                                           {0, kMenuSeparator},
                                                           {kSelectReds, "Reds"},
                                                           {kSelectYellows, "Yellows"},
                                                           {kSelectGreens, "Greens"},
                                                           {kSelectCyans, "Cyans"},
                                                           {kSelectBlues, "Blues"},
                                                           {kSelectMagentas, "Magentas"},
                                                           {0, kMenuSeparator},
                                                           {kSelectHighlights, "Highlights"},
                                                           {kSelectMidtones, "Midtones"},
                                                           {kSelectShadows, "Shadows"},
                                                           {0, kMenuSeparator},
                                                           {kSelectOutOfGamut, "Out of Gamut"}};
inline constexpr MenuItemTemplate kColorRangeLabItems[] = {{kSelectSampled, "Sampled Colors"},
                                                           {0, kMenuSeparator},
                                                           {kSelectYellows, "Yellows"},
                                                           {kSelectGreens, "Greens"},
                                                           {kSelectBlues, "Blues"},
                                                           {kSelectMagentas, "Magentas"},
                                                           {0, kMenuSeparator},
                                                           {kSelectHighlights, "Highlights"},
                                                           {kSelectMidtones, "Midtones"},
                                                           {kSelectShadows, "Shadows"},
                                                           {0, kMenuSeparator},
                                                           {kSelectOutOfGamut, "Out of Gamut"}};
inline constexpr MenuItemTemplate kColorRangePreviewItems[] = {
    {1, "None"}, {0, kMenuSeparator}, {3, "Grayscale"}, {4, "Black Matte"}, {5, "White Matte"}, {6, "Mask"}};

inline constexpr MenuTemplate kColorRangeMenus[] = {
    {kColorRangePreviewMenu, "SelectMenu", ResourceList(kColorRangePreviewItems)},
    {kColorRangeRgbMenu, "SelectMenu", ResourceList(kColorRangeRgbItems)},
    {kColorRangeGrayMenu, "SelectMenu", ResourceList(kColorRangeGrayItems)},
    {kColorRangeHueMenu, "SelectMenu", ResourceList(kColorRangeHueItems)},
    {kColorRangeLabMenu, "SelectMenu", ResourceList(kColorRangeLabItems)},
};

}  // namespace lm::pixelfx
