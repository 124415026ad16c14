// The right-mouse popup menus of the module's tools: which popup a tool
// gets, its preparation for the image's state, and the chosen item carried
// out.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::brushwork {

// The popup kinds, by the tool's toolMenuId.
enum PaintPopupKind : int16_t {
  kPopupPainting = 1,
  kPopupSmudge = 2,
  kPopupSponge = 3,
  kPopupToning = 5,
  kPopupEmptySelection = 6,
  kPopupSelection = 7,
  kPopupNeon = 8,
  kPopupBlur = 9,
  kPopupBlend = 10,
};

// TM_TOOL_CONTEXT_MENU of any of the module's tools: 1 when a popup was shown.
int32_t PaintToolContextMenu(int16_t toolMenuId, Point16 window, PaletteTool* tool);
// The popup's items as the kind's preparer leaves them.
void PreparePopupMenu(MenuHandle menu, int16_t kind, int16_t toolMenuId, PaletteTool* tool);
// A chosen item: its position in the popup, or a "Mode" item's command.
void RunPopupCommand(int16_t kind, int16_t choice, PaletteTool* tool);
void SetToolBlendMode(int16_t kind, PaletteTool* tool, int16_t mode);

// Tells the host the painting tools' brush is changing.
void NoteBrushChanging();
int16_t NextBrush(PaletteTool* tool);
int16_t PreviousBrush(PaletteTool* tool);
int16_t FirstBrush(PaletteTool* tool);
int16_t LastBrush(PaletteTool* tool);

// The "Mode" submenu a preparer inserted at the top of the popup; null when none.
MenuHandle CurrentModeSubmenu();
void SetCurrentModeSubmenu(MenuHandle submenu);
// The popup's item at a position of its own menu (the submenu at the top not
// counted).
MenuHandle PopupItem(MenuHandle popup, int32_t position);

// What the preparers share.
void CheckPointerModeItem(MenuHandle menu);
void CheckPointerModeItemAt(MenuHandle menu);
void UpdateBrushNavItems(MenuHandle menu, PaletteTool* tool);
void CheckModeItem(MenuHandle submenu, int16_t toolMenuId, int16_t position);
void PrepareToolModeMenu(MenuHandle submenu, int16_t toolMenuId);
void InsertMenuSeparator(MenuHandle menu, int32_t position);

// The menu resources.
inline constexpr int32_t kPaintingPopupMenu = 7001;
inline constexpr int32_t kEmptySelectionPopupMenu = 7006;
inline constexpr int32_t kSelectionPopupMenu = 7007;
inline constexpr int32_t kBlendPopupMenu = 7011;
inline constexpr int32_t kBlendModeMenu = 7012;
inline constexpr int32_t kToningModeMenu = 7013;
inline constexpr int32_t kSpongeModeMenu = 7014;

}  // namespace lm::brushwork
