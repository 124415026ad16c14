// String resources of a module instance.
#pragma once

#include "platform/windows_types.h"

namespace platform {

// Copies the text of string resource `id` of `instance` into `buffer`: at most
// bufferMax - 1 characters and a NUL. Returns the number of characters copied,
// 0 when the instance has no such string (the buffer is then left as it was).
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

}  // namespace platform
