// Start-up, shut-down, suite publication and the menu handlers of the raster
// module.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::rasterport {

int32_t StartRasterModule(int16_t toolId);
void QuitRasterModule();
int32_t PublishRasterSuites();
int32_t RestoreRasterSuites();

int32_t HandleMenuCommand(int32_t command);
void HandleMenuEnable(MenuHandle item, int32_t command);
void HandleMenuHelp(int32_t command);

}  // namespace lm::rasterport
