// The module-wide copies of the host's records, taken on every stdtool call.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm {

// The block of the innermost stdtool call in progress; IdleToolParams (all
// zero) before the first call.
extern ToolParams* CurrentToolParams;
extern ToolParams IdleToolParams;
extern int16_t ModuleToolId;
extern HostGlobals* ModuleHostGlobals;
extern HostProcs* ModuleHostProcs;
// The module file's own instance, stored by DllEntry.
extern InstanceHandle ModuleInstance;

// The host's procedures and services, as the message being handled brings
// them.
inline HostProcs& Host() { return *ModuleHostProcs; }
inline HostServices& Services() { return *ModuleHostGlobals->hostServices; }

// The data word of the loaded tool with `code`, or null when no loaded tool
// has that code.
uintptr_t* GetToolDataByCode(uint32_t code);

}  // namespace lm

// The module's own dispatcher: reads the message through CurrentToolParams,
// answers the codes the module knows and 0 for the others.
int32_t ToolDispatch();
