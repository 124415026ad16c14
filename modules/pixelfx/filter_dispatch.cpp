#include "filter_dispatch.h"

#include <cstring>

#include "filter_commands.h"
#include "filters.h"
#include "pipl_table.h"
#include "sdk/filter_records.h"
#include "sdk/messages.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

// The registration order: the filters' ids with their companions.
struct Registration {
  int32_t id;
  int16_t companion;
};
constexpr Registration kRegistrations[] = {
    {16000, 0}, {16010, 0},     {16020, 0},     {16030, 0},     {16100, 0},     {16110, 0},     {16120, 0}, {16130, 0},
    {16200, 0}, {16210, 0},     {16300, 0},     {16310, 0},     {16320, 0},     {16330, 0},     {16400, 0}, {16410, 0},
    {16420, 0}, {16430, 0},     {16500, 0},     {16510, 0},     {16520, 0},     {16530, 0},     {16540, 0}, {16600, 0},
    {16800, 0}, {16040, 0},     {17200, 0},     {17100, 0},     {17000, 0},     {17010, 0},     {17020, 0}, {17030, 0},
    {16550, 0}, {16900, 0},     {16910, 0},     {16920, 0},     {18247, 0},     {17247, 0},     {18248, 0}, {18249, 0},
    {18250, 0}, {18252, 16014}, {18253, 16011}, {18255, 16010}, {16440, 16012}, {18256, 16013},
};
static_assert(std::size(kRegistrations) == 46);

void RunFilterMenuCommand(int32_t command) {
  if (command == kFeatherCommand) RunFeather();
  if (command == kColorRangeCommand) RunColorRange();
}

void UpdateFilterMenuCommand(MenuHandle item, int32_t command) {
  if (command == kFeatherCommand || command == kColorRangeCommand) EnableCommand(item, command);
}

void PlayFilterAction(ActionPlayRecord& record) {
  if (record.actionId == kColorRangeAction) {
    record.result = ReplayColorRange(record.descriptor, record.context);
  } else if (record.actionId == kFeatherAction) {
    record.result = ReplayFeather(record.descriptor, record.context);
  }
}

void PerformFilterAction(const ActionPerformRecord& record) {
  if (record.data == nullptr) return;
  if (record.actionId == kColorRangeAction && record.size == 528) {
    uint8_t settings[528];
    std::memcpy(settings, record.data, sizeof settings);
    PerformColorRange(settings, record.context);
  } else if (record.actionId == kFeatherAction && record.size == 2) {
    int16_t radius = 0;
    std::memcpy(&radius, record.data, 2);
    PerformFeather(radius, record.context);
  }
}

}  // namespace

bool RegisterFilterEntry(int16_t toolId, int16_t piplId16, int32_t piplId32, int16_t companion) {
  return Host().RegisterPluginEntry(toolId, piplId16, piplId32, 1, companion) != 0;
}

void RegisterFilters(int16_t toolId) {
  for (const Registration& r : kRegistrations) RegisterFilterEntry(toolId, int16_t(r.id), r.id, r.companion);
  RegisterColorRangeCommand(toolId);
  RegisterFeatherCommand(toolId);
}

void ShowFilterMenuHelp(int32_t id) {
  int32_t string = 0;
  if (id == kFeatherCommand) string = 18093;
  if (id == kColorRangeCommand) string = 18092;
  if (id == 16430) string = 18120;
  if (string != 0) Host().SetStatusText(ToolString().FromResource(string).Text(), 1, 1);
}

namespace {

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { RegisterFilters(CurrentToolParams->toolId); })
        .On<TM_GET_PIPL_ENTRY>([](PiplEntryRequest& request) {
          if (FilterEntry entry = FilterEntryFor(request.id); entry != nullptr) request.entry = entry;
        })
        .On<TM_MENU_COMMAND>([](const MenuCommandRecord& menu) { RunFilterMenuCommand(menu.command); })
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& menu) { UpdateFilterMenuCommand(menu.item, menu.command); })
        .On<TM_MENU_HELP>([](const MenuCommandRecord& menu) { ShowFilterMenuHelp(menu.command); })
        .On<TM_COLOR_RANGE_RUN>([] { RunColorRange(); })
        .On<TM_FEATHER_RUN>([] { RunFeather(); })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          PlayFilterAction(record);
          return 1;
        })
        .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
          PerformFilterAction(record);
          return 1;
        });

}  // namespace

int32_t FilterDispatch() { return kMessages.Dispatch(*CurrentToolParams); }

}  // namespace lm::pixelfx
