// The procedure the host's text engine calls for text with extension runs:
// it carries the runs' extension records along when text is copied into a
// scrap, pasted from one, or written to and read from a text stream.
#pragma once

#include <cstdint>

namespace lm::linkmarks {

int32_t TextExtensionHook(int32_t event, void* record);
// Sets the hook as the host's text hook procedure (start-up).
void InstallTextExtensionHook();

}  // namespace lm::linkmarks
