// The shadow module's dispatcher.
#include <cstdint>
#include <cstring>

#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shadow_action.h"
#include "shadow_command.h"
#include "shadow_settings.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

int32_t Start() {
  AddShadowMenuItem();
  return InitShadowPrefs() ? 0 : -1;
}

// The command's first two bytes name the help text.
void MenuHelp(const MenuCommandRecord& record) {
  int16_t value = 0;
  std::memcpy(&value, &record.command, sizeof value);
  ShadowMenuHelp(value);
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Start)
        .On<TM_PUBLISH_SUITES>(&PublishShadowSuite)
        .On<TM_MENU_COMMAND>(&ShadowCommand)
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) { ShadowMenuEnable(record.item, record.command); })
        .On<TM_MENU_HELP>(&MenuHelp)
        .On<TM_RESTORE_SUITES>(&RestoreShadowSuite)
        .On<TM_WITHDRAW_SUITES>(&WithdrawShadowSuite)
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          PlayShadowAction(record);
          return 1;
        })
        .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
          PerformOldShadowRecord(record);
          return 1;
        });

}  // namespace
}  // namespace lm::shadow

int32_t ToolDispatch() { return lm::shadow::kMessages.Dispatch(*lm::CurrentToolParams); }
