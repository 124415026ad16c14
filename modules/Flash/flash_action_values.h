// The values the Flash export's recorded action passes: the defaults of the
// next recorded export and the kind setting stored as a host text id.
#pragma once

#include <array>
#include <cstdint>

namespace lm::flash {

inline constexpr uint32_t kActionKindOneTextId = 36661;
inline constexpr uint32_t kActionKindTwoTextId = 36662;

using ActionDefaults = std::array<uint32_t, 5>;

// Copies the five words the options step chose; the recording reads them.
void SetActionDefaults(const uint32_t* words);
const ActionDefaults& GetActionDefaults();

// Kind 1 is stored as 36661, every other kind as 36662; replaying gives 1
// for 36661 and 2 for any other id.
uint32_t ActionKindToTextId(uint16_t kind);
uint16_t TextIdToActionKind(uint32_t textId);

}  // namespace lm::flash
