// The module's message switch: registration of the filters and commands,
// filter entries by PiPL id, the commands' menus and help, their runs on
// request of the paint tools, and the replay of their actions.
#pragma once

#include <cstdint>

namespace lm::pixelfx {

int32_t FilterDispatch();
void RegisterFilters(int16_t toolId);
bool RegisterFilterEntry(int16_t toolId, int16_t piplId16, int32_t piplId32, int16_t companion);
void ShowFilterMenuHelp(int32_t id);

}  // namespace lm::pixelfx
