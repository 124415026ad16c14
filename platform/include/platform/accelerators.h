// Accelerator tables of a module instance (its "ACCL" resources of
// lm::AcceleratorEntry), and the hook by which a window sees its keyboard
// messages before they are dispatched.
#pragma once

#include <functional>

#include "platform/windows_types.h"

namespace platform {

struct AcceleratorTable;
using HACCEL = const AcceleratorTable*;

// The table `name` (an id) of `instance`; null when the instance has none.
// Tables live as long as the instance.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
// A WM_KEYDOWN whose key and held Shift, Control and Alt match an entry
// sends `window` WM_COMMAND with the entry's command (high word 1); true then.
int TranslateAcceleratorA(HWND window, HACCEL table, const MSG* message);

// `hook` sees every message the pump takes for `window` or its children
// before the dialog keys and the dispatch; answering true consumes it. An
// empty hook removes the window's.
using PreTranslateHook = std::function<bool(MSG*)>;
void SetPreTranslateHook(HWND window, PreTranslateHook hook);
// The pump's side: whether a hook of the message's window or of one of its
// parents consumed it.
bool PreTranslate(MSG* message);

}  // namespace platform
