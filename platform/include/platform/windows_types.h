// Windows-shaped types of the platform layer.
#pragma once

#include <cstdint>

#include "sdk/module_resources.h"

namespace platform {

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

// A module instance is the address of the module's resources.
using HINSTANCE = lm::InstanceHandle;
using HMODULE = HINSTANCE;

}  // namespace platform
