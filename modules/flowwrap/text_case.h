// The text case commands: small caps, upper case and lower case for the
// selected text, each switching off again when the whole selection already
// has it.
#pragma once

#include <cstdint>

namespace lm::flowwrap {

enum TextCaseCommand : int32_t {
  kCmdSmallCaps = 5,
  kCmdUpperCase = 6,
  kCmdLowerCase = 7,
};

bool IsTextCaseCommand(int32_t command);
// Stages the case change and has the host apply it to the selected text.
void ApplyTextCase(int32_t command);

}  // namespace lm::flowwrap
