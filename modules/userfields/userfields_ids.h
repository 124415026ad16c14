// The userfields module's numbers: its owner code, menu commands, palette,
// recorded steps and texts.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::userfields {

inline constexpr uint32_t kUserfieldsOwner = FourCC("CsPr");

// Menu commands, both showing the Object Properties palette.
inline constexpr uint32_t kCommandPaletteFirst = 101;
inline constexpr uint32_t kCommandPaletteSecond = 100;
inline constexpr uint32_t kPaletteHostCommand = 11314;
inline constexpr int32_t kFirstHostMenu = 1250;
inline constexpr int32_t kSecondHostMenu = 1112;

inline constexpr int16_t kPaletteDialog = 100;
inline constexpr int32_t kPaletteStateId = 100;
inline constexpr int32_t kPaletteListItem = 110;
// The flag of the module's host tool record that it keeps palettes.
inline constexpr uint32_t kPaletteToolFlag = 0x10000000;

// Recorded steps.
inline constexpr int32_t kDefinePropertiesAction = 26424;
inline constexpr int32_t kModifyPropertyAction = 26425;

// Texts.
inline constexpr int32_t kStrMenuItem = 5024;
inline constexpr int32_t kStrUndoDefine = 5031;
inline constexpr int32_t kStrRedoDefine = 5032;
inline constexpr int32_t kStrUndoModify = 5033;
inline constexpr int32_t kStrRedoModify = 5034;
inline constexpr int32_t kStrMenuHelp = 5062;
inline constexpr int32_t kStrDamagedList = 5063;
inline constexpr int32_t kStrChangeProperties = 5064;

// Value errors: PropertyService::SetValueError takes these ids.
enum ValueError : uint32_t {
  kErrLetterExpected = 5102,
  kErrNumberExpected = 5103,
  kErrTooManyCharacters = 5104,
  kErrSignShouldBeFirst = 5105,
  kErrSignShouldFollow = 5106,
  kErrInvalidCurrency = 5107,
  kErrDayLeadingZero = 5108,
  kErrDayMissing = 5109,
  kErrDayNotNumber = 5110,
  kErrDayTooLarge = 5111,
  kErrDayTooShort = 5112,
  kErrAfterDay = 5113,
  kErrMonthLeadingZero = 5114,
  kErrMonthMissing = 5115,
  kErrMonthNotNumber = 5116,
  kErrMonthTooLarge = 5117,
  kErrMonthTooShort = 5118,
  kErrYearLeadingZero = 5120,
  kErrYearMissing = 5121,
  kErrYearNotNumber = 5122,
  kErrYearTooShort = 5124,
  kErrAfterYear = 5125,
  kErrSignMissing = 5126,
  kErrUnitMissing = 5129,
  kErrUnitNotWanted = 5130,
  kErrWholeExpected = 5131,
  kErrDecimalExpected = 5132,
  kErrFractionExpected = 5133,
};

}  // namespace lm::userfields
