// The two small modal dialogs that name a new set (400) and a new sequence
// (300). Each edits a copy of its record, written back only on OK.
#pragma once

#include <cstdint>

namespace lm::sequencer {

inline constexpr int16_t kSetNameDialog = 400, kSequenceNameDialog = 300;
inline constexpr int32_t kNameField = 110, kNameLabel = 140, kSetPopup = 120, kSetLabel = 160;
inline constexpr uint32_t kMaxNameChars = 31;

struct UserSequenceSettings {
  char name[256];
  uint32_t setIndex;
};

// 0, or -1 (with an alert listing them) when the name holds \, / or :.
int32_t ValidateSetName(const char* name);
// *ok 1 when the user confirmed; the name is changed only then.
int32_t RunSetNameDialog(char* name, uint32_t* ok);
int32_t RunUserSequenceDialog(UserSequenceSettings* settings, uint32_t* ok);

}  // namespace lm::sequencer
