#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/threads.h"
#include "system_temp_folder.h"

namespace platform {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsChild(pid_t pid) {
  const std::vector<pid_t> children = ChildProcesses();
  return std::find(children.begin(), children.end(), pid) != children.end();
}

TEST(ProcessTest, ArgumentsReachTheProgramAsTheyAreWithTheEnvironment) {
  testing::TempFolder folder;
  const std::string out = folder / "argv.txt";
  const std::string marker = folder / "touched";
  ::setenv("LUMARO_PROCESS_TEST", "passed on", 1);
  const std::string code =
      "import os, sys\n"
      "open(sys.argv[1], 'w').write('|'.join(sys.argv[2:]) + '#' + os.environ.get('LUMARO_PROCESS_TEST', ''))\n";
  // Shell characters stay text: nothing runs "touch".
  const std::string tricky = "$(touch " + marker + "); `touch " + marker + "` && echo 'quoted \"x\"'";
  std::string error;
  Process child = Process::Spawn(LUMARO_PYTHON, {"python3", "-c", code, out, tricky, ""}, &error);
  ASSERT_TRUE(child.valid()) << error;
  EXPECT_TRUE(child.startedHere());
  ASSERT_TRUE(child.WaitForExit(10000));
  EXPECT_TRUE(WIFEXITED(child.exitStatus()) && WEXITSTATUS(child.exitStatus()) == 0);
  EXPECT_EQ(ReadFile(out), tricky + "|#passed on");
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_FALSE(IsChild(child.id()));  // reaped
  ::unsetenv("LUMARO_PROCESS_TEST");
}

TEST(ProcessTest, ADetachedProgramHasNoneOfOurStreams) {
  testing::TempFolder folder;
  for (const bool detach : {true, false}) {
    const std::string out = folder / "streams.txt";
    const std::string code =
        "import os, sys\n"
        "open(sys.argv[1], 'w').write('|'.join(os.readlink('/proc/self/fd/%d' % n) for n in (0, 1, 2)))\n";
    std::string error;
    Process child = Process::Spawn(LUMARO_PYTHON, {"python3", "-c", code, out}, &error, nullptr, {.detached = detach});
    ASSERT_TRUE(child.valid()) << error;
    ASSERT_TRUE(child.WaitForExit(10000));
    const bool detached = ReadFile(out) == "/dev/null|/dev/null|/dev/null";
    EXPECT_EQ(detached, detach) << ReadFile(out);
  }
}

TEST(ProcessTest, AProgramThatCannotStartStartsNothing) {
  const size_t before = ChildProcesses().size();
  std::string error;
  Process missing = Process::Spawn("/nonexistent/lumaro-server", {}, &error);
  EXPECT_FALSE(missing.valid());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Process::Spawn("", {}, &error).valid());
  EXPECT_EQ(ChildProcesses().size(), before);
}

TEST(ProcessTest, WaitsAreBoundedAndOnlyAChildIsEndedByForce) {
  std::string error;
  // A program that ignores SIGTERM outlives the grace time and is killed.
  testing::TempFolder folder;
  const std::string ready = folder / "ignoring";
  Process stubborn = Process::Spawn(LUMARO_PYTHON,
                                    {"python3", "-c",
                                     "import signal, sys, time\n"
                                     "signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                                     "open(sys.argv[1], 'w').close()\n"
                                     "time.sleep(30)\n",
                                     ready},
                                    &error);
  ASSERT_TRUE(stubborn.valid()) << error;
  ASSERT_TRUE(PollUntil(10000, [&] { return std::filesystem::exists(ready); }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(stubborn.WaitForExit(100));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(stubborn.Running());

  // The same process watched by id, as a server found running is: never ended from here.
  Process watched = Process::Open(stubborn.id());
  ASSERT_TRUE(watched.valid());
  EXPECT_FALSE(watched.startedHere());
  EXPECT_TRUE(watched.Running());
  EXPECT_FALSE(watched.Terminate(10, 10));
  EXPECT_TRUE(stubborn.Running());

  EXPECT_TRUE(stubborn.Terminate(300, 3000));
  EXPECT_TRUE(WIFSIGNALED(stubborn.exitStatus()));
  EXPECT_EQ(WTERMSIG(stubborn.exitStatus()), SIGKILL);
  EXPECT_TRUE(watched.WaitForExit(2000));
  EXPECT_FALSE(IsChild(stubborn.id()));
}

TEST(ProcessTest, ProcessRunsIsFalseForEndedZombieAndGroupIds) {
  EXPECT_TRUE(ProcessRuns(::getpid()));
  EXPECT_FALSE(ProcessRuns(0));
  EXPECT_FALSE(ProcessRuns(1));  // ids below 2 name no single process
  EXPECT_FALSE(ProcessRuns(-::getpid()));
  std::string error;
  Process quick = Process::Spawn("/bin/true", {}, &error);
  ASSERT_TRUE(quick.valid()) << error;
  const pid_t pid = quick.id();
  // Ended but not yet reaped: a zombie does not run.
  ASSERT_TRUE(PollUntil(5000, [&] { return !ProcessRuns(pid); }));
  EXPECT_TRUE(IsChild(pid));
  EXPECT_FALSE(Process::Open(pid).valid());
  EXPECT_FALSE(quick.Running());  // reaps it
  EXPECT_FALSE(IsChild(pid));
}

// Limits and the parent's death reach the program before it runs; a program
// whose setup fails starts nothing.
TEST(ProcessTest, ResourceLimitsHoldInTheProgram) {
  struct Case {
    const char* name;
    ResourceLimit limit;
    const char* code;  // exits 3 when the limit held
  };
  const Case cases[] = {
      {"address space",
       {RLIMIT_AS, rlim_t(256) << 20, rlim_t(256) << 20},
       "import sys\ntry:\n  bytearray(1 << 30)\nexcept MemoryError:\n  sys.exit(3)\n"},
      // Python ignores SIGXFSZ, so the write fails with EFBIG instead.
      {"file size",
       {RLIMIT_FSIZE, 4096, 4096},
       "import errno, os, sys\nfd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT, 0o600)\n"
       "try:\n  os.write(fd, b'x' * 10000); os.write(fd, b'x' * 10000)\n"
       "except OSError as e:\n  sys.exit(3 if e.errno == errno.EFBIG else 4)\n"},
      {"core files",
       {RLIMIT_CORE, 0, 0},
       "import resource, sys\nsys.exit(3 if resource.getrlimit(resource.RLIMIT_CORE) == (0, 0) else 4)\n"},
  };
  testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    Process child = Process::Spawn(LUMARO_PYTHON, {"python3", "-c", c.code, folder / "big"}, &error, nullptr,
                                   {.limits = {c.limit}});
    ASSERT_TRUE(child.valid()) << error;
    ASSERT_TRUE(child.WaitForExit(20000));
    EXPECT_TRUE(WIFEXITED(child.exitStatus()) && WEXITSTATUS(child.exitStatus()) == 3) << child.exitStatus();
  }
  std::string error;
  EXPECT_FALSE(Process::Spawn("/nonexistent/program", {}, &error, nullptr, {.limits = {{RLIMIT_CORE, 0, 0}}}).valid());
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  const size_t before = ChildProcesses().size();
  EXPECT_FALSE(Process::Spawn("/bin/true", {}, &error, nullptr, {.limits = {{RLIMIT_NOFILE, 10, 5}}}).valid());
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ChildProcesses().size(), before);
}

// A program checked and then swapped for another under its name, whether by
// a rename or by a link, still runs as checked: the descriptor is what runs.
TEST(ProcessTest, AProgramSwappedAfterItsCheckRunsAsChecked) {
  testing::TempFolder folder;
  const std::string program = folder / "server";
  const std::string other = folder / "other";
  const std::string out = folder / "ran";
  const auto writeScript = [](const std::string& path, const std::string& word) {
    std::ofstream(path) << "#!/bin/sh\necho " << word << " > \"$1\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  };
  for (const bool byLink : {false, true}) {
    SCOPED_TRACE(byLink ? "replaced by a link" : "replaced by a rename");
    std::filesystem::remove(program);
    writeScript(program, "checked");
    writeScript(other, "swapped");
    const int checked = ::open(program.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(checked, 0);
    if (byLink) {
      std::filesystem::remove(program);
      std::filesystem::create_symlink(other, program);
    } else {
      std::filesystem::copy_file(other, folder / "replacement");
      std::filesystem::permissions(folder / "replacement", std::filesystem::perms::owner_all);
      std::filesystem::rename(folder / "replacement", program);
    }
    std::string error;
    Process child = Process::Spawn(program, {program, out}, &error, nullptr, {.programFd = checked});
    ::close(checked);
    ASSERT_TRUE(child.valid()) << error;
    ASSERT_TRUE(child.WaitForExit(10000));
    EXPECT_TRUE(WIFEXITED(child.exitStatus()) && WEXITSTATUS(child.exitStatus()) == 0) << child.exitStatus();
    EXPECT_EQ(ReadFile(out), "checked\n");
  }
}

TEST(ProcessTest, AProgramThatEndsWithItsParentDiesWhenTheStartingThreadEnds) {
  // The death signal follows the thread that started the program: a thread
  // that ends stands for a parent that was killed.
  for (const bool endWithParent : {true, false}) {
    Process child;
    std::string error;
    std::thread([&] {
      child = Process::Spawn("/bin/sleep", {"sleep", "30"}, &error, nullptr, {.endWithParent = endWithParent});
    }).join();
    ASSERT_TRUE(child.valid()) << error;
    EXPECT_EQ(child.WaitForExit(endWithParent ? 5000 : 1000), endWithParent);
    if (endWithParent) {
      EXPECT_TRUE(WIFSIGNALED(child.exitStatus()) && WTERMSIG(child.exitStatus()) == SIGKILL);
    } else {
      EXPECT_TRUE(child.Terminate(100, 2000));
    }
  }
}

}  // namespace
}  // namespace platform
