// Starting the configured sharing server program and waiting until it
// answers. Only the configured path is ever started, and only when it is an
// absolute path to a regular executable file that belongs to the user or to
// root and that neither its group nor others may write, in folders of which
// the same holds (root's sticky temporary folder aside): a program anyone
// else could replace would be handed the account's password at the next
// connection. It is opened once, checked as opened and that file is run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/process.h"
#include "sharelink/share_server.h"

namespace sharelink {

// True when `path` may be started; else false with the reason in *reason.
bool CheckServerProgram(const std::string& path, std::string* reason);

// Starts the program with no arguments (argv holds its path alone), no
// inherited files beyond the standard streams (and its own descriptor), and
// a minimal environment: PATH=/usr/bin:/bin and this process's user, locale,
// temporary and XDG folder variables. An invalid Process, with the reason in *reason,
// when the path is refused or the start fails; nothing is started then.
platform::Process StartServerProgram(const std::string& path, std::string* reason);

// The wait for a started server to become ready: until the server runs with
// this process's id in its endpoint and SrvGetServerInfo answers 0 with that
// id, at most `timeoutMs` on the platform clock. False at once when the
// process ends first.
bool WaitForServerReady(IShareServer& server, platform::Process& process, uint32_t timeoutMs);

}  // namespace sharelink
