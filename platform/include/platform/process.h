// Other programs: started with posix_spawn from an argument vector, never
// through a shell, or found by their process id; waited for with a time-out
// on the platform clock, and ended by force only when this process started
// them.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A resource limit the program starts under (setrlimit's resource and its
// soft and hard values).
struct ResourceLimit {
  int resource;
  rlim_t soft;
  rlim_t hard;
};

// How a program starts beyond its arguments and environment.
struct SpawnOptions {
  const char* workingFolder = nullptr;  // null: this process's own
  int outputFd = -1;                    // >= 0: its standard output and error go there, its input is /dev/null
  // Its three standard streams read and write /dev/null, so a program that
  // outlives this one holds none of its pipes open.
  bool detached = false;
  // The program is killed when the thread that started it ends (with it,
  // this process): it never outlives a run that was killed.
  bool endWithParent = false;
  // Limits set before the program runs.
  std::vector<ResourceLimit> limits = {};
  // >= 0: the program run is this descriptor (opened once, with O_PATH or
  // for reading, and checked), not whatever `path` names by the time it
  // starts; `path` is then only its name for messages. The descriptor stays
  // open in the program, so that a script's interpreter can read it.
  int programFd = -1;
};

class Process {
 public:
  Process() = default;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // A child that has ended is reaped; one that still runs is left running.
  ~Process();

  // Starts the program at `path` with `argv` (argv[0] first; an empty vector
  // passes the path alone) and `environment` (null: this process's own, as
  // it is). Only the standard input, output and error streams are inherited,
  // unless `options` says otherwise. An invalid Process when the program could
  // not be started, with the reason in *error.
  static Process Spawn(const std::string& path, const std::vector<std::string>& argv, std::string* error,
                       char* const* environment = nullptr, const SpawnOptions& options = {});
  // A process that runs already (not a child of this one: it is watched,
  // never reaped or ended from here). Invalid when no such process runs.
  static Process Open(pid_t pid);

  bool valid() const { return pid_ > 0; }
  pid_t id() const { return pid_; }
  // True for a process that Spawn started.
  bool startedHere() const { return child_; }

  bool Running();
  // True when the process ended within the time-out.
  bool WaitForExit(uint32_t timeoutMs);
  // Ends a process started here: SIGTERM, up to `graceMs` for it to go, then
  // SIGKILL and up to `killWaitMs`; the child is reaped. False for a process
  // not started here (nothing is sent) or one that outlived both waits.
  bool Terminate(uint32_t graceMs, uint32_t killWaitMs);
  // The child's wait status once it has been reaped, else -1.
  int exitStatus() const { return status_; }

 private:
  void Release();
  bool ReapIfEnded();
  pid_t pid_ = -1;
  bool child_ = false;
  bool reaped_ = false;
  int status_ = -1;
  int pidfd_ = -1;
};

// True when a process of that id exists, may be signalled by this one and is
// not a zombie. False for ids below 2, which name no single process.
bool ProcessRuns(pid_t pid);

// The processes whose parent is this process, from the process list.
std::vector<pid_t> ChildProcesses();

}  // namespace platform
