// Menu items beyond their text: their kind and data word, and items the
// menu's owner measures and draws.
#pragma once

#include "platform/controls.h"

namespace platform {

// An item's kind and data word, by command id or position (MF_BYPOSITION
// as a true `byPosition`). An owner-drawn item (MFT_OWNERDRAW) is measured
// and drawn by the menu's owner window when the menu is shown: WM_MEASUREITEM
// and WM_DRAWITEM with CtlType ODT_MENU, the item's id and its data word;
// the chosen item is drawn selected. The picture of the last menu so drawn
// stays with the platform (LastPopupMenuPicture, null when its last menu had
// no owner-drawn item), items stacked from the top.
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_OWNERDRAW = 0x0100;
inline constexpr UINT MFT_SEPARATOR = 0x0800;
struct MENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  void* hbmpChecked;
  void* hbmpUnchecked;
  UINT_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  void* hbmpItem;
};
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
HBITMAP LastPopupMenuPicture();

}  // namespace platform
