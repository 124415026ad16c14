// Typed resources of a module instance (its blob resources), found by number
// and type name, as modules that copy a resource into their own memory ask.
#pragma once

#include <cstdint>

#include "platform/system_types.h"
#include "platform/windows_types.h"
#include "sdk/module_resources.h"

namespace platform {

using HRSRC = const lm::BlobResource*;

// The resource `id` of type `type` ("PAIR", "CLUT", ...) of `instance`, or
// null when the instance has none.
HRSRC FindResourceA(HINSTANCE instance, uint32_t id, const char* type);
// Its size in bytes; 0 for a null resource.
uint32_t SizeofResource(HINSTANCE instance, HRSRC resource);
// The resource's data handle (the memory handle of the system calls; the
// data stays read-only), and its first byte; null for a null resource.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
const void* LockResource(HGLOBAL loaded);
// Resources live as long as the module; nothing to free.
int FreeResource(HGLOBAL loaded);

// Calls `proc` with the id of every resource of type `type` of `instance`,
// in ascending ids, until it answers 0; FALSE when the instance has no
// resource of that type or the walk was stopped.
using ENUMRESNAMEPROCA = BOOL (*)(HINSTANCE instance, const char* type, uint32_t id, LONG_PTR param);
BOOL EnumResourceNamesA(HINSTANCE instance, const char* type, ENUMRESNAMEPROCA proc, LONG_PTR param);

}  // namespace platform
