// Starting the configured server program: only a safe path starts, the wait
// for it is bounded, and a server that will not stop is ended by force.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <vector>

#include "share_test_support.h"
#include "sharelink/share_server_program.h"

namespace sharelink::testing {
namespace {

using ShareProgramTest = StubServerTest;

TEST_F(ShareProgramTest, OnlyAnAbsoluteExecutableThatOthersCannotChangeIsStarted) {
  stub.WriteScript({StubRun{}});
  const std::string folder = stub.runtimeFolder();
  const std::string worldWritable = stub.InstallProgram("world_writable", 0757);
  const std::string groupWritable = stub.InstallProgram("group_writable", 0775);
  const std::string notExecutable = stub.InstallProgram("not_executable", 0644);
  // chmod is subject to no umask, but make sure the modes are what the cases say.
  struct stat info;
  ASSERT_EQ(::stat(worldWritable.c_str(), &info), 0);
  ASSERT_EQ(info.st_mode & 0777, 0757u);
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {"share_server", "not an absolute path"},
      {"./share_server", "not an absolute path"},
      {"", "not an absolute path"},
      {folder + "/missing", "cannot be found"},
      {worldWritable, "may be changed by other users"},
      {groupWritable, "may be changed by other users"},
      {folder, "not a regular file"},
  };
  // A safe program in an unsafe folder, straight or through a link.
  ASSERT_EQ(::mkdir((folder + "/shared").c_str(), 0700), 0);
  ASSERT_EQ(::chmod((folder + "/shared").c_str(), 0770), 0);
  const std::string inShared = stub.InstallProgram("shared/share_server", 0755);
  ASSERT_EQ(::symlink((folder + "/shared").c_str(), (folder + "/linked").c_str()), 0);
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({inShared, "lies in " + folder + "/shared, which belongs to another user or may be changed"});
  all.push_back({folder + "/linked/share_server", "lies in " + folder + "/shared, which"});
  if (::geteuid() == 0) {  // only root can give a file to another user
    const uid_t nobody = 65534;
    const std::string foreign = stub.InstallProgram("foreign", 0755);
    ASSERT_EQ(::chown(foreign.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::mkdir((folder + "/theirs").c_str(), 0755), 0);
    const std::string inTheirs = stub.InstallProgram("theirs/share_server", 0755);
    ASSERT_EQ(::chown((folder + "/theirs").c_str(), nobody, nobody), 0);
    all.push_back({foreign, "belongs to another user"});
    all.push_back({inTheirs, "lies in " + folder + "/theirs, which belongs to another user"});
  }
  for (const Case& c : all) {
    std::string reason;
    platform::Process process = StartServerProgram(c.path, &reason);
    EXPECT_FALSE(process.valid()) << c.path;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
  if (::geteuid() != 0) {  // root may run any file that has an execute bit at all
    std::string reason;
    EXPECT_FALSE(StartServerProgram(notExecutable, &reason).valid());
    EXPECT_NE(reason.find("not executable"), std::string::npos) << reason;
  } else {
    EXPECT_TRUE(CheckServerProgram(stub.InstallProgram("owner_only", 0700), nullptr));
  }
  EXPECT_TRUE(LeftoverChildren().empty());
  EXPECT_EQ(stub.Starts(), 0);
}

TEST_F(ShareProgramTest, TheConfiguredServerStartsAnswersAndStops) {
  stub.WriteScript({StubRun{}});
  const std::string program = stub.InstallProgram();
  std::string reason;
  platform::Process server = StartServerProgram(program, &reason);
  ASSERT_TRUE(server.valid()) << reason;
  EXPECT_TRUE(server.startedHere());
  LoggedClient logged(stub.runtimeFolder());
  ASSERT_TRUE(WaitForServerReady(*logged.client, server, 5000));
  EXPECT_TRUE(logged.client->IsServerRunning());

  SampleSettings sample;
  ServerInfo info{};
  ServerStatus status = -1;
  ASSERT_EQ(logged.client->SrvConnect2(sample.settings, &info, &status), RpcStatus::kOk);
  EXPECT_EQ(status, kStatusOk);
  EXPECT_EQ(info.processId, int32_t(server.id()));
  FreeShareString(info.text);

  ASSERT_EQ(logged.client->SrvShutdown(&status), RpcStatus::kOk);
  EXPECT_TRUE(server.WaitForExit(2000));
  EXPECT_TRUE(WIFEXITED(server.exitStatus()));
  EXPECT_EQ(stub.Starts(), 1);
  EXPECT_EQ(stub.Peers(), (std::vector<std::string>{"127.0.0.1"}));
  EXPECT_TRUE(logged.lines().empty());
}

TEST_F(ShareProgramTest, AServerThatWillNotStopIsEndedByForce) {
  StubRun run;
  run.statuses["SrvShutdown"] = {12};  // the server refuses to end
  stub.WriteScript({run});
  std::string reason;
  platform::Process server = StartServerProgram(stub.InstallProgram(), &reason);
  ASSERT_TRUE(server.valid()) << reason;
  LoggedClient logged(stub.runtimeFolder());
  ASSERT_TRUE(WaitForServerReady(*logged.client, server, 5000));
  ServerStatus status = -1;
  ASSERT_EQ(logged.client->SrvShutdown(&status), RpcStatus::kOk);
  EXPECT_EQ(status, 12);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(server.WaitForExit(300));
  EXPECT_TRUE(server.Terminate(2000, 2000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(logged.client->IsServerRunning());
}

// The program sees a minimal environment: nothing that changes how programs
// load or what they run passes from the client.
TEST_F(ShareProgramTest, TheProgramSeesAMinimalEnvironment) {
  const std::string folder = stub.runtimeFolder();
  const std::string program = folder + "/environment";
  std::ofstream(program) << "#!/bin/sh\nenv > \"$XDG_RUNTIME_DIR/environment.txt\"\n";  // the stub's folder
  ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
  ::setenv("LD_LIBRARY_PATH", "/nonexistent/lumaro-libraries", 1);
  ::setenv("LUMARO_CLIENT_ONLY", "secret", 1);
  std::string reason;
  platform::Process process = StartServerProgram(program, &reason);
  ::unsetenv("LD_LIBRARY_PATH");
  ::unsetenv("LUMARO_CLIENT_ONLY");
  ASSERT_TRUE(process.valid()) << reason;
  ASSERT_TRUE(process.WaitForExit(10000));
  std::ifstream in(folder + "/environment.txt");
  std::set<std::string> names;
  std::string path;
  for (std::string line; std::getline(in, line);) {
    names.insert(line.substr(0, line.find('=')));
    if (line.rfind("PATH=", 0) == 0) path = line;
  }
  EXPECT_EQ(path, "PATH=/usr/bin:/bin");
  EXPECT_TRUE(names.count("XDG_RUNTIME_DIR"));
  EXPECT_FALSE(names.count("LD_LIBRARY_PATH"));
  EXPECT_FALSE(names.count("LUMARO_CLIENT_ONLY"));
  const std::set<std::string> allowed = {"PATH",
                                         "HOME",
                                         "USER",
                                         "LOGNAME",
                                         "LANG",
                                         "LC_ALL",
                                         "TMPDIR",
                                         "XDG_RUNTIME_DIR",
                                         "XDG_DATA_HOME",
                                         "XDG_CONFIG_HOME",
                                         "PWD",
                                         "SHLVL",
                                         "_"};
  for (const std::string& name : names) EXPECT_TRUE(allowed.count(name)) << name;
}

TEST_F(ShareProgramTest, TheReadyWaitEndsAtOnceWhenTheProgramEnds) {
  FakeShareServer fake;
  fake.SetRunning(false);
  std::string error;
  platform::Process quick = platform::Process::Spawn("/bin/true", {}, &error);
  ASSERT_TRUE(quick.valid()) << error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForServerReady(fake, quick, 5000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // A server answering with another process's id is not the one started.
  platform::Process sleeper = platform::Process::Spawn("/bin/sleep", {"sleep", "5"}, &error);
  ASSERT_TRUE(sleeper.valid()) << error;
  fake.SetRunning(true);
  EXPECT_FALSE(WaitForServerReady(fake, sleeper, 200));
  fake.SetProcessId(int32_t(sleeper.id()));
  EXPECT_TRUE(WaitForServerReady(fake, sleeper, 2000));
  EXPECT_TRUE(sleeper.Terminate(2000, 2000));
}

}  // namespace
}  // namespace sharelink::testing
