// What the Type palette's controls show for the type of the selection: the
// texts of its fields, the states of its buttons, the kerning field's least
// value and the fonts of its font list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "type_attributes.h"

namespace lm::fontstyler {

// The palette's style buttons, from plain to raise.
inline constexpr int32_t kPlainButton = 1119;
inline constexpr int32_t kRaiseButton = 1130;
inline constexpr int32_t kFirstJustifyButton = 1113;

// A button's state: off, on, or mixed within the selection.
enum ButtonState : int8_t { kButtonOff = 0, kButtonOn = 1, kButtonMixed = 2 };

struct PaletteView {
  // 1113 to 1116 (left, centred, right, full); 0 leaves the buttons as they are.
  int32_t justifyButton = 0;
  std::string fontName;
  // Empty for a size the selection does not share; none leaves the field.
  std::optional<std::string> sizeText;
  // The buttons 1119 to 1130 in order.
  std::array<ButtonState, 12> styles{};
  // "auto", or the leading in points with two decimals.
  std::string leadingText;
  double kerningMinimum = 0;
  double kerning = 0;

  ButtonState StyleOf(int32_t button) const { return styles[size_t(button - kPlainButton)]; }
};

// The view of a record read from the selection. Percentage leading other
// than 100 % shows the line height it gives (which sets the record's ratio).
PaletteView ViewOfRecord(TypeAttributes& record);

// "12" for a whole size, "10.50" otherwise.
std::string SizeText(double size);
bool IsAutomaticLeading(const TypeAttributes& record);

// The host's fonts for the font list; with double-byte text the vertical
// faces (names starting with '@') are left out.
std::vector<std::string> PaletteFontNames();

}  // namespace lm::fontstyler
