// The configured server program: checked, started without a shell, waited for.
#include "sharelink/share_server_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/threads.h"

namespace sharelink {

bool CheckServerProgram(const std::string& path, std::string* reason) {
  auto refuse = [&](const std::string& why) {
    if (reason) *reason = "the sharing server program " + path + " " + why;
    return false;
  };
  if (path.empty() || path[0] != '/') return refuse("is not an absolute path");
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return refuse(std::string("cannot be found: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse("is not a regular file");
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return refuse("may be changed by other users (group or others may write it)");
  if (::access(path.c_str(), X_OK) != 0) return refuse("is not executable");
  return true;
}

platform::Process StartServerProgram(const std::string& path, std::string* reason) {
  if (!CheckServerProgram(path, reason)) return platform::Process();
  std::string error;
  // The server outlives the client at will; it takes none of the client's streams along.
  platform::Process process = platform::Process::Spawn(path, {path}, &error, nullptr, {.detached = true});
  if (!process.valid() && reason) *reason = "the sharing server program " + path + " did not start: " + error;
  return process;
}

bool WaitForServerReady(IShareServer& server, platform::Process& process, uint32_t timeoutMs) {
  bool ended = false;
  const bool ready = platform::PollUntil(
      timeoutMs,
      [&] {
        if (!process.Running()) return ended = true;
        if (!server.IsServerRunning()) return false;
        ServerInfo info{};
        ServerStatus status = kStatusNoAnswer;
        const bool answered = server.SrvGetServerInfo(&info, &status) == RpcStatus::kOk && status == kStatusOk &&
                              info.processId == int32_t(process.id());
        FreeShareString(info.text);
        return answered;
      },
      50);
  return ready && !ended;
}

}  // namespace sharelink
