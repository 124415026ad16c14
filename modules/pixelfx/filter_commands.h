// The module's two selection commands, Color Range (command 2) and
// Feather (command 1): their menu items in host menu 1232, menu states,
// runs, and the replay and performing of their actions (24348, 24349).
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {

inline constexpr int32_t kFeatherCommand = 1;
inline constexpr int32_t kColorRangeCommand = 2;
inline constexpr uint32_t kColorRangeAction = 24348;
inline constexpr uint32_t kFeatherAction = 24349;

void RegisterColorRangeCommand(int16_t toolId);
void RegisterFeatherCommand(int16_t toolId);
void EnableCommand(MenuHandle item, int32_t command);
// The command with its dialog; the result of its run.
int32_t RunColorRange();
int32_t RunFeather();
// A replay from a descriptor: the result for the record's result word.
int32_t ReplayColorRange(ActionDescriptor** holder, int32_t mode);
int32_t ReplayFeather(ActionDescriptor** holder, int32_t mode);
// Performing stored settings: Color Range's 528-byte record, Feather's radius.
void PerformColorRange(const uint8_t (&settings)[528], int32_t context);
void PerformFeather(int16_t radius, int32_t context);

}  // namespace lm::pixelfx
