// The presenter's resource ids, command numbers and host menu.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::presenter {

inline constexpr uint32_t kOwner = FourCC("SlSh");

inline constexpr int32_t kSlidesMenu = 1142;
inline constexpr int32_t kShowCommand = 1;
inline constexpr int32_t kShowCommandId = 11406;
inline constexpr int32_t kAcceleratorTable = 101;
inline constexpr int32_t kSettingsBlockId = 0;
inline constexpr int32_t kPanelStateId = 55;
inline constexpr int16_t kPanelDialog = 100;
inline constexpr int32_t kSlidesLayout = 3;

// Strings.
inline constexpr int32_t kStrShowCommand = 19002;
inline constexpr int32_t kStrCreateDepth = 19003;
inline constexpr int32_t kStrCreate = 19004;
inline constexpr int32_t kStrShowTitle = 19005;
inline constexpr int32_t kStrOptionsTitle = 19001;
inline constexpr int32_t kStrFirstTransition = 500;  // transition n is 499 + n
inline constexpr int32_t kStrFirstQuality = 19006;   // "Best" .. "Draft"
inline constexpr int32_t kStrBuilding = 19010;
inline constexpr int32_t kStrBuildTitle = 19011;
inline constexpr int32_t kStrCannotReplace = 19012;
inline constexpr int32_t kStrNoTemplate = 19013;
inline constexpr int32_t kStrCannotCreate = 19014;

// The Transition Options dialog.
inline constexpr int16_t kOptionsDialog = 103;
inline constexpr int32_t kItemSpeedSlider = 2400;
inline constexpr int32_t kItemDirection = 2402;
inline constexpr int32_t kItemSpeedLabel = 2403;
inline constexpr int32_t kItemDirectionLabel = 2405;
inline constexpr int32_t kItemSpeedMin = 2000;
inline constexpr int32_t kItemSpeedMax = 2001;
inline constexpr int32_t kItemOptionsOk = 2499;
inline constexpr int32_t kItemOptionsCancel = 2;

// Panel items.
inline constexpr int32_t kItemFit = 201;
inline constexpr int32_t kItemPointer = 202;
inline constexpr int32_t kItemLoop = 203;
inline constexpr int32_t kItemMovie = 205;
inline constexpr int32_t kItemAdvance = 206;
inline constexpr int32_t kItemSeconds = 207;
inline constexpr int32_t kItemPlay = 208;
inline constexpr int32_t kItemPrev = 209;
inline constexpr int32_t kItemNext = 210;
inline constexpr int32_t kItemBuild = 221;
inline constexpr int32_t kItemAntiAlias = 223;
inline constexpr int32_t kItemFromSelected = 226;
inline constexpr int32_t kItemPointerChooser = 218;
inline constexpr int32_t kItemBuildShow = 224;
inline constexpr int32_t kItemQuality = 225;
inline constexpr int32_t kItemQualityLabel = 227;
inline constexpr int32_t kQualityMenu = 605;
inline constexpr int32_t kFineQuality = 2;  // the Quality pop-up's value, from 1

// The pointer chooser: its frame, the pointers' pictures (700 + choice) and
// cursors (500 + choice), and the pop-up of one button a pointer.
inline constexpr int32_t kPointerCount = 12;
inline constexpr int32_t kChooserPicture = 333;
inline constexpr int32_t kFirstPointerPicture = 700;
inline constexpr int32_t kFirstPointerCursor = 500;
inline constexpr int16_t kPointerDialog = 102;
inline constexpr int32_t kFirstPointerButton = 300;  // button 300 + choice

}  // namespace lm::presenter
