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
inline constexpr int32_t kStrPaletteTitle = 5001;
inline constexpr int32_t kStrDefineHint = 5002;
inline constexpr int32_t kStrDefineTitle = 5003;
inline constexpr int32_t kStrTypeNames = 5012;     // 5012..5018, types 1..7
inline constexpr int32_t kStrColumnTitles = 5019;  // 5019..5023, columns 1..5
inline constexpr int32_t kStrMenuItem = 5024;
inline constexpr int32_t kStrNumberFormats = 5025;  // 5025..5030, number formats 1..6
inline constexpr int32_t kStrDefaultEntry1 = 5037;
inline constexpr int32_t kStrDefaultEntry2 = 5038;
inline constexpr int32_t kStrModifyTitle = 5039;
inline constexpr int32_t kStrCurrencyFormats = 5040;  // 5040, 5041
inline constexpr int32_t kStrDateFormats = 5042;      // 5042..5047, date formats 1..6
inline constexpr int32_t kStrDefaultYes = 5048;
inline constexpr int32_t kStrDefaultNo = 5049;
inline constexpr int32_t kStrSampleWhole = 5050;
inline constexpr int32_t kStrSampleFraction = 5051;
inline constexpr int32_t kStrSampleDecimal = 5052;
inline constexpr int32_t kStrSampleUnit = 5053;
inline constexpr int32_t kStrSampleAmount = 5054;
inline constexpr int32_t kStrSampleSign = 5055;
inline constexpr int32_t kStrSampleDates = 5056;  // 5056..5061
inline constexpr int32_t kStrUndoDefine = 5031;
inline constexpr int32_t kStrRedoDefine = 5032;
inline constexpr int32_t kStrUndoModify = 5033;
inline constexpr int32_t kStrRedoModify = 5034;
inline constexpr int32_t kStrMenuHelp = 5062;
inline constexpr int32_t kStrDamagedList = 5063;
inline constexpr int32_t kStrChangeProperties = 5064;
inline constexpr int32_t kStrPropertyMissing = 5065;

// Value errors: PropertyService::SetValueError takes these ids.
enum ValueError : uint32_t {
  kErrDeclined = 5101,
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
