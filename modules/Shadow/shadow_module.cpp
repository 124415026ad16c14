// The shadow module's dispatcher.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shadow_command.h"
#include "shadow_settings.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

int32_t Start() {
  AddShadowMenuItem();
  return InitShadowPrefs() ? 0 : -1;
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_INIT: return Start();
    case TM_QUIT: return 0;
    case TM_PUBLISH_SUITES: PublishShadowSuite(); return 0;
    case TM_MENU_COMMAND: ShadowCommand(); return 0;
    case TM_MENU_ENABLE: {
      const auto& record = *static_cast<MenuCommandRecord*>(data);
      ShadowMenuEnable(record.item, record.command);
      return 0;
    }
    case TM_MENU_HELP: {
      int16_t value = 0;
      std::memcpy(&value, static_cast<const uint8_t*>(data) + offsetof(MenuCommandRecord, command), sizeof value);
      ShadowMenuHelp(value);
      return 0;
    }
    case TM_RESTORE_SUITES: RestoreShadowSuite(); return 0;
    case TM_WITHDRAW_SUITES: WithdrawShadowSuite(); return 0;
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::shadow

int32_t ToolDispatch() { return lm::shadow::Dispatch(); }
