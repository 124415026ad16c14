// The launch of the sharing client: a background thread prepares what the
// local server needs (the shared and download folders) and answers whether
// the sharing service's gateway was reachable; the tool's tick watches it,
// records the answer in serverStartState and then starts the server link on
// the user-interface thread, which owns the link's state.
#pragma once

#include <cstdint>
#include <functional>

#include "palette_globals.h"

namespace lm::macros {

// What the launch thread runs: 1 when the gateway answered, else 0.
using LaunchProcedure = std::function<int32_t()>;
// Replaces what the launch thread runs (an empty one restores the module's
// own): the seam through which tests run a launch without the gateway test
// or a login.
void SetLaunchProcedure(LaunchProcedure procedure);

// Starts a launch unless one runs; nothing while sharing is disabled or
// the host is not in its normal mode.
void StartLaunchThread();
// Starts a launch the user waits for, shown in the "Launching Pelagon..."
// window until it ends.
void StartShownLaunch();
// On the tool's tick: a launch thread that has ended is joined, its answer
// kept in serverStartState; an account stored at its start starts the
// server, and the pane opens when a launch's end was asked to open it.
void PollLaunchThread(PaletteGlobals& globals);
// Logs in (with the login dialog when interactive and the stored account
// does not do) and starts the local server; 1 when logged in or the server's
// link is already up. A refused login shows why, unless the dialog was
// cancelled.
int32_t EnsureShareSession(int32_t interactive);
// Starts the server again on the current settings and empties the Search grid.
void RestartShareServer();
// When the module quits: a launch still running is waited for.
void EndLaunchThread();

}  // namespace lm::macros
