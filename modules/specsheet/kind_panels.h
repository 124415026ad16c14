// The two pop-up panels of the Data page's kind button: one chooses the
// kind of a new object (oval, rectangle, line, arc, polygon), the other
// converts the one selected rectangle, rounded rectangle or oval into
// another of the three. Each is a column of 25-pixel pictures.
#pragma once

#include <cstdint>
#include <vector>

namespace lm::specsheet {

inline constexpr int16_t kKindPanelDialog = 9229;
inline constexpr int16_t kKindPanelList = 933;
inline constexpr int16_t kConvertPanelDialog = 9900;
inline constexpr int16_t kConvertPanelList = 9901;
// Row r of the new-object panel shows bitmap 949 + r, of the conversion panel 1049 + r.
inline constexpr int32_t kFirstKindPicture = 950;
inline constexpr int32_t kFirstConvertPicture = 1050;
inline constexpr int32_t kKindPictureSide = 25;

// The kind a panel's row (from 1) stands for; 0 for a row outside the panel.
int16_t CreateChoiceToKind(int32_t choice);
int16_t ConvertChoiceToKind(int32_t choice);

// The bitmap resource's bytes for picture `id` (950..954, 1050..1052);
// empty for any other.
std::vector<uint8_t> KindPicture(int32_t id);

// The kind button pressed: the panel that fits the selection, and the kind
// chosen in it given to the page. Answers 1.
int32_t PickObjectKind();

}  // namespace lm::specsheet
