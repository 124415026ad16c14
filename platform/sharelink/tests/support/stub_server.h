// The tests' sharing server (share_stub_server.py beside this file), started
// and stopped as a child process, and what it recorded. Everything stays on
// 127.0.0.1 and in a private runtime folder.
#pragma once

#include <sys/types.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/process.h"
#include "sharelink/fake_share_server.h"

namespace sharelink::testing {

// What one start of the stub server plays (see the script's description in
// share_stub_server.py).
struct StubRun {
  std::string mode = "normal";  // "impostor", "mute"
  std::map<std::string, std::vector<ServerStatus>> statuses;
  std::map<std::string, std::vector<std::string>> replies;  // procedure -> broken replies, one a call
  std::vector<Notification> notifications;                  // copied; the caller keeps its own
  std::string eventName;                                    // empty: the stub's own default
  std::vector<int64_t> ids;                                 // empty: the stub's own default
};

// A notification as the stub's script holds it (texts and blocks in hex).
nlohmann::json NotificationJson(const Notification& notification);

// A private runtime folder (mkdtemp, mode 0700), made XDG_RUNTIME_DIR of this
// process (and so of every program it starts) while the object lives, and a
// stub server in it. The destructor stops every server and removes the folder.
class StubServer {
 public:
  StubServer();
  ~StubServer();
  StubServer(const StubServer&) = delete;
  StubServer& operator=(const StubServer&) = delete;

  const std::string& runtimeFolder() const { return folder_; }
  // The script for the starts to come, the n-th start playing runs[n] (the
  // last one again past the end).
  void WriteScript(const std::vector<StubRun>& runs) const;
  // Starts the stub as a child (posix_spawn, argv only) and waits at most
  // 5 s for its endpoint file.
  bool Start();
  pid_t pid() const { return process_.id(); }
  // Ends every server of this folder on every path: SrvShutdown, SIGTERM
  // after 2 s, SIGKILL after 5 s, then waitpid; children that the code under
  // test started are ended the same way.
  void Stop();

  // The stub as an executable program file in the runtime folder, for the
  // cases where the code under test starts the configured server itself.
  std::string InstallProgram(const std::string& name = "share_server", mode_t mode = 0755) const;

  // The record's events, in order (a line still being written is left out).
  std::vector<nlohmann::json> Events() const;
  std::vector<RecordedRequest> Calls() const;
  // The peer address of every connection the stub accepted.
  std::vector<std::string> Peers() const;
  // Every byte the stub received on connection `number` (1-based), in order.
  std::string BytesReceived(int number) const;
  int Connections() const;
  int Starts() const;

 private:
  std::string folder_;
  std::string savedRuntime_;
  bool hadRuntime_ = false;
  platform::Process process_;
};

// The child processes of this test process still listed, after a stop.
std::vector<pid_t> LeftoverChildren();

// Ends the whole test binary, naming the case, when one case runs longer
// than `seconds`; a stub left behind ends itself after 30 s without a request.
class CaseTimeout {
 public:
  explicit CaseTimeout(unsigned seconds);
  ~CaseTimeout();
  CaseTimeout(const CaseTimeout&) = delete;
  CaseTimeout& operator=(const CaseTimeout&) = delete;
};

}  // namespace sharelink::testing
