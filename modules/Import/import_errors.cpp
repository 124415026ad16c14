#include "import_errors.h"

#include "import_ids.h"
#include "platform/keyboard.h"
#include "platform/windows_types.h"
#include "shell/module_globals.h"

namespace lm::import {

const char* CToolErrException::what() const noexcept { return ToolString().FromResource(messageId_).Text(); }

void ThrowOutOfMemory() { throw LmBadAllocException(); }
void ThrowDamagedRecord() { throw CToolErrException(-1, kMessageBadData); }

int16_t ShowImportAlert(const char* message, const char* button1, const char* button2, const char* button3) {
  return Host().ShowAlert(message, button1, button2, button3);
}

int16_t IsControlKeyDown() { return platform::GetAsyncKeyState(int(platform::VK_CONTROL)); }

}  // namespace lm::import
