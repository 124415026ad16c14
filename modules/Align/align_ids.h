// The align module's numbers: strings, menus, commands, the palette's items
// and the stored blocks.
#pragma once

#include <cstdint>

namespace lm::align {

// Strings.
inline constexpr int32_t kStrModuleName = 1;
inline constexpr int32_t kStrAlignMenuItem = 97;
inline constexpr int32_t kStrPaletteName = 119;
inline constexpr int32_t kStrFirstReference = 120;  // 120-123: Each Other, Grid, Printable Area, Document
inline constexpr int32_t kStrShowPalette = 1523;
inline constexpr int32_t kStrAlignOperation = 19001;
inline constexpr int32_t kStrDistributeOperation = 19002;
inline constexpr int32_t kStrSubmenu = 19003;
inline constexpr int32_t kStrFirstCommand = 19004;  // 19004-19010: Top ... Center, commands 12-18
inline constexpr int32_t kStrUndoAlign = 19011;
inline constexpr int32_t kStrRedoAlign = 19012;
inline constexpr int32_t kStrPaletteHelp = 19013;
inline constexpr int32_t kStrNoGridQuestion = 19014;
inline constexpr int32_t kStrFirstCommandHelp = 19015;  // 19015-19022: commands 11-18
inline constexpr int32_t kStrAlignObjects = 19023;
inline constexpr int32_t kStrLockedLayers = 19024;
inline constexpr int32_t kHostStrFirstButton = 10003;
inline constexpr int32_t kHostStrSecondButton = 10004;

// Menu commands: 4 and 30 show the palette, 11-18 align the selection.
inline constexpr int32_t kCommandShowPalette = 4;
inline constexpr int32_t kCommandAlignItem = 30;
inline constexpr int32_t kFirstAlignCommand = 11;
inline constexpr int32_t kLastAlignCommand = 18;
inline constexpr int32_t kHostMenuPalette = 1111;
inline constexpr int32_t kHostMenuPalettes = 1250;
inline constexpr int32_t kHostMenuAlign = 1119;
inline constexpr uint32_t kPaletteHostCommand = 11302;
inline constexpr int32_t kAcceleratorTable = 724;
inline constexpr int32_t kShowPaletteHostCommand = 10004;  // F6

// The palette.
inline constexpr int32_t kPaletteDialog = 300;
inline constexpr int32_t kPaletteStateId = 55;
inline constexpr int32_t kReferencePopup = 200;
inline constexpr int32_t kFirstVerticalButton = 210;
inline constexpr int32_t kLastVerticalButton = 218;
inline constexpr int32_t kFirstHorizontalButton = 230;
inline constexpr int32_t kLastHorizontalButton = 238;
inline constexpr int32_t kApplyButton = 240;
inline constexpr int32_t kHorizontalGroup = 241;
inline constexpr int32_t kVerticalGroup = 242;
inline constexpr int32_t kOutsidePenBox = 243;

// The stored palette choices ('ALGN', 241): 16 bytes.
inline constexpr int32_t kChoicesBlock = 241;

// The status of a run that the user declined: no change, no alert.
inline constexpr int32_t kStatusDeclined = -999;

}  // namespace lm::align
